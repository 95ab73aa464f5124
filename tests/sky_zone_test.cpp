// The legal time of a place from the system's time zone database: which
// zone names are asked for at all, when a zone's legal time is known, the
// offsets and abbreviations of historical and present instants, and the
// table of zones and their cities.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "command_run.h"
#include "eclipse_list/civil_time.h"
#include "front/eclipses/sky_cli.h"
#include "sky/zone_clock_tzdata.h"
#include "sky/zone_table.h"
#include "sky/zone_time.h"
#include "sky_support.h"

namespace ulm {
namespace {

// Two questions are asked of each name: whether its spelling is acceptable, and whether the clock
// has such a zone. The rows show that the first does not settle the second, since "Nope/Nowhere"
// and "Europe" are spelled well and still not known. No row is known without being well formed.
TEST(ZoneNames, OnlyWellFormedNamesOfCompiledZonesAreKnown) {
  struct Case {
    std::string zone;
    bool well_formed;
    bool known;
  };
  const Case cases[] = {
      {"Europe/Berlin", true, true},
      {"America/Argentina/Buenos_Aires", true, true},
      {"Etc/GMT+5", true, true},
      {"UTC", true, true},
      {"Nope/Nowhere", true, false},
      {"../x", false, false},
      {"/etc/passwd", false, false},
      {"Europe/../../etc/passwd", false, false},
      {"Europe//Berlin", false, false},
      {"Europe/Berlin/", false, false},
      {"Europe/Berlin\n", false, false},
      {"-rf", false, false},
      {"", false, false},
      {std::string(65, 'A'), false, false},
      {"zone1970.tab", false, false},
      {"Europe", true, false},               // a folder
      {"leapseconds", true, false},          // a file of the database, but no zone
      {"right/Europe/Berlin", true, false},  // counts leap seconds
      {"posix/Europe/Berlin", true, false},
      {"localtime", true, false},
  };
  const TzdataZoneClock clock;
  for (const Case& c : cases) {
    EXPECT_EQ(zone_name_well_formed(c.zone), c.well_formed) << c.zone;
    // The ill-formed names go to the clock as well, so known() has to refuse "../x" by itself and
    // may not count on its caller having checked the spelling.
    EXPECT_EQ(clock.known(c.zone), c.known) << c.zone;
  }
}

// Rows at a boundary come in pairs one second apart, which fixes both ends of the span: the first
// instant of legal time belongs to it, the closing one does not. Berlin's old clocks were 53 min
// 28 s ahead of UT, so 23:06:32 UT was their midnight, and the new time starts at 00:06:32.
TEST(LegalTime, FromTheDatabaseWithItsHistory) {
  struct Case {
    const char* zone;
    // seconds_at() stops reading after the seconds, so the closing Z has no effect.
    const char* ut;
    const char* local;  // "" where the time is UT alone
    // Empty in the same rows as local, where no offset is expected.
    const char* abbreviation;
  };
  const Case cases[] = {
      // Berlin (and so Ulm): local mean time until CET began at midnight of
      // 1 April 1893 by the old clocks; the summer times of the wars, double
      // summer time (CEMT) after 1945, and the present rules.
      {"Europe/Berlin", "1893-03-31T23:06:31Z", "", ""},
      {"Europe/Berlin", "1893-03-31T23:06:32Z", "1893-04-01T00:06:32+01:00", "CET"},
      {"Europe/Berlin", "1917-06-21T12:00:00Z", "1917-06-21T14:00:00+02:00", "CEST"},
      {"Europe/Berlin", "1918-01-15T12:00:00Z", "1918-01-15T13:00:00+01:00", "CET"},
      {"Europe/Berlin", "1941-01-15T12:00:00Z", "1941-01-15T14:00:00+02:00", "CEST"},
      {"Europe/Berlin", "1943-01-15T12:00:00Z", "1943-01-15T13:00:00+01:00", "CET"},
      {"Europe/Berlin", "1943-07-15T12:00:00Z", "1943-07-15T14:00:00+02:00", "CEST"},
      {"Europe/Berlin", "1947-06-01T12:00:00Z", "1947-06-01T15:00:00+03:00", "CEMT"},
      {"Europe/Berlin", "1979-07-01T12:00:00Z", "1979-07-01T13:00:00+01:00", "CET"},
      {"Europe/Berlin", "2026-03-29T01:00:00Z", "2026-03-29T03:00:00+02:00", "CEST"},
      {"Europe/Berlin", "2099-12-31T23:59:59Z", "2100-01-01T00:59:59+01:00", "CET"},
      {"Europe/Berlin", "2100-01-01T00:00:00Z", "", ""},
      // New York: railway time from noon of 18 November 1883.
      {"America/New_York", "1883-11-18T16:59:59Z", "", ""},
      {"America/New_York", "1883-11-18T17:00:00Z", "1883-11-18T12:00:00-05:00", "EST"},
      {"America/New_York", "2024-04-08T19:25:34Z", "2024-04-08T15:25:34-04:00", "EDT"},
      // Sydney: summer in the south, the day ahead of Greenwich.
      {"Australia/Sydney", "2022-11-08T10:59:09Z", "2022-11-08T21:59:09+11:00", "AEDT"},
      {"Australia/Sydney", "2022-07-01T18:00:00Z", "2022-07-02T04:00:00+10:00", "AEST"},
      {"UTC", "1800-01-01T00:00:00Z", "1800-01-01T00:00:00+00:00", "UTC"},
      {"UTC", "1799-12-31T23:59:59Z", "", ""},
  };
  const TzdataZoneClock clock;
  for (const Case& c : cases) {
    const LegalTime legal(c.zone, clock);
    // Empty outside the zone's span of legal time. The instant is counted from the clock epoch,
    // not from 1970.
    const std::optional<ZoneOffset> offset = legal.at(seconds_at(c.ut));
    // A missing offset becomes an empty text, so one comparison serves both kinds of row. With an
    // offset, the instant stays in UT and local_text() applies the shift: 01:00:00Z with 7200
    // seconds gives 03:00:00+02:00.
    const std::string local = offset ? local_text(seconds_at(c.ut), offset->seconds) : "";
    EXPECT_EQ(local, c.local) << c.zone << " " << c.ut;
    EXPECT_EQ(offset ? offset->abbreviation : "", c.abbreviation) << c.zone << " " << c.ut;
  }
}

TEST(LegalTime, SpansOfKnownAndUnknownZones) {
  const TzdataZoneClock clock;
  const std::optional<LegalSpan> berlin = legal_time_span("Europe/Berlin", clock);
  ASSERT_TRUE(berlin);
  // The span is held in Unix seconds while utc_text() counts from the clock epoch, hence the
  // subtraction. Without it the text would name another date.
  EXPECT_EQ(utc_text(berlin->from - kEpochUnixSeconds), "1893-03-31T23:06:32Z");
  EXPECT_EQ(utc_text(berlin->until - kEpochUnixSeconds), "2100-01-01T00:00:00Z");
  const std::optional<LegalSpan> utc = legal_time_span("UTC", clock);
  ASSERT_TRUE(utc);
  EXPECT_EQ(utc_text(utc->from - kEpochUnixSeconds), "1800-01-01T00:00:00Z");
  // An empty, an unknown and an ill-formed name all end the same way. A LegalTime can still be
  // built from them; it just has no offset to give.
  for (const char* none : {"", "Nope/Nowhere", "../x"}) {
    EXPECT_FALSE(legal_time_span(none, clock)) << none;
    EXPECT_FALSE(LegalTime(none, clock).at(0)) << none;
  }
}

// A clock whose one zone changes its offset once: the span begins at the
// change to the second, wherever it falls between the yearly steps.
class OneChange : public ZoneClock {
 public:
  explicit OneChange(int64_t change) : change_(change) {}
  bool known(const std::string& zone) const override { return zone == "Test/Zone"; }
  // The zone name is ignored because known() admits only one. The new offset holds from change_
  // itself: with change_ = 0, second -1 gives 1234 and second 0 gives 3600.
  ZoneOffset offset(const std::string&, int64_t t) const override {
    return t < change_ ? ZoneOffset{1234, "LMT"} : ZoneOffset{3600, "TST"};
  }

