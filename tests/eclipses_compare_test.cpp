// The comparison of clock windows with real eclipses, and the command line.
#include <gtest/gtest.h>

#include <sstream>

#include "command_run.h"
#include "eclipse_list/civil_time.h"
#include "eclipse_list/compare.h"
#include "front/eclipses/eclipses_cli.h"

namespace ulm {
namespace {

ClockWindow window(double start, int steps, EclipseKind kind) {
  ClockWindow w;
  w.start = start;
  w.end = start + (steps - 1) / 48.0;
  w.kinds.assign(static_cast<size_t>(steps), kind);
  return w;
}

RealEclipse real(const char* catalogue, Family family, char type, double greatest) {
  return {catalogue, family, type, greatest};
}

// A solar eclipse caught 2.4 hours before the window's middle; a lunar one
// whose only window lies 2.5 days away (a miss, and the window a false
// alarm); a solar window far from any real eclipse; a lunar window caught
// by the real eclipse just outside the span, which is neither reported nor
// a false alarm.
TEST(Compare, CaughtMissedAndFalseAlarm) {
  const std::vector<RealEclipse> eclipses = {
      real("00007", Family::Lunar, 'N', -1.0),
      real("00010", Family::Solar, 'T', 10.0),
      real("00011", Family::Lunar, 'P', 50.0),
  };
  const std::vector<ClockWindow> windows = {
      window(-1.0 - 1.5 / 48, 4, EclipseKind::Penumbral),
      window(10.1 - 1.0 / 48, 3, EclipseKind::TotalSolar),
      window(52.5 - 1.0 / 48, 3, EclipseKind::PartialLunar),
      window(100.0, 2, EclipseKind::PartialSolar),
  };
  const std::vector<Comparison> rows = compare_with_canon(eclipses, windows, 0.0, 200.0);
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0].real->catalogue, "00010");
  ASSERT_TRUE(rows[0].offset_hours);
  EXPECT_NEAR(*rows[0].offset_hours, -2.4, 1e-9);
  EXPECT_EQ(rows[1].real->catalogue, "00011");
  EXPECT_FALSE(rows[1].window);
  EXPECT_FALSE(rows[2].real);
  EXPECT_EQ(rows[2].family, Family::Lunar);
  EXPECT_FALSE(rows[3].real);
  EXPECT_EQ(rows[3].family, Family::Solar);

  const std::string expected =
      "catalogue,family,type,greatest_ut,window_start_ut,window_end_ut,offset_hours,clock_kind\n"
      "00010,solar,T,2015-03-30T09:45,2015-03-30T11:39,2015-03-30T12:39,-2.40,total-solar\n"
      "00011,lunar,P,2015-05-09T09:45,,,,\n"
      ",lunar,,,2015-05-11T21:15,2015-05-11T22:15,,partial-lunar\n"
      ",solar,,,2015-06-28T09:45,2015-06-28T10:15,,partial-solar\n";
  EXPECT_EQ(comparison_csv(rows), expected);
}

// Exactly 48 hours still counts; the nearer of two windows is taken.
TEST(Compare, TheNearestWindowWithinTwoDays) {
  const std::vector<RealEclipse> eclipses = {real("1", Family::Solar, 'P', 10.0)};
  const std::vector<ClockWindow> at_limit = {window(12.0, 1, EclipseKind::PartialSolar)};
  EXPECT_NEAR(*compare_with_canon(eclipses, at_limit, 0, 20)[0].offset_hours, -48.0, 1e-9);
  const std::vector<ClockWindow> two = {window(9.0, 1, EclipseKind::PartialSolar),
                                        window(10.5, 1, EclipseKind::TotalLunar),
                                        window(11.5, 1, EclipseKind::TotalSolar)};
  const std::vector<Comparison> rows = compare_with_canon(eclipses, two, 0, 20);
  ASSERT_GE(rows.size(), 1u);
  EXPECT_EQ(rows[0].window->start, 9.0);
}

TEST(CivilTime, MomentsAsText) {
  struct Case {
    double moment;
    const char* text;
  };
  const Case cases[] = {
      {0.0, "2015-03-20T09:45"},
      {-0.40625, "2015-03-20T00:00"},
      {0.59375 - 0.1 / 1440, "2015-03-21T00:00"},  // rounded up over midnight
      {moment_of_date({0, 1, 1}), "0000-01-01T00:00"},
      {moment_of_date({-1, 12, 31}) + 0.5, "-0001-12-31T12:00"},
      {moment_of_date({-1999, 1, 1}), "-1999-01-01T00:00"},
      {moment_of_date({2000, 2, 29}), "2000-02-29T00:00"},
      {moment_of_date({12345, 6, 7}), "12345-06-07T00:00"},
  };
  for (const Case& c : cases) EXPECT_EQ(moment_text(c.moment), c.text) << c.moment;
}

