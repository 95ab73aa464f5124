/*
 * Turns the text of the zone table into a list of cities, finds a city by its zone and writes the
 * list as JSON. Parsing cuts the text into lines and each row into tab-separated fields, all of
 * them views into the caller's text, and copies strings only when a finished row is stored. The
 * first malformed row ends the parse with a message, so a caller gets the whole table or none of
 * it.
 */
#include "sky/zone_table.h"

#include <algorithm>
#include <optional>

#include "sky/json.h"
#include "sky/zone_clock.h"

namespace ulm {

namespace {

// n separators give n + 1 parts, empty ones included: "a\t\tb" gives three, and an empty text
// gives one empty part. The parts are valid only as long as the text behind them.
std::vector<std::string_view> split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  for (size_t at = text.find(separator); at != std::string_view::npos; at = text.find(separator)) {
    parts.push_back(text.substr(0, at));
    text.remove_prefix(at + 1);
  }
  parts.push_back(text);
  return parts;
}

// One coordinate, "+DDMM" or "+DDMMSS" (`degree_digits` 2, latitude) or
// "+DDDMM" / "+DDDMMSS" (3, longitude), in degrees.
std::optional<double> coordinate(std::string_view text, int degree_digits, double limit) {
  if (text.empty()) return std::nullopt;
  const size_t digits = text.size() - 1;
  // The sign is required, and the length alone tells whether seconds follow: with 2 degree digits,
  // 4 digits are DDMM and 6 are DDMMSS.
  if ((text[0] != '+' && text[0] != '-') ||
      (digits != static_cast<size_t>(degree_digits) + 2 &&
       digits != static_cast<size_t>(degree_digits) + 4) ||
      !std::all_of(text.begin() + 1, text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return std::nullopt;
  }
  const auto number = [&](size_t from, size_t count) {
    int value = 0;
    for (size_t i = from; i < from + count; ++i) value = value * 10 + (text[i] - '0');
    return value;
  };
  const int degrees = number(1, degree_digits);
  const int minutes = number(1 + degree_digits, 2);
  const int seconds =
      digits > static_cast<size_t>(degree_digits) + 2 ? number(3 + degree_digits, 2) : 0;
  const double value = degrees + minutes / 60.0 + seconds / 3600.0;
  // The limit applies to the magnitude, before the sign: for latitude +9000 passes and +9001 does
  // not.
  if (minutes > 59 || seconds > 59 || value > limit) return std::nullopt;
  return text[0] == '-' ? -value : value;
}

std::string city_of(std::string_view zone) {
  std::string city(zone.substr(zone.rfind('/') + 1));
  std::replace(city.begin(), city.end(), '_', ' ');
  return city;
}

// Four decimals at most, without trailing zeros: 40.4, -3.6833, 0.
std::string short_degrees(double value) {
  std::string text = json_fixed(value, 4);
  // The decimal point stops the trimming, so 100.0000 becomes "100." and then "100", not "1".
  text.erase(text.find_last_not_of('0') + 1);
  if (text.back() == '.') text.pop_back();
  return text == "-0" ? "0" : text;
}

}  // namespace

std::variant<std::vector<ZoneCity>, std::string> parse_zone_table(std::string_view text) {
  std::vector<ZoneCity> cities;
  int line_number = 0;
  for (std::string_view line : split(text, '\n')) {
    // Counted before any line is skipped, so messages give the file's own line numbers.
    ++line_number;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line[0] == '#') continue;
    const std::vector<std::string_view> fields = split(line, '\t');
    const auto bad = [&](const char* what) {
      return "zone1970.tab line " + std::to_string(line_number) + ": " + what;
    };
    if (fields.size() < 3 || fields.size() > 4) return bad("not 3 or 4 tab-separated fields");
    const std::string_view where = fields[1];
    // The search starts at 1 to pass over the latitude's own sign: "+4024-00341" is cut at 5.
    const size_t split_at = where.find_first_of("+-", 1);
    if (split_at == std::string_view::npos) return bad("no latitude and longitude");
    const std::optional<double> latitude = coordinate(where.substr(0, split_at), 2, 90);
    const std::optional<double> longitude = coordinate(where.substr(split_at), 3, 180);
    if (!latitude || !longitude) return bad("coordinates not of the form +-DDMM[SS]+-DDDMM[SS]");
    if (!zone_name_well_formed(fields[2])) return bad("not a zone name");
    cities.push_back({std::string(fields[2]), city_of(fields[2]), *latitude, *longitude});
  }
  return cities;
}

// The result points into `cities`, so it is valid only while that vector lives unchanged.
const ZoneCity* find_zone_city(const std::vector<ZoneCity>& cities, std::string_view zone) {
  const auto city =
      std::find_if(cities.begin(), cities.end(), [&](const ZoneCity& c) { return c.zone == zone; });
  return city == cities.end() ? nullptr : &*city;
}

std::string zone_cities_json(const std::vector<ZoneCity>& cities) {
  std::string json = "[";
  for (const ZoneCity& c : cities) {
    if (json.size() > 1) json += ',';
    json += "{\"zone\":" + json_string(c.zone) + ",\"city\":" + json_string(c.city) +
            ",\"latitude\":" + short_degrees(c.latitude_deg) +
            ",\"longitude\":" + short_degrees(c.longitude_deg) + '}';
  }
  return json + ']';
}

}  // namespace ulm