 private:
  int64_t change_;
};

// The first and last changes lie close to the limits of the scan, where a search in coarse steps
// is most likely to miss: one leaves a single second of the old offset after kLegalScanFrom, the
// other only two seconds before kLegalUntil.
TEST(LegalTime, TheFirstChangeToTheSecond) {
  for (const int64_t change :
       {kLegalScanFrom + 1, int64_t{-2422054808}, int64_t{0}, kLegalUntil - 2}) {
    const std::optional<LegalSpan> span = legal_time_span("Test/Zone", OneChange(change));
    ASSERT_TRUE(span);
    EXPECT_EQ(span->from, change);
  }
}

// zdump's view of a zone's first changes (glibc's zdump, which finds them
// by stepping through local times, not by reading the file's list): where
// legal time begins by the rule of zone_time.h, and the offset there.
struct ZdumpStart {
  int64_t unix_seconds = kLegalScanFrom;
  std::optional<ZoneOffset> offset;  // at the beginning, where it is a change
};

bool local_mean_or_unknown(const std::string& abbreviation) {
  return abbreviation == "LMT" || abbreviation == "-00";
}

// `zdump -v -c 1800,UNTIL_YEAR` of the zones, read into each zone's start.
// Its lines come in pairs, the second at each change:
//   Europe/Berlin  Fri Mar 31 23:06:32 1893 UT = Sat Apr  1 00:06:32 1893 CET isdst=0 gmtoff=3600
void read_zdump(const std::string& output, std::map<std::string, ZdumpStart>& starts) {
  static const std::array<std::string, 12> months = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                     "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  std::map<std::string, int> lines_of;
  std::map<std::string, bool> decided;
  size_t at = 0;
  while (at < output.size()) {
    const size_t end = output.find('\n', at);
    const std::string line = output.substr(at, end - at);
    at = end == std::string::npos ? output.size() : end + 1;
    if (line.find(" = NULL") != std::string::npos) continue;
    char zone[80], month[4], abbreviation[16];
    int day = 0, hour = 0, minute = 0, second = 0, summer = 0, gmtoff = 0;
    long long year = 0;
    ASSERT_EQ(std::sscanf(line.c_str(),
                          "%79s %*s %3s %d %d:%d:%d %lld UT = %*s %*s %*d %*d:%*d:%*d %*d %15s "
                          "isdst=%d gmtoff=%d",
                          zone, month, &day, &hour, &minute, &second, &year, abbreviation, &summer,
                          &gmtoff),
              10)
        << line;
    const int64_t month_number =
        std::find(months.begin(), months.end(), month) - months.begin() + 1;
    const int64_t unix_seconds = seconds_of_date({year, static_cast<int>(month_number), day}) +
                                 hour * 3600 + minute * 60 + second + kEpochUnixSeconds;
    const int line_number = lines_of[zone]++;
    if (decided[zone]) continue;
    if (line_number == 0 && !local_mean_or_unknown(abbreviation)) {
      starts[zone] = {};  // a legal time from the zone's beginning
      decided[zone] = true;
      continue;
    }
    if (line_number % 2 == 1 && !local_mean_or_unknown(abbreviation)) {
      starts[zone] = {unix_seconds, ZoneOffset{gmtoff, abbreviation}};
      decided[zone] = true;
    }
  }
}

// Every zone's file in the database (its compiled TZif files), apart from
// the folder's extras that the clock refuses.
std::vector<std::string> every_zone_file() {
  std::vector<std::string> zones;
  const TzdataZoneClock clock;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(kZoneinfoFolder)) {
    // The name as listed (a link's own, not its target's).
    const std::string zone = entry.path().lexically_relative(kZoneinfoFolder).generic_string();
    if (!entry.is_directory() && clock.known(zone)) zones.push_back(zone);
  }
  std::sort(zones.begin(), zones.end());
  return zones;
}

TEST(LegalTime, EveryZoneBeginsWhereZdumpSaysItsLegalTimeBegins) {
  const TzdataZoneClock clock;
  const std::vector<std::string> zones = every_zone_file();
  // zone1970.tab's zones and the old names of the issue's table are there.
  ASSERT_GT(zones.size(), 500u);
  for (const char* zone :
       {"Antarctica/Troll", "Europe/Riga", "America/St_Johns", "Atlantic/Bermuda", "CET", "MET",
        "WET", "EET", "EST5EDT", "CST6CDT", "MST7MDT", "PST8PDT"}) {
    EXPECT_TRUE(std::binary_search(zones.begin(), zones.end(), zone)) << zone;
  }
  // zdump steps through every half day of its years: asked only up to the
  // year after the beginning found here (the whole span where that is
  // 1800), the zones of one such year together, several zdumps at once.
  std::map<std::string, LegalSpan> spans;
  std::map<int64_t, std::string> zones_until;  // the year zdump stops, its zones
  for (const std::string& zone : zones) {
    const std::optional<LegalSpan> span = legal_time_span(zone, clock);
    ASSERT_TRUE(span) << zone;
    spans[zone] = *span;
    const int64_t year = span->from > kLegalScanFrom
                             ? std::stoll(utc_text(span->from - kEpochUnixSeconds).substr(0, 4)) + 1
                             : 2100;
    zones_until[year] += " " + zone;
  }
  std::map<std::string, ZdumpStart> starts;
  std::vector<std::pair<FILE*, std::string>> running;
  const auto finish = [&] {
    for (auto& [pipe, command] : running) {
      std::string output;
      char buffer[4096];
      size_t n = 0;
      while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
      EXPECT_EQ(pclose(pipe), 0) << command;
      read_zdump(output, starts);
    }
    running.clear();
  };
  for (const auto& [year, names] : zones_until) {
    const std::string command = "zdump -v -c 1800," + std::to_string(year) + names;
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr) << command;
    running.emplace_back(pipe, command);
    if (running.size() == 8) finish();
  }
  finish();
  // A zone without changes (UTC, Etc/GMT+5, Factory) has the one time that
  // zdump tells for now: a legal time or none ever.
  std::string unchanging;
  for (const std::string& zone : zones) {
    if (!starts.contains(zone)) unchanging += " " + zone;
  }
  const testing::Outcome now = testing::run_command("zdump" + unchanging);
  ASSERT_EQ(now.status, 0);
  std::istringstream lines(now.output);
  for (std::string line; std::getline(lines, line);) {
    const std::string zone = line.substr(0, line.find(' '));
    const std::string abbreviation = line.substr(line.rfind(' ') + 1);
    starts[zone] = {local_mean_or_unknown(abbreviation) ? kLegalUntil : kLegalScanFrom, {}};
  }
  for (const std::string& zone : zones) {
    const LegalSpan& span = spans[zone];
    ASSERT_TRUE(starts.contains(zone)) << zone;
    const ZdumpStart& start = starts[zone];
    EXPECT_EQ(utc_text(span.from - kEpochUnixSeconds),
              utc_text(start.unix_seconds - kEpochUnixSeconds))
        << zone;
    EXPECT_EQ(span.until, kLegalUntil) << zone;
    if (!start.offset || span.from != start.unix_seconds) continue;
    const LegalTime legal(zone, clock);
    const std::optional<ZoneOffset> at = legal.at(span.from - kEpochUnixSeconds);
    ASSERT_TRUE(at) << zone;
    EXPECT_EQ(at->seconds, start.offset->seconds) << zone;
    EXPECT_EQ(at->abbreviation, start.offset->abbreviation) << zone;
    EXPECT_FALSE(legal.at(span.from - 1 - kEpochUnixSeconds)) << zone;
  }
}