TEST(CivilTime, DayNumbersRoundTrip) {
  // From about -13000 (before the formulas' own start at -4800) to 9000.
  for (int64_t jdn = -3'000'000; jdn < 5'000'000; jdn += 997) {
    const CivilDate d = gregorian_date(jdn);
    ASSERT_TRUE(d.month >= 1 && d.month <= 12 && d.day >= 1 && d.day <= 31) << jdn;
    ASSERT_EQ(julian_day_number(d, false), jdn) << d.year << "-" << d.month << "-" << d.day;
    // The next day is the next date: no day lost or doubled at a year's end.
    const CivilDate next = gregorian_date(jdn + 1);
    ASSERT_TRUE(next.day == d.day + 1 || (next.day == 1 && (next.month == d.month % 12 + 1)))
        << jdn;
  }
  EXPECT_EQ(julian_day_number({1582, 10, 4}, true) + 1, julian_day_number({1582, 10, 15}, false));
}

TEST(CivilTime, DatesBeforeDayNumberZero) {
  // Day number 0 is 1 January -4712 (Julian), 24 November -4713
  // (Gregorian); 12000 Gregorian years (30 cycles of 146097 days) before
  // 1 January 2001 (day 2451911) is 1 January -9999.
  struct Case {
    CivilDate date;
    bool julian;
    int64_t jdn;
  };
  const Case cases[] = {
      {{-4712, 1, 1}, true, 0},
      {{-4713, 11, 24}, false, 0},
      {{-4713, 11, 23}, false, -1},
      {{-4800, 1, 1}, false, -32104},  // 60 days before 1 March, day -32044
      {{-9999, 1, 1}, false, -1930999},
      {{-5112, 1, 1}, true, -146100},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(julian_day_number(c.date, c.julian), c.jdn) << c.date.year;
  }
  const CivilDate d = gregorian_date(-1930999);
  EXPECT_TRUE(d.year == -9999 && d.month == 1 && d.day == 1) << d.year << "-" << d.month;
  EXPECT_EQ(moment_text(moment_of_date({-4994, 1, 1}) + 0.5), "-4994-01-01T12:00");
  EXPECT_EQ(utc_text(seconds_of_date({-4715, 5, 19}) + 82740), "-4715-05-19T22:59:00Z");
  EXPECT_EQ(julian_date_text(seconds_of_date({-4713, 11, 23})), "-4713-12-31");
}

TEST(CivilTime, WholeSecondsInUtAndLegalTime) {
  EXPECT_EQ(kEpochUnixSeconds, 1426844700);  // 2015-03-20T09:45:00Z
  EXPECT_EQ(seconds_of_date({2015, 3, 20}), -35100);
  EXPECT_EQ(utc_text(0), "2015-03-20T09:45:00Z");
  EXPECT_EQ(utc_text(-35101), "2015-03-19T23:59:59Z");
  EXPECT_EQ(local_text(0, 3600), "2015-03-20T10:45:00+01:00");
  EXPECT_EQ(local_text(0, -4 * 3600 - 30 * 60), "2015-03-20T05:15:00-04:30");
  EXPECT_EQ(local_text(0, 0), "2015-03-20T09:45:00+00:00");
  // Berlin's local mean time, 53 minutes 28 seconds ahead of UT.
  EXPECT_EQ(local_text(-35100, 3208), "2015-03-20T00:53:28+00:53:28");
  EXPECT_EQ(whole_seconds(0.5 / 86400), 1);
  EXPECT_EQ(whole_seconds(-1.4 / 86400), -1);
}

TEST(CivilTime, Origins) {
  EXPECT_EQ(parse_origin("03-20-2015 09:45"), 0.0);
  EXPECT_EQ(parse_origin("3-20-2015 9:45"), 0.0);
  EXPECT_EQ(parse_origin("03-21-2015 00:00"), 0.59375);
  EXPECT_EQ(parse_origin("03-20-2015 24:00"), 0.59375);
  for (const char* bad :
       {"2015-03-20 09:45", "13-01-2015 00:00", "03-32-2015 00:00", "03-20-0 00:00",
        "03-20-2015 24:01", "03-20-2015 09:60", "03-20-2015", "03-20-2015  09:45", ""}) {
    EXPECT_FALSE(parse_origin(bad)) << bad;
  }
}

struct CliRun {
  int status;
  std::string out;
  std::string err;
};

CliRun run_cli(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  const int status =
      run_eclipses_cli(args, out, err, std::string(ULM_SOURCE_DIR) + "/data/eclipse-canon");
  return {status, out.str(), err.str()};
}

