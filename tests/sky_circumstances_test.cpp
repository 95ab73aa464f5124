// The real sky over a place: eclipses whose local circumstances are well
// known, the times the program prints, Ulm's legal time, and the command
// line of --sky and --at.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <variant>

#include "eclipse_list/canon.h"
#include "eclipse_list/civil_time.h"
#include "sky/legal_time.h"
#include "sky/sky_cli.h"
#include "sky/sky_rows.h"

namespace ulm {
namespace {

const std::vector<RealEclipse>& canons() {
  static const std::vector<RealEclipse> all = std::get<std::vector<RealEclipse>>(
      load_canons(std::string(ULM_SOURCE_DIR) + "/data/eclipse-canon"));
  return all;
}

// The canon's eclipse whose greatest instant (UT) falls on the date.
const RealEclipse& eclipse_on(const CivilDate& date) {
  const double day = moment_of_date(date);
  const auto e = std::find_if(canons().begin(), canons().end(), [&](const RealEclipse& r) {
    return r.greatest >= day && r.greatest < day + 1;
  });
  EXPECT_NE(e, canons().end());
  return *e;
}

struct Known {
  const char* what;
  CivilDate date;
  Place place;
  Seen seen;
  double magnitude;            // within 0.01 (solar: local; lunar: umbral)
  const char* local_greatest;  // UT, within two minutes
  double altitude_deg;         // within 1 degree
};

// "YYYY-MM-DDTHH:MM" (UT) as a moment.
double moment_of(const char* text) {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0;
  EXPECT_EQ(std::sscanf(text, "%d-%d-%dT%d:%d", &year, &month, &day, &hour, &minute), 5);
  return moment_of_date({year, month, day}) + (hour * 60 + minute) / 1440.0;
}

TEST(SkyCircumstances, WellKnownEclipses) {
  const std::vector<Known> known = {
      // Totality at Ulm about 12:36 CEST, the Sun high in the south.
      {"1999 total", {1999, 8, 11}, kUlmTownHall, Seen::Total, 1.008, "1999-08-11T10:36", 55},
      // Three quarters of the Sun's diameter at 10:38 CET.
      {"2015 partial", {2015, 3, 20}, kUlmTownHall, Seen::Partial, 0.75, "2015-03-20T09:38", 36},
      // The Moon below Europe's horizon.
      {"2015 April", {2015, 4, 4}, kUlmTownHall, Seen::None, 1.002, "2015-04-04T12:00", -47},
      {"2015 September", {2015, 9, 28}, kUlmTownHall, Seen::Total, 1.276, "2015-09-28T02:47", 23},
      // The Moon rose eclipsed over Europe.
      {"2018 July", {2018, 7, 27}, kUlmTownHall, Seen::Total, 1.609, "2018-07-27T20:22", 10},
      // Ulm sees the 2026 eclipse partial, the Sun setting.
      {"2026 at sunset", {2026, 8, 12}, kUlmTownHall, Seen::Partial, 0.91, "2026-08-12T18:16", 3},
  };
  for (const Known& k : known) {
    SCOPED_TRACE(k.what);
    const SkyRow row = sky_row(eclipse_on(k.date), observer_at(k.place));
    EXPECT_EQ(row.seen, k.seen);
    ASSERT_TRUE(row.magnitude && row.local_greatest && row.altitude_deg);
    EXPECT_NEAR(*row.magnitude, k.magnitude, 0.01);
    EXPECT_NEAR(*row.local_greatest * 1440, moment_of(k.local_greatest) * 1440, 2);
    EXPECT_NEAR(*row.altitude_deg, k.altitude_deg, 1);
  }
}

TEST(SkyTimes, InstantsWithTheJulianDateBeforeTheReform) {
  EXPECT_EQ(instant_text(moment_of("1999-08-11T10:36")), "1999-08-11T10:36:00Z");
  EXPECT_EQ(instant_with_julian(moment_of("1999-08-11T10:36")), "1999-08-11T10:36:00Z");
  // The last Julian day, 4 October 1582, was Gregorian 14 October.
  EXPECT_EQ(instant_with_julian(moment_of("1582-10-14T23:59")),
            "1582-10-14T23:59:00Z (Julian 1582-10-04)");
  EXPECT_EQ(instant_with_julian(moment_of("1582-10-15T00:00")), "1582-10-15T00:00:00Z");
  // Thales's eclipse, 28 May 585 BC (Julian), is -0584-05-22 Gregorian.
  EXPECT_EQ(instant_with_julian(moment_of("-0584-05-22T13:00")),
            "-0584-05-22T13:00:00Z (Julian -0584-05-28)");
}

TEST(SkyTimes, UlmLegalTime) {
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"1893-03-31T22:59", ""},
      {"1893-03-31T23:00", "00:00 CET"},
      {"1979-07-01T12:00", "13:00 CET"},  // no summer time yet
      {"1980-04-06T00:59", "01:59 CET"},
      {"1980-04-06T01:00", "03:00 CEST"},  // the first German summer time
      {"1995-09-24T00:59", "02:59 CEST"},  // last Sunday of September
      {"1995-09-24T01:00", "02:00 CET"},
      {"1996-10-27T00:59", "02:59 CEST"},  // from 1996 to October's
      {"1996-10-27T01:00", "02:00 CET"},
      {"2026-03-29T01:00", "03:00 CEST"},
  };
  for (const auto& [ut, legal] : cases) EXPECT_EQ(legal_time_text(moment_of(ut)), legal) << ut;
}

