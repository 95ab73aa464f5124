// Reading the eclipse canons: calendars, TD to UT, the checksums.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "astro/hand_angles.h"
#include "eclipse_list/canon.h"
#include "eclipse_list/civil_time.h"

namespace ulm {
namespace {

// The canon's columns, trimmed to those read plus one that is not.
constexpr const char* kHeader =
    "Catalog Number,Calendar Date,Eclipse Time,Delta T (s),Saros Number,Eclipse Type\r\n";

std::vector<RealEclipse> parsed(const std::string& text, Family family) {
  auto result = parse_canon(text, family);
  if (auto* error = std::get_if<std::string>(&result)) {
    ADD_FAILURE() << *error;
    return {};
  }
  return std::get<std::vector<RealEclipse>>(result);
}

// Moments from Julian days, for expectations written as Julian days.
double moment_of_julian_day(double jd) {
  return (jd - 0.5) - kClockEpoch;
}

TEST(Canon, DatesTimesAndDeltaT) {
  const std::string text = std::string(kHeader) +
                           // Julian day 0: noon of 1 January 4713 BC, Julian calendar.
                           "00001,-4712 January 1,12:00:00,0,1,T\r\n"
                           // The last Julian day before the calendar reform, one
                           // minute of Delta T taken off.
                           "00002,1582 October 4,00:00:00,60,2,Pb\r\n"
                           // The next day, the first Gregorian one.
                           "00003,1582 October 15,12:00:00,0,3,A-\r\n"
                           // TD 09:46:08 less 68 s is the clock epoch.
                           "00004,2015 March 20,09:46:08,68,4,H2\r\n"
                           // Delta T takes the time back over midnight.
                           "00005,-1999 June 12,00:00:30,46438,5,T\r\n";
  const std::vector<RealEclipse> e = parsed(text, Family::Solar);
  ASSERT_EQ(e.size(), 5u);
  EXPECT_EQ(e[0].catalogue, "00001");
  EXPECT_EQ(e[0].type, 'T');
  EXPECT_EQ(e[1].type, 'P');
  EXPECT_EQ(e[2].type, 'A');
  EXPECT_EQ(e[3].type, 'H');
  EXPECT_DOUBLE_EQ(e[0].greatest, moment_of_julian_day(0.0));
  EXPECT_DOUBLE_EQ(e[1].greatest, moment_of_julian_day(2299159.5) - 60.0 / 86400);
  EXPECT_DOUBLE_EQ(e[2].greatest, moment_of_julian_day(2299161.0));
  EXPECT_EQ(e[3].greatest, 0.0);
  // 12 June -1999 (Julian) is 26 May in the proleptic Gregorian calendar;
  // 46438 s is 12 h 53 min 58 s: 00:00:30 TD is 11:06:32 UT the day before.
  EXPECT_EQ(moment_text(e[4].greatest), "-1999-05-25T11:07");
  EXPECT_EQ(moment_text(e[1].greatest), "1582-10-13T23:59");
}

TEST(Canon, TheCalendarReform) {
  EXPECT_TRUE(canon_date_is_julian(-1999, 6, 12));
  EXPECT_TRUE(canon_date_is_julian(1582, 10, 14));
  EXPECT_FALSE(canon_date_is_julian(1582, 10, 15));
  EXPECT_TRUE(canon_date_is_julian(1582, 9, 30));
  EXPECT_FALSE(canon_date_is_julian(1582, 11, 1));
  EXPECT_FALSE(canon_date_is_julian(1583, 1, 1));
}

TEST(Canon, MalformedLinesAreNamed) {
  const char* bad_lines[] = {
      "00001,2000 Jun 1,12:00:00,60,1,T",      // month name
      "00001,2000 June 1,12:00,60,1,T",        // time without seconds
      "00001,2000 June 1,12:00:00,sixty,1,T",  // Delta T
      "00001,2000 June 1,12:00:00,60,1,N",     // a lunar type in the solar canon
      "00001,2000 June 1,12:00:00,60,1",       // a column short
  };
  for (const char* line : bad_lines) {
    auto result = parse_canon(std::string(kHeader) + "00000,2000 May 1,12:00:00,60,1,T\n" + line,
                              Family::Solar);
    ASSERT_TRUE(std::holds_alternative<std::string>(result)) << line;
    EXPECT_EQ(std::get<std::string>(result), "line 3 is not a canon entry");
  }
  EXPECT_TRUE(std::holds_alternative<std::string>(
      parse_canon("Catalog Number,Eclipse Type\n", Family::Lunar)));
}

class CanonFiles : public ::testing::Test {
 protected:
  const std::filesystem::path source = std::filesystem::path(ULM_SOURCE_DIR) / "data/eclipse-canon";
  // One folder per test: ctest runs the tests of this fixture side by side.
  const std::filesystem::path copy =
      std::filesystem::path(ULM_BINARY_DIR) / "tests/eclipse-canon-copy" /
      ::testing::UnitTest::GetInstance()->current_test_info()->name();