TEST(EclipsesCli, CsvOfAYear) {
  const CliRun run = run_cli({"--from", "2015", "--to", "2015", "--csv"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out,
            "start_ut,end_ut,steps,kind,kinds\n"
            "2015-03-20T09:15,2015-03-20T10:15,3,partial-solar,"
            "partial-solar|partial-solar|partial-solar\n"
            "2015-04-04T03:15,2015-04-04T04:45,4,total-lunar,"
            "total-lunar|total-lunar|total-lunar|total-lunar\n"
            "2015-09-13T13:15,2015-09-13T14:45,4,total-solar,"
            "total-solar|total-solar|total-solar|total-solar\n"
            "2015-09-28T07:45,2015-09-28T09:15,4,total-lunar,"
            "total-lunar|total-lunar|total-lunar|partial-lunar\n");
  EXPECT_EQ(
      run_cli({"--from", "2015", "--to", "2015", "--csv", "--origin", "03-20-2015 09:45"}).out,
      run.out);
  // Another origin is another grid: the steps fall at other minutes.
  const CliRun shifted =
      run_cli({"--from", "2015", "--to", "2015", "--csv", "--origin", "01-01-2015 00:10"});
  EXPECT_NE(shifted.out.find("2015-04-04T03:10,"), std::string::npos) << shifted.out;
}

TEST(EclipsesCli, WindowsOfTheFarPastAreDatedInTheirYear) {
  for (const char* year : {"-9999", "-4994", "-4715"}) {
    const CliRun run = run_cli({"--from", year, "--to", year, "--csv"});
    ASSERT_EQ(run.status, 0) << run.err;
    std::istringstream lines(run.out);
    std::string line;
    std::getline(lines, line);  // the header
    int rows = 0;
    while (std::getline(lines, line)) {
      ++rows;
      // Both instants in the year, with a month and a day that exist.
      for (const std::string& instant : {line.substr(0, 17), line.substr(18, 17)}) {
        EXPECT_EQ(instant.substr(0, 6), std::string(year) + "-") << line;
        const int month = std::stoi(instant.substr(6, 2)), day = std::stoi(instant.substr(9, 2));
        EXPECT_TRUE(month >= 1 && month <= 12 && day >= 1 && day <= 31 && instant[8] == '-')
            << line;
      }
    }
    EXPECT_GE(rows, 3) << year;
  }
}

TEST(EclipsesCli, CompareThisCentury) {
  const CliRun run = run_cli({"--from", "2015", "--to", "2015", "--compare"});
  EXPECT_EQ(run.status, 0) << run.err;
  // The four real eclipses of 2015, all caught; the real solar eclipse of
  // 13 September was partial (the clock calls it total).
  EXPECT_NE(run.out.find(
                ",solar,T,2015-03-20T09:46,2015-03-20T09:15,2015-03-20T10:15,0.01,partial-solar"),
            std::string::npos)
      << run.out;
  EXPECT_NE(
      run.out.find(",solar,P,2015-09-13T06:54,2015-09-13T13:15,2015-09-13T14:45,-7.10,total-solar"),
      std::string::npos)
      << run.out;
  EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 5);
}

TEST(EclipsesCli, BadInputExitsWithTwoAndOneLine) {
  const std::vector<std::vector<std::string>> cases = {
      {"--from", "2020", "--to", "2019"},
      {"--from", "-2000", "--to", "2000", "--compare"},
      {"--from", "2000", "--to", "3001", "--compare"},
      {"--from", "2000", "--to", "2001", "--origin", "20-03-2015 09:45"},
      {"--from", "2000", "--to", "2001", "--origin"},
      {"--from", "20x0", "--to", "2001"},
      {"--from", "2000"},
      {"--from", "2000", "--to", "2001", "--verbose"},
      {"--from", "-10000", "--to", "2001"},
  };
  for (const auto& args : cases) {
    const CliRun run = run_cli(args);
    EXPECT_EQ(run.status, 2) << args[1];
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err.find("ulmclock-eclipses: "), 0u) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_EQ(run.err.back(), '\n');
  }
}

TEST(EclipsesCli, MissingDataIsRefused) {
  std::ostringstream out, err;
  EXPECT_EQ(run_eclipses_cli({"--from", "2015", "--to", "2015", "--compare", "--data", "/nowhere"},
                             out, err, ""),
            1);
  EXPECT_EQ(err.str(),
            "ulmclock-eclipses: cannot read /nowhere/solar.csv: No such file or directory\n");
}

// The program itself, run from the build tree: it finds the canons in the
// source tree, and a refusal is one line on the error stream with status 2.
TEST(EclipsesCli, TheProgramFromTheBuildTree) {
#ifdef __EMSCRIPTEN__
  GTEST_SKIP() << "a program under node cannot start another process";
#endif
  const std::string program = std::string(ULM_BINARY_DIR) + "/ulmclock-eclipses";
  const testing::Outcome compared =
      testing::run_command(program + " --from 2015 --to 2015 --compare 2>&1");
  EXPECT_EQ(compared.status, 0) << compared.output;
  EXPECT_EQ(std::count(compared.output.begin(), compared.output.end(), '\n'), 5);
  const testing::Outcome refused =
      testing::run_command(program + " --from 2015 --to 2015 --origin 2015-03-20 2>&1 >/dev/null");
  EXPECT_EQ(refused.status, 2);
  EXPECT_EQ(refused.output,
            "ulmclock-eclipses: cannot read the origin '2015-03-20' (MM-DD-YYYY HH:MM) "
            "(--help shows the usage)\n");
}

}  // namespace
}  // namespace ulm
