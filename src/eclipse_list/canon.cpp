/*
 * Turns the text of the eclipse canon tables into one time-ordered list of moments in UT. Text is
 * split into lines and fields, each row is checked and stored in whole days and seconds, and only
 * then does real_eclipse make a floating-point instant of it. Loading from a folder adds a size
 * limit and a checksum before the parsing, then merges the tables. Failures come back as a message
 * in place of the result, and the first one ends the work.
 */
#include "eclipse_list/canon.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>

#include "astro/clock_epoch.h"
#include "eclipse_list/civil_time.h"
#include "eclipse_list/sha256.h"
#include "portable/read_file.h"

namespace ulm {

namespace {

struct CanonFile {
  const char* name;
  Family family;
  const char* sha256;  // as listed in data/eclipse-canon/README.md
};
// The order matters for ties: load_canons merges in this order, so a solar eclipse comes before a
// lunar one at the same instant.
constexpr std::array<CanonFile, 2> kFiles = {{
    {"solar.csv", Family::Solar,
     "e2430dbcbddc748952e67982f87ef2fe2414acd600f0a96fef0a8f766948ac63"},
    {"lunar.csv", Family::Lunar,
     "a6f2aae6c4138609732eecd5f265e5e9a138e87a386e90ac7602c4db208d5b80"},
}};

// A month's number is its position here plus one, and names must match in full, case included.
constexpr std::array<std::string_view, 12> kMonths = {
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December"};

// The fields are views into the caller's text, which must outlive them. Empty fields are kept, so
// "a,,b" gives three, and an empty text gives one empty field, never none.
std::vector<std::string_view> split(std::string_view line, char separator) {
  std::vector<std::string_view> fields;
  for (;;) {
    const size_t at = line.find(separator);
    fields.push_back(line.substr(0, at));
    if (at == std::string_view::npos) return fields;
    line.remove_prefix(at + 1);
  }
}

// The whole text must be the number: from_chars stops at the first character it can't use, so
// "12x" fails on the end check. A leading plus sign, a space or a value too large for int fails
// too.
bool to_int(std::string_view text, int& value) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size() && !text.empty();
}

// "-1999 June 12" into a date.
bool parse_date(std::string_view text, CivilDate& date) {
  const std::vector<std::string_view> parts = split(text, ' ');
  // Two spaces in a row make an extra empty part, so such a date is refused.
  if (parts.size() != 3) return false;
  int year = 0, day = 0;
  if (!to_int(parts[0], year) || !to_int(parts[2], day)) return false;
  const auto month = std::find(kMonths.begin(), kMonths.end(), parts[1]);
  if (month == kMonths.end() || day < 1 || day > 31 || year < -4800 || year > 9999) return false;
  date = {year, static_cast<int>(month - kMonths.begin()) + 1, day};
  return true;
}

// "03:14:51" into seconds of the day.
bool parse_time(std::string_view text, int& seconds) {
  const std::vector<std::string_view> parts = split(text, ':');
  int h = 0, m = 0, s = 0;
  if (parts.size() != 3 || !to_int(parts[0], h) || !to_int(parts[1], m) || !to_int(parts[2], s)) {
    return false;
  }
  // Second 60 is let through, so the result can reach 86400, one past the day's last ordinary
  // second; 03:14:51 gives 11691.
  if (h < 0 || h > 23 || m < 0 || m > 59 || s < 0 || s > 60) return false;
  seconds = (h * 60 + m) * 60 + s;
  return true;
}

std::string_view family_name(Family f) {
  return f == Family::Solar ? "solar" : "lunar";
}

bool valid_type(char type, Family family) {
  const std::string_view types = family == Family::Solar ? "TAHP" : "TPN";
  return types.find(type) != std::string_view::npos;
}

}  // namespace

// The ten dates the calendar reform skipped, 5 to 14 October 1582, count as Julian here.
bool canon_date_is_julian(int year, int month, int day) {
  if (year != 1582) return year < 1582;
  if (month != 10) return month < 10;
  return day < 15;
}

std::variant<std::vector<CanonRow>, std::string> parse_canon_rows(std::string_view text,
                                                                  Family family) {
  std::vector<std::string_view> lines = split(text, '\n');
  // A final line break leaves one empty piece after it, which is no row. An empty text also ends
  // up with no lines this way, while a blank line further up stays and fails as a row.
  if (!lines.empty() && lines.back().empty()) lines.pop_back();
  for (std::string_view& line : lines) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  }
  if (lines.empty())
    return std::string("the ") + std::string(family_name(family)) + " canon is empty";

