// The compiled zone files (TZif, RFC 8536): a small file made here, read in
// both versions; every way a file can be cut short or corrupted refused;
// the system's files read as zdump reads them; and the span of legal time
// that a zone's recorded history gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "eclipse_list/civil_time.h"
#include "sky/tzif.h"
#include "sky/zone_clock_tzdata.h"
#include "sky/zone_time.h"

namespace ulm {
namespace {

void put(std::string& out, uint64_t value, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) out += static_cast<char>((value >> (8 * i)) & 0xff);
}

// A TZif file's parts, written with `time_size` bytes a time.
struct TzifParts {
  std::vector<int64_t> times;
  std::vector<uint8_t> type_of;
  std::vector<TzifType> types;
  std::string letters;             // the abbreviations, each ended by '\0'
  std::vector<uint8_t> letter_of;  // where each type's abbreviation begins
};

std::string header(char version, const TzifParts& p) {
  std::string out = "TZif";
  out += version;
  out += std::string(15, '\0');
  for (const uint64_t count : {uint64_t{0}, uint64_t{0}, uint64_t{0}, uint64_t{p.times.size()},
                               uint64_t{p.types.size()}, uint64_t{p.letters.size()}}) {
    put(out, count, 4);
  }
  return out;
}

std::string block(const TzifParts& p, int time_size) {
  std::string out;
  for (const int64_t t : p.times) put(out, static_cast<uint64_t>(t), time_size);
  for (const uint8_t index : p.type_of) out += static_cast<char>(index);
  for (size_t i = 0; i < p.types.size(); ++i) {
    put(out, static_cast<uint32_t>(p.types[i].offset_s), 4);
    out += static_cast<char>(p.types[i].summer ? 1 : 0);
    out += static_cast<char>(p.letter_of[i]);
  }
  return out + p.letters;
}

// Version 2: an empty version 1 block (as zic writes a slim file), then the
// 64-bit data and the closing TZ rule.
std::string version_2(const TzifParts& p) {
  const TzifParts empty{{}, {}, {{0, false, ""}}, std::string(1, '\0'), {0}};
  return header('2', empty) + block(empty, 4) + header('2', p) + block(p, 8) + "\nCET-1\n";
}

// Berlin's beginning, shortened: local mean time until 1893, CET, one
// summer of 1916, a transition that changes nothing.
const TzifParts kBerlin{{-2422054408, -1693706400, -1680483600, -1670000000},
                        {1, 2, 1, 1},
                        {{3208, false, "LMT"}, {3600, false, "CET"}, {7200, true, "CEST"}},
                        std::string("LMT\0CET\0CEST\0", 13),
                        {0, 4, 8}};

// Version 1 alone: 32-bit times, so the first from 1906.
TzifParts version_1_parts() {
  TzifParts p = kBerlin;
  p.times[0] = -2000000000;
  return p;
}

TEST(Tzif, ReadsBothVersions) {
  const TzifParts version_1 = version_1_parts();
  for (const auto& [bytes, parts] :
       {std::pair{version_2(kBerlin), kBerlin},
        std::pair{header('\0', version_1) + block(version_1, 4), version_1}}) {
    const std::optional<TzifZone> zone = parse_tzif(bytes);
    ASSERT_TRUE(zone);
    EXPECT_EQ(zone->earliest, (TzifType{3208, false, "LMT"}));
    EXPECT_EQ(zone->transitions, parts.times);
    ASSERT_EQ(zone->types.size(), 4u);
    EXPECT_EQ(zone->types[1], (TzifType{7200, true, "CEST"}));
    EXPECT_EQ(zone->types[3], (TzifType{3600, false, "CET"}));
  }
}

// Times beyond 32 bits are read from the 64-bit block.
TEST(Tzif, TimesBeyondThirtyTwoBits) {
  TzifParts far = kBerlin;
  far.times = {-5364662400, -2422054408, 4102444800, 253402300800};
  const std::optional<TzifZone> zone = parse_tzif(version_2(far));
  ASSERT_TRUE(zone);
  EXPECT_EQ(zone->transitions, far.times);
}

TEST(Tzif, EveryFileCutShortIsRefused) {
  for (const std::string& whole :
       {version_2(kBerlin), header('\0', version_1_parts()) + block(version_1_parts(), 4)}) {
    const size_t data_end = whole.find('\n') == std::string::npos ? whole.size() : whole.find('\n');
    for (size_t size = 0; size < data_end; ++size) {
      EXPECT_FALSE(parse_tzif(std::string_view(whole).substr(0, size))) << size;
    }
  }
}

TEST(Tzif, CorruptFilesAreRefused) {
  struct Case {
    const char* what;
    std::string bytes;
  };
  const auto with = [](auto change) {
    TzifParts p = kBerlin;
    change(p);
    return version_2(p);
  };
  std::string huge_count = version_2(kBerlin);
  const size_t second = huge_count.find("TZif", 4);
  huge_count.replace(second + 32, 4, "\xff\xff\xff\xff");  // the transitions' count
  std::string versions_2_then_3 = version_2(kBerlin);
  versions_2_then_3[second + 4] = '3';
  const Case cases[] = {
      {"not TZif", "TZig" + version_2(kBerlin).substr(4)},
      {"version '1'",
       [] {
         std::string b = version_2(kBerlin);
         b[4] = '1';
         return b;
       }()},
      {"the headers' versions differ", versions_2_then_3},
      {"a count beyond the file", huge_count},
      {"a type index beyond the types", with([](TzifParts& p) { p.type_of[2] = 3; })},
      {"an abbreviation beyond the letters", with([](TzifParts& p) { p.letter_of[2] = 13; })},
      {"an abbreviation without its end", with([](TzifParts& p) { p.letters.back() = 'X'; })},
      {"no type", with([](TzifParts& p) {
         p.types.clear();
         p.letter_of.clear();
         p.type_of.assign(p.times.size(), 0);
       })},
      {"transitions out of order", with([](TzifParts& p) { std::swap(p.times[1], p.times[2]); })},
      {"two transitions at once", with([](TzifParts& p) { p.times[2] = p.times[1]; })},
      {"an offset of -2^31", with([](TzifParts& p) { p.types[1].offset_s = INT32_MIN; })},
  };
  for (const Case& c : cases) EXPECT_FALSE(parse_tzif(c.bytes)) << c.what;
  // A summer flag other than 0 or 1: the second type's, behind the closing
  // rule (7 bytes), the letters (13) and the three types (6 bytes each).
  std::string flag = version_2(kBerlin);
  flag[flag.size() - 7 - 13 - 3 * 6 + 6 + 4] = 2;
  EXPECT_TRUE(parse_tzif(flag.substr(0, flag.size())) == std::nullopt);
}

std::string system_file(const std::string& zone) {
  std::ifstream in(std::string(kZoneinfoFolder) + "/" + zone, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

TEST(Tzif, TheSystemsFiles) {
  const std::optional<TzifZone> berlin = parse_tzif(system_file("Europe/Berlin"));
  ASSERT_TRUE(berlin);
  EXPECT_EQ(berlin->earliest, (TzifType{3208, false, "LMT"}));
  ASSERT_FALSE(berlin->transitions.empty());
  EXPECT_EQ(utc_text(berlin->transitions[0] - kEpochUnixSeconds), "1893-03-31T23:06:32Z");
  EXPECT_EQ(berlin->types[0], (TzifType{3600, false, "CET"}));
  const std::optional<TzifZone> troll = parse_tzif(system_file("Antarctica/Troll"));
  ASSERT_TRUE(troll);
  EXPECT_EQ(troll->earliest, (TzifType{0, false, "-00"}));
  EXPECT_EQ(utc_text(troll->transitions[0] - kEpochUnixSeconds), "2005-02-12T00:00:00Z");
  EXPECT_EQ(troll->types[0], (TzifType{0, false, "+00"}));
}

// The system's files with bytes changed at random (a fixed seed): each is
// read whole or refused, never read beyond its end (the sanitizers' run
// watches), and what is read is in order.
TEST(Tzif, DamagedFilesAreReadWholeOrRefused) {
  std::mt19937 random(40);
  for (const char* zone : {"Europe/Berlin", "Antarctica/Troll", "America/Juneau"}) {
    const std::string whole = system_file(zone);
    ASSERT_FALSE(whole.empty()) << zone;
    for (int round = 0; round < 2000; ++round) {
      std::string bytes = whole;
      for (int change = 0; change < 1 + round % 4; ++change) {
        // Mostly the headers' counts and the first data, where a change
        // matters most.
        const size_t at = random() % std::min<size_t>(bytes.size(), round % 2 ? 128 : bytes.size());
        bytes[at] = static_cast<char>(random());
      }
      if (round % 5 == 0) bytes.resize(random() % bytes.size());
      const std::optional<TzifZone> read = parse_tzif(bytes);
      if (!read) continue;
      ASSERT_EQ(read->types.size(), read->transitions.size()) << zone << " " << round;
      EXPECT_TRUE(std::is_sorted(read->transitions.begin(), read->transitions.end()))
          << zone << " " << round;
    }
  }
}

// The rule of zone_time.h for a table of recorded histories.
TEST(LegalSpanOf, WhereLocalMeanTimeAndUnknownTimeEnd) {
  const ZoneOffset lmt{3208, "LMT"}, unknown{0, "-00"};
  struct Case {
    const char* what;
    ZoneHistory history;
    int64_t from;
  };
  const Case cases[] = {
      {"local mean time, then a legal time", {lmt, {{-2422054408, {3600, "CET"}}}}, -2422054408},
      {"local mean time across the date line first (Juneau)",
       {{54139, "LMT"}, {{-3225223727, {-32261, "LMT"}}, {-2188954939, {-28800, "PST"}}}},
       -2188954939},
      {"no local time, then the same offset by name (Troll)",
       {unknown, {{1108166400, {0, "+00"}}, {1111885200, {7200, "+02"}}}},
       1108166400},
      {"a legal time from the beginning (CET)",
       {{3600, "CET"}, {{-1693706400, {7200, "CEST"}}}},
       kLegalScanFrom},
      {"a fixed legal time (EST)", {{-18000, "EST"}, {}}, kLegalScanFrom},
      {"never a legal time (Factory)", {unknown, {}}, kLegalUntil},
      {"a legal time before 1800", {lmt, {{-6000000000, {3600, "CET"}}}}, kLegalScanFrom},
      {"a legal time after 2100", {lmt, {{4200000000, {3600, "CET"}}}}, kLegalUntil},
  };
  for (const Case& c : cases) {
    const LegalSpan span = legal_span_of(c.history);
    EXPECT_EQ(span.from, c.from) << c.what;
    EXPECT_EQ(span.until, kLegalUntil) << c.what;
  }
}

// A station's legal time from its opening (Vostok, 1957), its closing of
// 1994 ("-00" again) told as the database tells it.
TEST(LegalTime, AStationFromItsOpening) {
  const TzdataZoneClock clock;
  const LegalTime vostok("Antarctica/Vostok", clock);
  ASSERT_TRUE(vostok.span());
  EXPECT_EQ(utc_text(vostok.span()->from - kEpochUnixSeconds), "1957-12-16T00:00:00Z");
  EXPECT_FALSE(vostok.at(seconds_of_date({1957, 12, 15})));
  const std::optional<ZoneOffset> open = vostok.at(seconds_of_date({1990, 6, 1}));
  ASSERT_TRUE(open);
  EXPECT_EQ(*open, (ZoneOffset{7 * 3600, "+07"}));
  EXPECT_EQ(vostok.at(seconds_of_date({1994, 6, 1})), (ZoneOffset{0, "-00"}));
}

}  // namespace
}  // namespace ulm
