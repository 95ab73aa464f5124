// Writes the data of the page's sky beside its module:
//
//   make_sky_data CANON_DIR ZONE_TABLE OUT_DIR
//
// gives OUT_DIR/solar.txt and OUT_DIR/lunar.txt, the canons (checked
// against their published sums first) in their compact text, and
// OUT_DIR/places.json,
// the principal city of every zone of the time zone database's zone1970.tab
// with its coordinates, for the page's list of places, and OUT_DIR/zones.txt,
// where the legal time of every zone of the database (the folder of
// ZONE_TABLE) begins, read from the zones' own files, for the page's own
// database (the browser's Intl), which lists no changes.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <variant>
#include <vector>

#include "eclipse_list/canon.h"
#include "eclipse_list/canon_compact.h"
#include "sky/zone_clock_tzdata.h"
#include "sky/zone_table.h"
#include "sky/zone_time.h"

namespace {

std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

bool write_file(const std::filesystem::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
  return static_cast<bool>(out.flush());
}

// The compact text of one canon table, empty if it cannot be written.
std::string compact_canon_file(const std::filesystem::path& path, ulm::Family family) {
  const auto rows = ulm::parse_canon_rows(read_file(path), family);
  if (!std::holds_alternative<std::vector<ulm::CanonRow>>(rows)) return "";
  return ulm::compact_canon(std::get<std::vector<ulm::CanonRow>>(rows), family);
}

// The beginnings of every zone the machine's clock knows in the folder.
std::map<std::string, ulm::ZoneHistory> zone_beginnings(const std::filesystem::path& folder) {
  std::map<std::string, ulm::ZoneHistory> beginnings;
  const ulm::TzdataZoneClock clock(folder.string());
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    // The name as listed: a link's own, not its target's.
    const std::string zone = entry.path().lexically_relative(folder).generic_string();
    if (entry.is_directory() || !clock.known(zone)) continue;
    if (const auto history = clock.history(zone)) {
      beginnings[zone] = ulm::legal_beginning(*history);
    }
  }
  return beginnings;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: make_sky_data CANON_DIR ZONE_TABLE OUT_DIR\n");
    return 2;
  }
  const std::filesystem::path canon_dir = argv[1], zone_table = argv[2], out = argv[3];
  const auto canons = ulm::load_canons(canon_dir.string());
  if (const auto* error = std::get_if<std::string>(&canons)) {
    std::fprintf(stderr, "make_sky_data: %s\n", error->c_str());
    return 1;
  }
  std::filesystem::create_directories(out);
  for (const auto& [table, family, name] :
       {std::tuple{"solar.csv", ulm::Family::Solar, "solar.txt"},
        std::tuple{"lunar.csv", ulm::Family::Lunar, "lunar.txt"}}) {
    const std::string compact = compact_canon_file(canon_dir / table, family);
    if (compact.empty() || !write_file(out / name, compact)) {
      std::fprintf(stderr, "make_sky_data: cannot write %s\n", (out / name).c_str());
      return 1;
    }
  }
  const auto zones = ulm::parse_zone_table(read_file(zone_table));
  if (const auto* error = std::get_if<std::string>(&zones)) {
    std::fprintf(stderr, "make_sky_data: %s: %s\n", zone_table.c_str(), error->c_str());
    return 1;
  }
  const auto& cities = std::get<std::vector<ulm::ZoneCity>>(zones);
  if (cities.empty() || !write_file(out / "places.json", ulm::zone_cities_json(cities))) {
    std::fprintf(stderr, "make_sky_data: no places from %s\n", zone_table.c_str());
    return 1;
  }
  const auto beginnings = zone_beginnings(zone_table.parent_path());
  if (beginnings.size() < cities.size() ||
      !write_file(out / "zones.txt", ulm::zone_beginnings_text(beginnings))) {
    std::fprintf(stderr, "make_sky_data: cannot write the zones' beginnings from %s\n",
                 zone_table.parent_path().c_str());
    return 1;
  }
  return 0;
}