// The page's beginnings (sky/zones.txt) give every zone the span that its
// file gives the command line, and come back from their text as written.
TEST(ZoneBeginnings, TheSameSpansAsTheZonesFiles) {
  const TzdataZoneClock clock;
  std::map<std::string, ZoneHistory> beginnings;
  for (const std::string& zone : every_zone_file()) {
    const std::optional<ZoneHistory> history = clock.history(zone);
    ASSERT_TRUE(history) << zone;
    beginnings[zone] = legal_beginning(*history);
  }
  const std::string text = zone_beginnings_text(beginnings);
  EXPECT_NE(text.find("\nEurope/Berlin 3208 LMT -2422054408 3600 CET\n"), std::string::npos);
  EXPECT_NE(text.find("\nAntarctica/Troll 0 -00 1108166400 0 +00\n"), std::string::npos);
  EXPECT_NE(text.find("\nCET 3600 CET\n"), std::string::npos);
  EXPECT_LT(text.size(), 64'000u);
  const auto parsed = parse_zone_beginnings(text);
  ASSERT_TRUE(parsed);
  EXPECT_EQ(*parsed, beginnings);
  for (const auto& [zone, beginning] : *parsed) {
    const LegalSpan span = legal_span_of(beginning);
    EXPECT_EQ(span.from, legal_time_span(zone, clock)->from) << zone;
  }
}

TEST(ZoneBeginnings, MalformedTextIsRefused) {
  EXPECT_EQ(parse_zone_beginnings(""), (std::map<std::string, ZoneHistory>{}));
  for (const char* text : {
           "Europe/Berlin 3208 LMT -2422054408 3600 CET",       // no end of line
           "Europe/Berlin 3208 LMT -2422054408 3600\n",         // no abbreviation
           "Europe/Berlin 3208\n",                              // no earliest abbreviation
           "../etc 3208 LMT\n",                                 // no zone's name
           "Europe/Berlin 3208.5 LMT\n",                        // no whole number
           "Europe/Berlin 3208 LMT x 3600 CET\n",               // no time
           "Europe/Berlin 99999999999 LMT\n",                   // beyond an offset
           "Europe/Berlin 3208 L<T\n",                          // no abbreviation's letters
           "Europe/Berlin 3208 LMT 5 3600 CET 5 7200 CEST\n",   // two changes at once
           "Europe/Berlin 3208 LMT\nEurope/Berlin 3208 LMT\n",  // the zone twice
           "Europe/Berlin  3208 LMT\n",                         // an empty word
       }) {
    EXPECT_FALSE(parse_zone_beginnings(text)) << text;
  }
}

// Without the time zone database (its folder empty, or only its table of
// cities left, or a zone's file missing that the table names), a zone named
// by --zone or by --place is refused alike, as the database's fault (status
// 1); Ulm's zone, named by nobody, gives UT alone and says why. With the
// database, an unknown name is the argument's fault (status 2).
TEST(ZoneNames, NamedZonesWithoutTheDatabase) {
  const std::filesystem::path empty =
      std::filesystem::temp_directory_path() / ("ulm-zoneinfo-" + std::to_string(getpid()));
  const std::filesystem::path table_only = empty / "table";
  std::filesystem::create_directories(table_only);
  std::filesystem::copy_file(std::string(kZoneinfoFolder) + "/zone1970.tab",
                             table_only / "zone1970.tab");
  const std::filesystem::path partial = empty / "partial";  // the table and Etc/UTC
  std::filesystem::create_directories(partial / "Etc");
  std::filesystem::copy_file(table_only / "zone1970.tab", partial / "zone1970.tab");
  std::filesystem::copy_file(std::string(kZoneinfoFolder) + "/Etc/UTC", partial / "Etc/UTC");
  struct Case {
    std::string folder;
    std::vector<std::string> args;
    int status;
    std::string said;  // on standard error, or standard output for status 0
  };
  const std::string at = "2024-04-08T18:00Z";
  const std::string no_database = "the time zone database in " + empty.string() +
                                  " cannot be read (Debian's tzdata), so the time zone "
                                  "'America/New_York' is not known";
  const Case cases[] = {
      {empty.string(), {"--at", at, "--zone", "America/New_York"}, 1, no_database},
      {empty.string(), {"--at", at, "--place", "America/New_York"}, 1, "cannot read"},
      {empty.string(), {"--at", at}, 0, "Times are in UT alone"},
      {table_only.string(), {"--at", at, "--place", "America/New_York"}, 1, "cannot be read"},
      {table_only.string(), {"--at", at, "--zone", "America/New_York"}, 1, "cannot be read"},
      {partial.string(),
       {"--at", at, "--place", "America/New_York"},
       1,
       "the time zone database has no file " + partial.string() +
           "/America/New_York, though its zone1970.tab names the zone"},
      {partial.string(), {"--at", at, "--zone", "Nope/Nowhere"}, 2, "unknown time zone"},
      {kZoneinfoFolder,
       {"--at", at, "--zone", "Nope/Nowhere"},
       2,
       "unknown time zone 'Nope/Nowhere'"},
      {kZoneinfoFolder, {"--at", at, "--place", "America/New_York"}, 0, "(14:17 EDT)"},
  };
  for (const Case& c : cases) {
    std::ostringstream out, err;
    const int status = run_eclipses_program(
        c.args, out, err, std::string(ULM_SOURCE_DIR) + "/data/eclipse-canon", c.folder);
    EXPECT_EQ(status, c.status) << c.folder << " " << c.args.back() << ": " << err.str();
    EXPECT_NE((status == 0 ? out : err).str().find(c.said), std::string::npos)
        << c.folder << " " << c.args.back() << ": " << out.str() << err.str();
  }
  std::filesystem::remove_all(empty);
}

// Seven lines give four rows, as comments and the blank line are skipped. Between them the rows
// cover both coordinate forms (with and without seconds), a missing comment field, a name of three
// parts and a line ending in CR LF.
TEST(ZoneTable, RowsOfZone1970Tab) {
  const std::string text =
      "# tzdb timezone descriptions\n"
      "#codes\tcoordinates\tTZ\tcomments\n"
      "AD\t+4230+00131\tEurope/Andorra\n"
      "\n"
      "AR\t-3436-05827\tAmerica/Argentina/Buenos_Aires\tBuenos Aires (BA, CF)\n"
      "AQ\t-720041+0023206\tAntarctica/Troll\tTroll\r\n"
      "US\t+404251-0740023\tAmerica/New_York\tEastern (most areas)\n";
  const auto parsed = parse_zone_table(text);
  // The error text is fetched only when the assertion fails, which is when the variant holds it.
  // The assertion must also come before the next std::get, which would throw on the wrong
  // alternative.
  ASSERT_TRUE(std::holds_alternative<std::vector<ZoneCity>>(parsed))
      << std::get<std::string>(parsed);
  const auto& rows = std::get<std::vector<ZoneCity>>(parsed);
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0].zone, "Europe/Andorra");
  EXPECT_EQ(rows[0].city, "Andorra");
  EXPECT_DOUBLE_EQ(rows[0].latitude_deg, 42.5);
  EXPECT_DOUBLE_EQ(rows[0].longitude_deg, 1 + 31 / 60.0);
  EXPECT_EQ(rows[1].city, "Buenos Aires");
  // The sign covers the minutes too: -3436 is -(34 + 36/60) = -34.6, not -34 + 0.6 = -33.4.
  EXPECT_DOUBLE_EQ(rows[1].latitude_deg, -(34 + 36 / 60.0));
  EXPECT_DOUBLE_EQ(rows[1].longitude_deg, -(58 + 27 / 60.0));
  EXPECT_EQ(rows[2].zone, "Antarctica/Troll");
  // Six digits are degrees, minutes and seconds, so 720041 is 72° 00' 41".
  EXPECT_DOUBLE_EQ(rows[2].latitude_deg, -(72 + 0 / 60.0 + 41 / 3600.0));
  EXPECT_DOUBLE_EQ(rows[2].longitude_deg, 2 + 32 / 60.0 + 6 / 3600.0);
  EXPECT_EQ(rows[3].city, "New York");
  // The result points into the vector itself, so it is valid only as long as rows is neither
  // destroyed nor reallocated.
  EXPECT_EQ(find_zone_city(rows, "America/New_York"), &rows[3]);
  EXPECT_EQ(find_zone_city(rows, "Europe/Berlin"), nullptr);
  // Degrees are written with at most four decimals here and without trailing zeros: 1 + 31/60 =
  // 1.51666... becomes 1.5167, while 42.5 stays as it is.
  EXPECT_EQ(zone_cities_json({rows[0], rows[1]}),
            R"([{"zone":"Europe/Andorra","city":"Andorra","latitude":42.5,"longitude":1.5167},)"
            R"({"zone":"America/Argentina/Buenos_Aires","city":"Buenos Aires",)"
            R"("latitude":-34.6,"longitude":-58.45}])");
  EXPECT_EQ(zone_cities_json({}), "[]");
}