struct SkyRun {
  int status;
  std::string out;
  std::string err;
};

SkyRun run(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  const int status =
      run_eclipses_program(args, out, err, std::string(ULM_SOURCE_DIR) + "/data/eclipse-canon");
  return {status, out.str(), err.str()};
}

TEST(SkyCli, CsvOfAYearAtUlm) {
  const SkyRun r = run({"--sky", "--from", "2015", "--to", "2015", "--csv"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out,
            "body,greatest_ut,canon_type,seen,magnitude,obscuration,local_greatest_ut,"
            "altitude_deg,clock\n"
            "solar,2015-03-20T09:45:38Z,T,partial,0.7546,0.7011,2015-03-20T09:37:36Z,35.9,"
            "partial-solar\n"
            "lunar,2015-04-04T12:00:15Z,T,none,1.0021,,2015-04-04T12:00:21Z,-46.8,total-lunar\n"
            "solar,2015-09-13T06:54:10Z,P,none,,,,,total-solar\n"
            "lunar,2015-09-28T02:47:08Z,T,total,1.2786,,2015-09-28T02:47:15Z,23.3,total-lunar\n");
  const SkyRun seen = run({"--seen", "--csv", "--to", "2015", "--sky", "--from", "2015"});
  EXPECT_EQ(std::count(seen.out.begin(), seen.out.end(), '\n'), 3) << seen.out;
  // Far from Ulm the same year looks otherwise: Sydney saw the April
  // eclipse of the Moon.
  const SkyRun sydney =
      run({"--sky", "--from", "2015", "--to", "2015", "--csv", "--place", "-33.87,151.21,50"});
  EXPECT_NE(sydney.out.find("lunar,2015-04-04T12:00:15Z,T,total,"), std::string::npos)
      << sydney.out;
}

TEST(SkyCli, AtAMoment) {
  // The clock right: its eclipse of 20 March 2015 and the real one.
  const SkyRun right = run({"--at", "2015-03-20T09:45Z"});
  EXPECT_EQ(right.status, 0) << right.err;
  EXPECT_NE(right.out.find("The clock is right"), std::string::npos) << right.out;
  EXPECT_NE(right.out.find("Seen from Ulm: partial, 75%"), std::string::npos) << right.out;
  // The clock's total solar eclipse of 13 September 2015 was partial and
  // seven hours earlier, far from Ulm.
  const SkyRun off = run({"--at", "2015-09-13T14:00Z"});
  EXPECT_NE(off.out.find("The clock shows a solar eclipse."), std::string::npos) << off.out;
  EXPECT_NE(off.out.find("not seen (the shadow passed elsewhere)"), std::string::npos) << off.out;
  // None near: the next one seen from Ulm.
  const SkyRun none = run({"--at", "2015-06-01T00:00Z"});
  EXPECT_NE(none.out.find("Next eclipse seen from Ulm: total lunar eclipse on "
                          "2015-09-28T02:47:08Z (04:47 CEST)"),
            std::string::npos)
      << none.out;
}

TEST(SkyCli, BadArgumentsOneLineStatusTwo) {
  const std::vector<std::vector<std::string>> cases = {
      {"--sky", "--from", "2000"},
      {"--sky", "--from", "2001", "--to", "2000"},
      {"--sky", "--from", "-2000", "--to", "2000"},
      {"--sky", "--from", "2000", "--to", "2000", "--place", "91,10"},
      {"--sky", "--from", "2000", "--to", "2000", "--place", "48"},
      {"--sky", "--from", "2000", "--to", "2000", "--place", "48,10,x"},
      {"--sky", "--from", "2000", "--to", "2000", "--compare"},
      {"--at", "2015-03-20 09:45"},
      {"--at", "2015-02-30T09:45Z"},
      {"--at", "3001-01-01T00:00Z"},
      {"--at", "2015-03-20T09:45Z", "--csv"},
      {"--at", "2015-03-20T09:45Z", "--sky"},
      {"--at"},
  };
  for (const auto& args : cases) {
    const SkyRun r = run(args);
    EXPECT_EQ(r.status, 2) << args.back();
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err.find("ulmclock-eclipses: "), 0u) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  }
  // --help anywhere shows the usage, with the sky's options.
  const SkyRun help = run({"--sky", "--from", "x", "--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("--at YYYY-MM-DDTHH:MMZ"), std::string::npos);
}

}  // namespace
}  // namespace ulm