  const std::vector<std::string_view> header = split(lines[0], ',');
  const auto column = [&](std::string_view name) -> size_t {
    // A name that isn't found gives header.size(), which the loop below turns into an error before
    // any row is indexed.
    return static_cast<size_t>(std::find(header.begin(), header.end(), name) - header.begin());
  };
  const size_t catalogue = column(kCanonColumns[0]), date_col = column(kCanonColumns[1]),
               time_col = column(kCanonColumns[2]), delta_col = column(kCanonColumns[3]),
               type_col = column(kCanonColumns[4]);
  for (size_t c : {catalogue, date_col, time_col, delta_col, type_col}) {
    if (c >= header.size()) return std::string("the header line lacks a canon column");
  }

  std::vector<CanonRow> rows;
  for (size_t n = 1; n < lines.size(); ++n) {
    const std::vector<std::string_view> f = split(lines[n], ',');
    CivilDate date{};
    CanonRow row;
    // The order of the tests is needed: the field count guards every index after it, and the empty
    // test guards the first character of the type.
    const bool ok = f.size() == header.size() && parse_date(f[date_col], date) &&
                    parse_time(f[time_col], row.seconds) && to_int(f[delta_col], row.delta_t) &&
                    !f[type_col].empty() && valid_type(f[type_col][0], family);
    if (!ok) return "line " + std::to_string(n + 1) + " is not a canon entry";
    const bool julian = canon_date_is_julian(static_cast<int>(date.year), date.month, date.day);
    // Copied, because the rows may outlive the text that the fields point into.
    row.catalogue = std::string(f[catalogue]);
    // Only the first letter is checked and kept; whatever follows it in the field is dropped.
    row.type = f[type_col][0];
    row.days = julian_day_number(date, julian) - kEpochDayNumber;
    rows.push_back(std::move(row));
  }
  return rows;
}

// With days 0, seconds 35167 and delta_t 67, the UT second is 35100, which is 09:45, so greatest
// is 0. A Delta T larger than seconds makes the fraction negative and moves the moment into an
// earlier day.
RealEclipse real_eclipse(const CanonRow& row, Family family) {
  RealEclipse e;
  e.catalogue = row.catalogue;
  e.family = family;
  e.type = row.type;
  // Days from the epoch's civil day to the eclipse's, then the time of day
  // in UT (TD minus Delta T; it may cross midnight), less the epoch's
  // 09:45.
  e.greatest = static_cast<double>(row.days) +
               static_cast<double>(row.seconds - row.delta_t) / 86400.0 - kEpochDayFraction;
  e.delta_t_seconds = row.delta_t;
  return e;
}

std::vector<RealEclipse> real_eclipses(const std::vector<CanonRow>& rows, Family family) {
  std::vector<RealEclipse> eclipses;
  eclipses.reserve(rows.size());
  for (const CanonRow& row : rows) eclipses.push_back(real_eclipse(row, family));
  return eclipses;
}

std::variant<std::vector<RealEclipse>, std::string> parse_canon(std::string_view text,
                                                                Family family) {
  auto rows = parse_canon_rows(text, family);
  if (auto* error = std::get_if<std::string>(&rows)) return *error;
  return real_eclipses(std::get<std::vector<CanonRow>>(rows), family);
}

std::variant<std::vector<RealEclipse>, std::string> load_canons(const std::string& dir) {
  std::vector<RealEclipse> all;
  for (const CanonFile& file : kFiles) {
    const std::string path = dir + "/" + file.name;
    // Bounded before it is read whole: a file of gigabytes named the canon
    // is refused at once, not after its checksum.
    std::string text;
    if (std::optional<std::string> error =
            read_bounded_file(path, path, kMaxCanonFileBytes, text)) {
      return *error;
    }
    // The sum covers the bytes as read, so even changed line ends are refused here, before any
    // parsing.
    if (sha256_hex(text) != file.sha256) {
      return path + " is damaged or not the published canon (its SHA-256 sum differs)";
    }
    auto parsed = parse_canon(text, file.family);
    if (auto* error = std::get_if<std::string>(&parsed)) return path + ": " + *error;
    auto& eclipses = std::get<std::vector<RealEclipse>>(parsed);
    all = merge_canons(std::move(all), eclipses);
  }
  return all;
}

std::vector<RealEclipse> merge_canons(std::vector<RealEclipse> all,
                                      const std::vector<RealEclipse>& more) {
  all.insert(all.end(), more.begin(), more.end());
  // Being stable, the sort keeps equal instants in the order of the insertion above. Neither input
  // has to be sorted beforehand.
  std::stable_sort(all.begin(), all.end(), [](const RealEclipse& a, const RealEclipse& b) {
    return a.greatest < b.greatest;
  });
  return all;
}

}  // namespace ulm
