// The time zone database's table of zones and their principal cities
// (zone1970.tab): the cities a place can be chosen from, each with its
// zone for the legal time.
#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace ulm {

struct ZoneCity {
  std::string zone;          // "America/Argentina/Buenos_Aires"
  std::string city;          // the zone name's last part, '_' as a space: "Buenos Aires"
  double latitude_deg = 0;   // north positive
  double longitude_deg = 0;  // east positive
};

// The rows of zone1970.tab in the file's order: comment lines ('#') and
// empty lines skipped; each row has the countries, the coordinates in ISO
// 6709 form (+-DDMM+-DDDMM or +-DDMMSS+-DDDMMSS) and the zone name, tab
// separated, and maybe a comment. On a malformed row, a message naming its
// line.
std::variant<std::vector<ZoneCity>, std::string> parse_zone_table(std::string_view text);

// The city of a zone, or nullptr.
const ZoneCity* find_zone_city(const std::vector<ZoneCity>& cities, std::string_view zone);

// The cities as one JSON array, for the page:
// [{"zone":"Europe/Madrid","city":"Madrid","latitude":40.4,"longitude":-3.6833},...]
// (degrees to four decimals, trailing zeros dropped).
std::string zone_cities_json(const std::vector<ZoneCity>& cities);

}  // namespace ulm