  void SetUp() override {
    std::filesystem::remove_all(copy);
    std::filesystem::create_directories(copy);
    for (const char* name : {"solar.csv", "lunar.csv"}) {
      std::filesystem::copy_file(source / name, copy / name);
    }
  }
  void TearDown() override { std::filesystem::remove_all(copy); }
};

TEST_F(CanonFiles, ThePublishedCanonsLoadInTimeOrder) {
  auto result = load_canons(source.string());
  ASSERT_TRUE(std::holds_alternative<std::vector<RealEclipse>>(result))
      << std::get<std::string>(result);
  const auto& all = std::get<std::vector<RealEclipse>>(result);
  size_t solar = 0;
  for (const RealEclipse& e : all) solar += e.family == Family::Solar;
  EXPECT_EQ(solar, 11898u);
  EXPECT_EQ(all.size() - solar, 12064u);
  EXPECT_TRUE(std::is_sorted(
      all.begin(), all.end(),
      [](const RealEclipse& a, const RealEclipse& b) { return a.greatest < b.greatest; }));
  EXPECT_EQ(moment_text(all.front().greatest).substr(0, 5), "-1999");
  EXPECT_EQ(moment_text(all.back().greatest).substr(0, 4), "3000");
}

TEST_F(CanonFiles, ADamagedOrMissingFileIsRefused) {
  {
    // One digit of one time changed: still a well-formed canon.
    std::ifstream in(copy / "lunar.csv", std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    in.close();
    const size_t at = text.find("14:13:28");
    ASSERT_NE(at, std::string::npos);
    text[at + 1] = '5';
    std::ofstream(copy / "lunar.csv", std::ios::binary | std::ios::trunc) << text;
  }
  auto damaged = load_canons(copy.string());
  ASSERT_TRUE(std::holds_alternative<std::string>(damaged));
  EXPECT_EQ(std::get<std::string>(damaged),
            (copy / "lunar.csv").string() +
                " is damaged or not the published canon (its SHA-256 sum differs)");

  std::filesystem::remove(copy / "solar.csv");
  auto missing = load_canons(copy.string());
  ASSERT_TRUE(std::holds_alternative<std::string>(missing));
  EXPECT_EQ(std::get<std::string>(missing),
            "cannot read " + (copy / "solar.csv").string() + ": No such file or directory");
}

// A file in the canon's place that is no canon file is refused before it is
// read whole: one far longer than the canon (a sparse file, so that the
// test writes nothing), a folder, a device.
TEST_F(CanonFiles, AFileTooLongOrNoFileIsRefusedBeforeItIsRead) {
  const std::string solar = (copy / "solar.csv").string();
  std::filesystem::resize_file(solar, 1'000'000'000);
  auto too_long = load_canons(copy.string());
  ASSERT_TRUE(std::holds_alternative<std::string>(too_long));
  EXPECT_EQ(std::get<std::string>(too_long),
            solar + " is longer than the 2097152 bytes it may have");
  // Just over the bound and just within it: the bound, then the checksum.
  std::filesystem::resize_file(solar, kMaxCanonFileBytes + 1);
  EXPECT_EQ(std::get<std::string>(load_canons(copy.string())),
            solar + " is longer than the 2097152 bytes it may have");
  std::filesystem::resize_file(solar, kMaxCanonFileBytes);
  EXPECT_EQ(std::get<std::string>(load_canons(copy.string())),
            solar + " is damaged or not the published canon (its SHA-256 sum differs)");

  std::filesystem::remove(solar);
  std::filesystem::create_directory(solar);
  EXPECT_EQ(std::get<std::string>(load_canons(copy.string())), solar + " is a folder, not a file");
  std::filesystem::remove(solar);
  std::filesystem::create_symlink("/dev/zero", solar);
  EXPECT_EQ(std::get<std::string>(load_canons(copy.string())), solar + " is a device, not a file");
}

}  // namespace
}  // namespace ulm
