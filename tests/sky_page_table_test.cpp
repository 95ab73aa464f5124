// The page's table of the sky over Ulm (src/front/web/sky-ulm.txt) is what
// the program computes now. After a change to the computation, write it
// anew with ULM_WRITE_SKY_TABLE=1 build/tests/ulmclock_tests
// --gtest_filter=SkyPageTable.*
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <variant>

#include "eclipse_list/canon.h"
#include "sky/page_table.h"

namespace ulm {
namespace {

TEST(SkyPageTable, TheCommittedTableIsTheProgramsOwn) {
  const auto canons = load_canons(std::string(ULM_SOURCE_DIR) + "/data/eclipse-canon");
  const std::string table = page_table(std::get<std::vector<RealEclipse>>(canons));
  const std::string path = std::string(ULM_SOURCE_DIR) + "/src/front/web/sky-ulm.txt";
  if (std::getenv("ULM_WRITE_SKY_TABLE")) std::ofstream(path, std::ios::binary) << table;
  std::ifstream in(path, std::ios::binary);
  std::ostringstream committed;
  committed << in.rdbuf();
  // Compared line by line count first, so that a failure does not print
  // the whole table.
  ASSERT_EQ(committed.str().size(), table.size()) << path << " differs in length";
  EXPECT_TRUE(committed.str() == table) << path << " differs from what the program computes";
}

}  // namespace
}  // namespace ulm