// Each row spoils the valid Andorra row of the test above in one respect, so a refusal can be
// traced to that one rule.
TEST(ZoneTable, MalformedRowsAreNamed) {
  const char* bad[] = {
      "AD\t+4230+00131\n",                        // no zone
      "AD\t+4230+00131\tEurope/Andorra\tx\ty\n",  // five fields
      "AD\t4230+00131\tEurope/Andorra\n",         // no sign
      "AD\t+4230+0131\tEurope/Andorra\n",         // a short longitude
      "AD\t+9130+00131\tEurope/Andorra\n",        // beyond the pole
      "AD\t+4260+00131\tEurope/Andorra\n",        // 60 minutes
      "AD\t+4230+18100\tEurope/Andorra\n",        // beyond 180 degrees
      "AD\t+4230+00131\t../etc/passwd\n",         // no zone name
  };
  for (const char* row : bad) {
    const auto parsed = parse_zone_table(std::string("# comment\n") + row);
    ASSERT_TRUE(std::holds_alternative<std::string>(parsed)) << row;
    // Position 0 means that the message starts with this text, not merely contains it.
    EXPECT_EQ(std::get<std::string>(parsed).find("zone1970.tab line 2: "), 0u)
        << std::get<std::string>(parsed);
  }
}

// This reads the database installed on the machine, so its result depends on the system as well as
// on the code.
TEST(ZoneTable, TheSystemsTableHasEveryZoneItNames) {
  const auto table = read_zone_table();
  ASSERT_TRUE(std::holds_alternative<std::vector<ZoneCity>>(table)) << std::get<std::string>(table);
  const auto& rows = std::get<std::vector<ZoneCity>>(table);
  // A lower bound, because the exact number of rows varies with the installed database.
  EXPECT_GT(rows.size(), 250u);
  const ZoneCity* madrid = find_zone_city(rows, "Europe/Madrid");
  ASSERT_NE(madrid, nullptr);
  EXPECT_EQ(madrid->city, "Madrid");
  EXPECT_NEAR(madrid->latitude_deg, 40.4, 1e-9);
  EXPECT_NEAR(madrid->longitude_deg, -(3 + 41 / 60.0), 1e-9);
  const TzdataZoneClock clock;
  // Ties the two sources together: a zone offered from the table must also be one the clock can
  // answer for.
  for (const ZoneCity& row : rows) EXPECT_TRUE(clock.known(row.zone)) << row.zone;
  EXPECT_NE(zone_cities_json(rows).find(
                R"({"zone":"Europe/Madrid","city":"Madrid","latitude":40.4,"longitude":-3.6833})"),
            std::string::npos);
  // A path that cannot be read gives an error text, not an empty table.
  EXPECT_TRUE(std::holds_alternative<std::string>(read_zone_table("/nowhere")));
}

}  // namespace
}  // namespace ulm
