// The real sky over a place: eclipses whose local circumstances are well
// known, the times the program prints, and the command line of --sky and
// --at.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <variant>

#include "eclipse_list/canon.h"
#include "eclipse_list/civil_time.h"
#include "front/eclipses/sky_cli.h"
#include "sky/sky_rows.h"
#include "sky_support.h"

namespace ulm {
namespace {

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

// Every text of the sky shows an instant to the nearest minute, a half
// minute up, on either side of the epoch and across midnight; the date
// goes with the time.
TEST(SkyTimes, TheNearestMinute) {
  const struct {
    const char* instant;
    const char* minute;
  } cases[] = {
      {"2015-03-20T09:45:29Z", "2015-03-20T09:45"},   {"2015-03-20T09:45:30Z", "2015-03-20T09:46"},
      {"2015-03-20T09:44:30Z", "2015-03-20T09:45"},   {"2015-03-20T09:44:29Z", "2015-03-20T09:44"},
      {"1989-08-17T03:07:30Z", "1989-08-17T03:08"},   {"2024-12-31T23:59:31Z", "2025-01-01T00:00"},
      {"-0584-05-22T14:21:59Z", "-0584-05-22T14:22"},
  };
  for (const auto& c : cases) {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    ASSERT_EQ(
        std::sscanf(c.instant, "%d-%d-%dT%d:%d:%d", &year, &month, &day, &hour, &minute, &second),
        6);
    const int64_t seconds =
        seconds_of_date({year, month, day}) + (hour * 60 + minute) * 60 + second;
    ASSERT_EQ(utc_text(seconds), c.instant);
    EXPECT_EQ(minute_text(seconds), c.minute) << c.instant;
    EXPECT_EQ(utc_text(nearest_minute(seconds)), std::string(c.minute) + ":00Z") << c.instant;
  }
}

// A partial or annular eclipse never reads 100 %, one seen never 0 %; a
// total one says what it is.
TEST(SkyTimes, CoveredPercent) {
  const struct {
    double share;
    Seen seen;
    long percent;
  } cases[] = {
      {0.9989, Seen::Partial, 99}, {0.9997, Seen::Partial, 99}, {0.9999, Seen::Annular, 99},
      {0.7450, Seen::Partial, 75}, {0.0040, Seen::Partial, 1},  {0.0001, Seen::Annular, 1},
      {1.0000, Seen::Total, 100},  {1.0080, Seen::Total, 101},  {0.0040, Seen::None, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(covered_percent(c.share, c.seen), c.percent) << c.share;
  }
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
  // The first nine columns as they have always been, the contacts after
  // them: an instant and the body's altitude each, then the duration.
  EXPECT_EQ(r.out,
            "body,greatest_ut,canon_type,seen,magnitude,obscuration,local_greatest_ut,"
            "altitude_deg,clock,c1_ut,c1_altitude_deg,c2_ut,c2_altitude_deg,c3_ut,"
            "c3_altitude_deg,c4_ut,c4_altitude_deg,p1_ut,p1_altitude_deg,u1_ut,u1_altitude_deg,"
            "u2_ut,u2_altitude_deg,u3_ut,u3_altitude_deg,u4_ut,u4_altitude_deg,p4_ut,"
            "p4_altitude_deg,duration_s\n"
            "solar,2015-03-20T09:45:38Z,T,partial,0.7546,0.7011,2015-03-20T09:37:36Z,35.9,"
            "partial-solar,2015-03-20T08:29:16Z,28.0,,,,,2015-03-20T10:49:25Z,40.7,,,,,,,,,,,,,\n"
            "lunar,2015-04-04T12:00:15Z,T,none,1.0007,,2015-04-04T12:00:21Z,-46.8,total-lunar,"
            ",,,,,,,,2015-04-04T09:01:30Z,-38.3,2015-04-04T10:15:50Z,-45.1,2015-04-04T11:58:13Z,"
            "-46.9,2015-04-04T12:02:29Z,-46.7,2015-04-04T13:44:52Z,-38.8,2015-04-04T14:59:07Z,"
            "-29.2,256\n"
            "solar,2015-09-13T06:54:10Z,P,none,,,,,total-solar,,,,,,,,,,,,,,,,,,,,,\n"
            "lunar,2015-09-28T02:47:08Z,T,total,1.2772,,2015-09-28T02:47:15Z,23.3,total-lunar,"
            ",,,,,,,,2015-09-28T00:11:52Z,39.7,2015-09-28T01:07:17Z,35.4,2015-09-28T02:11:15Z,"
            "28.1,2015-09-28T03:23:15Z,18.1,2015-09-28T04:27:13Z,8.3,2015-09-28T05:22:38Z,-0.4,"
            "4320\n");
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
  EXPECT_EQ(right.out.find("The real sky over Ulm at 2015-03-20T09:45Z (10:45 CET)\n"), 0u)
      << right.out;
  EXPECT_NE(right.out.find("The clock is right"), std::string::npos) << right.out;
  EXPECT_NE(right.out.find("Seen from Ulm: partial, 75%"), std::string::npos) << right.out;
  // Its hands against the real sky's at the epoch, where the clock was set:
  // the Moon's error under an hour, the Sun's the equation of time.
  for (const char* line :
       {"The clock's hands: sun 146.25, moon 146.25, dragon 133.25 degrees.\n"
        "The real sky's:   sun 144.36, moon 144.66, dragon 314.71 degrees.\n"
        "The real Sun stands 1.89 degrees behind the sun hand: the equation of time is -7.6 "
        "minutes.\n",
        "the real new moon comes 0.6 hours later than the clock's.\n"}) {
    EXPECT_NE(right.out.find(line), std::string::npos) << "missing: " << line << "in:\n"
                                                       << right.out;
  }
  // Beyond the canons' years nothing is told of them.
  EXPECT_EQ(run({"--at", "5000-01-01T00:00Z"}).out.find("hands"), std::string::npos);
  // The clock's total solar eclipse of 13 September 2015 was partial and
  // seven hours earlier, far from Ulm.
  const SkyRun off = run({"--at", "2015-09-13T14:00Z"});
  EXPECT_NE(off.out.find("The clock shows a solar eclipse."), std::string::npos) << off.out;
  EXPECT_NE(off.out.find("not seen (the shadow passed elsewhere)"), std::string::npos) << off.out;
  // It missed Ulm: no contacts.
  EXPECT_EQ(off.out.find("Contacts"), std::string::npos) << off.out;
  // None near: the next one seen from Ulm.
  const SkyRun none = run({"--at", "2015-06-01T00:00Z"});
  EXPECT_NE(none.out.find("Next eclipse seen from Ulm: total lunar eclipse on "
                          "2015-09-28T02:47:08Z (04:47 CEST)"),
            std::string::npos)
      << none.out;
}

TEST(SkyCli, AtAMomentInThePlacesOwnTime) {
  struct Case {
    std::vector<std::string> args;
    std::vector<std::string> lines;  // each found in the text
  };
  const std::vector<Case> cases = {
      // A zone's city: its coordinates and its legal time.
      {{"--at", "2024-04-08T18:17Z", "--place", "America/New_York"},
       {"The real sky over New York at 2024-04-08T18:17Z (14:17 EDT)\n",
        "at 2024-04-08T19:25:34Z (15:26 EDT), the Sun 43 degrees high.\n"}},
      // Coordinates with a zone, in either order.
      {{"--zone", "America/New_York", "--at", "2024-04-08T18:17Z", "--place", "40.71,-74.01"},
       {"The real sky over 40.7100,-74.0100 at 2024-04-08T18:17Z (14:17 EDT)\n",
        "(15:26 EDT), the Sun 43 degrees high.\n"}},
      // Coordinates alone: UT alone, and why.
      {{"--at", "2024-04-08T18:17Z", "--place", "40.71,-74.01"},
       {"The real sky over 40.7100,-74.0100 at 2024-04-08T18:17Z\n"
        "Times are in UT alone: no time zone was given for this place.\n",
        "at 2024-04-08T19:25:34Z, the Sun 43 degrees high.\n"}},
      // Ulm with another zone's time.
      {{"--at", "2022-11-08T11:00Z", "--zone", "Australia/Sydney"},
       {"The real sky over Ulm at 2022-11-08T11:00Z (22:00 AEDT)\n"}},
      {{"--at", "2022-11-08T11:00Z", "--place", "Australia/Sydney"},
       {"Nearest real eclipse: total lunar eclipse on 2022-11-08T10:59:09Z (21:59 AEDT).\n",
        "Seen from Sydney: total; greatest at 2022-11-08T10:59:01Z (21:59 AEDT), the Moon 26 "
        "degrees high.\n"}},
      // The contacts in the place's own time, with the Sun at each, and
      // the duration of totality.
      {{"--at", "2024-04-08T18:42Z", "--place", "32.78,-96.80,130", "--zone", "America/Chicago"},
       {"Contacts, with the Sun seen from 32.7800,-96.8000:\n"
        "  first contact (C1) at 2024-04-08T17:23:18Z (12:23 CDT), the Sun 61 degrees high, "
        "azimuth 145 degrees\n"
        "  totality begins (C2) at 2024-04-08T18:40:41Z (13:41 CDT), the Sun 65 degrees high, "
        "azimuth 187 degrees\n"
        "  totality ends (C3) at 2024-04-08T18:44:33Z (13:45 CDT), the Sun 65 degrees high, "
        "azimuth 189 degrees\n"
        "  last contact (C4) at 2024-04-08T20:02:39Z (15:03 CDT), the Sun 57 degrees high, "
        "azimuth 226 degrees\n"
        "Duration of totality: 3 min 52 s.\n"}},
      // A lunar eclipse's contacts, the whole Earth's, with the Moon rising
      // over the place.
      {{"--at", "2022-11-08T11:00Z", "--place", "Australia/Sydney"},
       {"Contacts, with the Moon seen from Sydney:\n"
        "  penumbral eclipse begins (P1) at 2022-11-08T08:02:07Z (19:02 AEDT), the Moon 4 "
        "degrees below the horizon\n"
        "  partial eclipse begins (U1) at 2022-11-08T09:09:04Z (20:09 AEDT), the Moon 8 degrees "
        "high\n",
        "  penumbral eclipse ends (P4) at 2022-11-08T13:56:03Z (00:56 AEDT), the Moon 38 degrees "
        "high\n"
        "Duration of totality: 1 h 24 min 58 s.\n"}},
      // Madrid saw the total eclipse of 2026 as a partial one, 0.999 of the
      // Sun's diameter covered: never "100%".
      {{"--at", "2026-08-12T18:30Z", "--place", "Europe/Madrid"},
       {"Seen from Madrid: partial, 99% of the Sun's diameter covered (99% of its disc) at "
        "2026-08-12T18:32:10Z (20:32 CEST)"}},
      // Germany's summer time of the First World War.
      {{"--at", "1917-06-21T12:00Z"},
       {"The real sky over Ulm at 1917-06-21T12:00Z (14:00 CEST)\n",
        "partial solar eclipse on 1917-06-19T13:16:01Z (15:16 CEST)"}},
      // Before Central European Time: Ulm kept its own time, given as UT.
      {{"--at", "1887-08-19T06:00Z"},
       {"The real sky over Ulm at 1887-08-19T06:00Z\n"
        "Times before 1893-03-31T23:06:32Z are in UT alone: the time zone database knows no "
        "legal time for Europe/Berlin before then.\n"}},
      // The Moon risen, but below the horizon at greatest eclipse.
      {{"--at", "1560-09-14T17:00Z"},
       {"Seen from Ulm: partial; greatest at 1560-09-14T17:06:25Z (Julian 1560-09-04), the Moon "
        "4 degrees below the horizon.\n"}},
      // Beyond the canons.
      {{"--at", "5000-01-01T00:00Z"},
       {"Times from 2100-01-01T00:00:00Z on are in UT alone: the time zone database's rules "
        "for Europe/Berlin are only a forecast then.\n",
        "The canons of real eclipses cover the years -1999 to 3000: nothing is known of this "
        "moment.\n"}},
  };
  for (const Case& c : cases) {
    const SkyRun r = run(c.args);
    EXPECT_EQ(r.status, 0) << r.err;
    for (const std::string& line : c.lines) {
      EXPECT_NE(r.out.find(line), std::string::npos) << "missing: " << line << "in:\n" << r.out;
    }
  }
}

TEST(SkyCli, TheTableWithTheContacts) {
  const SkyRun r = run({"--sky", "--from", "2024", "--to", "2024", "--place", "32.78,-96.80,130"});
  EXPECT_EQ(r.status, 0) << r.err;
  for (const char* part :
       {"  clock total-solar  C1 2024-04-08T17:23:18Z altitude 60.6  C2 2024-04-08T18:40:41Z "
        "altitude 64.7  C3 2024-04-08T18:44:33Z altitude 64.6  C4 2024-04-08T20:02:39Z altitude "
        "56.7  totality 3 min 52 s\n",
        "  clock partial-lunar  P1 2024-09-18T00:41:14Z altitude 1.9  U1 2024-09-18T02:13:09Z "
        "altitude 20.5  U4 2024-09-18T03:15:33Z altitude 32.4  P4 2024-09-18T04:47:27Z altitude "
        "47.3\n",
        // The annular eclipse of October missed Dallas.
        "solar A  seen none  clock total-solar\n",
        // Under the count, why a row seen may show the body below 0 degrees.
        "\n4 eclipses\nseen: the Sun's (the Moon's) centre above the horizon, with 34' of "
        "refraction, at\nsome instant of the eclipse; the altitudes are geometric, and may all "
        "be below 0.\n"}) {
    EXPECT_NE(r.out.find(part), std::string::npos) << "missing: " << part << "in:\n" << r.out;
  }
}

TEST(SkyCli, AtAMomentAsJson) {
  const SkyRun r = run({"--at", "2024-04-08T18:17Z", "--place", "40.71,-74.01", "--zone",
                        "America/New_York", "--json"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out.find(R"({"at":"2024-04-08T18:17:00Z","place":{"latitude":40.7100,)"
                       R"("longitude":-74.0100,"height":0.0},"zone":{"name":"America/New_York",)"),
            0u)
      << r.out;
  EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1);
  EXPECT_EQ(r.out.back(), '\n');
  // The place by its zone is the zone's city at height 0, with its zone.
  const SkyRun madrid = run({"--at", "2024-04-08T18:17Z", "--place", "Europe/Madrid", "--json"});
  EXPECT_EQ(madrid.out.find(R"({"at":"2024-04-08T18:17:00Z","place":{"latitude":40.4000,)"
                            R"("longitude":-3.6833,"height":0.0},"zone":{"name":"Europe/Madrid",)"),
            0u)
      << madrid.out;
  // The percentages and minutes as the text words them.
  const SkyRun partial = run({"--at", "2026-08-12T18:30Z", "--place", "Europe/Madrid", "--json"});
  EXPECT_NE(partial.out.find(R"("percent":{"magnitude":99,"obscuration":99})"), std::string::npos)
      << partial.out;
  EXPECT_NE(partial.out.find(R"("minute":{"ut":"2026-08-12T18:32","julian_date":null,)"
                             R"("local":"2026-08-12T20:32"})"),
            std::string::npos)
      << partial.out;
  // Ulm by default, with Berlin's time; coordinates alone without a zone.
  EXPECT_NE(run({"--at", "2015-04-04T12:00Z", "--json"})
                .out.find(R"("height":480.0},"zone":{"name":"Europe/Berlin",)"),
            std::string::npos);
  EXPECT_NE(run({"--at", "2015-04-04T12:00Z", "--json", "--place", "48.3967,9.9925,480"})
                .out.find(R"("height":480.0},"zone":null,)"),
            std::string::npos);
}

TEST(SkyCli, BadArgumentsOneLineStatusTwo) {
  const std::vector<std::vector<std::string>> cases = {
      {"--sky", "--from", "2000"},
      {"--sky", "--from", "2001", "--to", "2000"},
      {"--sky", "--from", "-2000", "--to", "2000"},
      {"--sky", "--from", "2000", "--to", "2000", "--place", "48"},
      {"--sky", "--from", "2000", "--to", "2000", "--compare"},
      {"--sky", "--from", "2000", "--to", "2000", "--json"},
      {"--sky", "--from", "2000", "--to", "2000", "--zone", "Europe/Berlin"},
      {"--at", "2015-03-20 09:45"},
      {"--at", "2015-02-30T09:45Z"},
      {"--at", "10000-01-01T00:00Z"},
      {"--at", "2015-03-20T09:45Z", "--csv"},
      {"--at", "2015-03-20T09:45Z", "--sky"},
      {"--at", "2015-03-20T09:45Z", "--zone"},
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
  EXPECT_NE(help.out.find("-500 to 9000"), std::string::npos);
}

// An option the command line has, given where it does not apply or a
// second time, is named: not "unknown", nor the last one silently taken.
TEST(SkyCli, AnOptionOutOfPlaceOrRepeatedIsNamed) {
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  const std::vector<Case> cases = {
      {{"--from", "2000", "--to", "2000", "--place", "48,9"},
       "--place applies only with --sky or --at"},
      {{"--from", "2000", "--to", "2000", "--zone", "Europe/Berlin"},
       "--zone applies only with --at"},
      {{"--from", "2000", "--to", "2000", "--json"}, "--json applies only with --at"},
      {{"--from", "2000", "--to", "2000", "--seen"}, "--seen applies only with --sky"},
      {{"--sky", "--from", "2000", "--to", "2000", "--compare"},
       "--compare applies only to the eclipse list, without --sky or --at"},
      {{"--at", "2015-03-20T09:45Z", "--origin", "01-01-2000 00:00"},
       "--origin applies only to the eclipse list, without --sky or --at"},
      {{"--sky", "--from", "2000", "--to", "2000", "--json"},
       "--json does not apply with --sky, only with --at"},
      {{"--sky", "--from", "2000", "--to", "2000", "--zone", "Europe/Berlin"},
       "--zone does not apply with --sky, only with --at"},
      {{"--at", "2015-03-20T09:45Z", "--csv"},
       "--csv does not apply with --at, only with --sky or the eclipse list"},
      {{"--at", "2015-03-20T09:45Z", "--from", "2000"},
       "--from does not apply with --at, only with --sky or the eclipse list"},
      // The first one given is named.
      {{"--at", "2015-03-20T09:45Z", "--seen", "--to", "2000"},
       "--seen does not apply with --at, only with --sky"},
      {{"--at", "2015-03-20T09:45Z", "--at", "2016-03-20T09:45Z"}, "--at is given twice"},
      {{"--at", "2015-03-20T09:45Z", "--place", "ulm", "--place", "48,9"},
       "--place is given twice"},
      {{"--at", "2015-03-20T09:45Z", "--json", "--json"}, "--json is given twice"},
      {{"--sky", "--sky", "--from", "2000", "--to", "2000"}, "--sky is given twice"},
      {{"--sky", "--from", "2000", "--to", "2000", "--to", "2001"}, "--to is given twice"},
      {{"--from", "2000", "--from", "2001", "--to", "2002"}, "--from is given twice"},
      {{"--from", "2000", "--to", "2000", "--csv", "--csv"}, "--csv is given twice"},
      {{"--from", "2000", "--to", "2000", "--data", "a", "--data", "b"}, "--data is given twice"},
  };
  for (const Case& c : cases) {
    const SkyRun r = run(c.args);
    EXPECT_EQ(r.status, 2) << c.message;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err,
              std::string("ulmclock-eclipses: ") + c.message + " (--help shows the usage)\n");
  }
}

TEST(SkyCli, AWrongPlaceOrZoneIsNamed) {
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  const std::vector<Case> cases = {
      {{"--place", "nan,9"}, "the place's latitude must be a number from -90 to 90"},
      {{"--place", "91,10"}, "the place's latitude must be a number from -90 to 90"},
      {{"--place", "48,nan"}, "the place's longitude must be a number from -180 to 180"},
      {{"--place", "48,inf"}, "the place's longitude must be a number from -180 to 180"},
      {{"--place", "48,-180.5"}, "the place's longitude must be a number from -180 to 180"},
      {{"--place", "48,9,nan"}, "the place's height must be a number of metres from -500 to 9000"},
      {{"--place", "48,9,9001"}, "the place's height must be a number of metres from -500 to 9000"},
      {{"--place", "48,9,-501"}, "the place's height must be a number of metres from -500 to 9000"},
      {{"--place", "48,9,x"}, "the place's height must be a number of metres from -500 to 9000"},
      {{"--place", "48,9,480,1"}, "cannot read the place '48,9,480,1'"},
      {{"--place", "Nope/Nowhere"}, "no city for the time zone 'Nope/Nowhere'"},
      {{"--place", "UTC"}, "no city for the time zone 'UTC'"},
      {{"--zone", "Nope/Nowhere"}, "unknown time zone 'Nope/Nowhere'"},
      {{"--zone", "../x"}, "unknown time zone '../x'"},
      {{"--zone", "/etc/passwd"}, "unknown time zone '/etc/passwd'"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"--at", "2015-03-20T09:45Z"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const SkyRun r = run(args);
    EXPECT_EQ(r.status, 2) << c.args.back();
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err.find(std::string("ulmclock-eclipses: ") + c.message), 0u) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  }
  // The limits themselves are places.
  for (const char* place : {"-90,-180,-500", "90,180,9000", "+48.5,9"}) {
    EXPECT_EQ(run({"--at", "2015-03-20T09:45Z", "--place", place}).status, 0) << place;
  }
}

// A number too small for a double is the zero it rounds to, as from any
// reader of decimals; one too large is out of every range.
TEST(SkyCli, PlaceNumbersBeyondADoublesRange) {
  const auto json = [](const std::string& place) {
    return run({"--at", "2015-03-20T09:45Z", "--json", "--place", place});
  };
  const SkyRun zero = json("0,10,0");
  ASSERT_EQ(zero.status, 0) << zero.err;
  for (const char* place : {"1e-400,10", "0.0000001e-400,10,1e-400", "0.1e-99999999999999999999,10",
                            "+1e-400,1e1,-0", "-1e-400,10,-0.0"}) {
    const SkyRun r = json(place);
    EXPECT_EQ(r.status, 0) << place << ": " << r.err;
    EXPECT_EQ(r.out, zero.out) << place;
  }
  struct Case {
    const char* place;
    const char* message;
  };
  const Case refused[] = {
      {"1e400,10", "the place's latitude must be a number from -90 to 90"},
      {"0.001e311,10", "the place's latitude must be a number from -90 to 90"},
      {"48,-1e99999999999999999999", "the place's longitude must be a number from -180 to 180"},
      {"48,10,1000e-400e", "the place's height must be a number of metres from -500 to 9000"},
  };
  for (const Case& c : refused) {
    const SkyRun r = json(c.place);
    EXPECT_EQ(r.status, 2) << c.place;
    EXPECT_EQ(r.err.find(std::string("ulmclock-eclipses: ") + c.message), 0u) << r.err;
  }
}

}  // namespace
}  // namespace ulm
