// The compact canons the page reads give the same eclipses as the
// published tables the programs read.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "eclipse_list/canon.h"
#include "eclipse_list/canon_compact.h"

namespace ulm {
namespace {

// Binary mode keeps the line ends as they stand in the file. A file that cannot be opened gives an
// empty text here, not an error, so a wrong path shows only in the caller's checks.
std::string read_canon(const char* name) {
  std::ifstream in(std::string(ULM_SOURCE_DIR) + "/data/eclipse-canon/" + name, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(CanonCompact, BothCanonsComeBackRowForRow) {
  for (const auto& [name, family] :
       {std::pair{"solar.csv", Family::Solar}, std::pair{"lunar.csv", Family::Lunar}}) {
    SCOPED_TRACE(name);
    const auto rows = parse_canon_rows(read_canon(name), family);
    ASSERT_TRUE(std::holds_alternative<std::vector<CanonRow>>(rows));
    const auto& published = std::get<std::vector<CanonRow>>(rows);
    const std::string compact = compact_canon(published, family);
    // An empty text is how compact_canon refuses rows, so a failure here lies in the writing, not
    // in the reading back.
    ASSERT_FALSE(compact.empty());
    const auto back = parse_compact_canon(compact, family);
    ASSERT_TRUE(std::holds_alternative<std::vector<CanonRow>>(back));
    EXPECT_TRUE(std::get<std::vector<CanonRow>>(back) == published);
  }
}

TEST(CanonCompact, RefusesWhatItCannotCarry) {
  // Catalogue numbers other than the rows' own cannot be written.
  EXPECT_EQ(compact_canon({CanonRow{"00002", 'T', 0, 0, 0}}, Family::Solar), "");
  // Damaged texts name what is wrong.
  const auto message = [](std::string_view text, Family family) {
    const auto rows = parse_compact_canon(text, family);
    // A text that is accepted gives "", which matches none of the messages expected below.
    return std::holds_alternative<std::string>(rows) ? std::get<std::string>(rows) : "";
  };
  EXPECT_EQ(message("ulmclock-canon 1 lunar 1\n0,0,0,T\n", Family::Solar),
            "not a compact solar canon");
  EXPECT_EQ(message("ulmclock-canon 1 solar 2\n0,0,0,T\n", Family::Solar),
            "line 3 is not a compact canon row");
  // The last case gets past the row 0,0,0,T, so 90000 alone is what is refused here.
  EXPECT_EQ(message("ulmclock-canon 1 solar 1\n0,90000,0,T\n", Family::Solar),
            "line 2 is not a compact canon row");
  // The family decides which type letters are valid: A is a solar type.
  EXPECT_EQ(message("ulmclock-canon 1 lunar 1\n0,0,0,A\n", Family::Lunar),
            "line 2 is not a compact canon row");
  EXPECT_EQ(message("ulmclock-canon 1 solar 1\n0,0,0,T\nx", Family::Solar),
            "text after the last row");
}

}  // namespace
}  // namespace ulm
