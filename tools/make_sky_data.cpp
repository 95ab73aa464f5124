// Writes the data of the page's sky beside its module:
//
//   make_sky_data CANON_DIR ZONE_TABLE OUT_DIR
//
// gives OUT_DIR/solar.csv and OUT_DIR/lunar.csv, the canons (checked
// against their published sums first) with only the columns the program
// reads and the first letter of each type, which is all of a type it reads:
// the page fetches less than half of the whole tables. And OUT_DIR/places.json,
// the principal city of every zone of the time zone database's zone1970.tab
// with its coordinates, for the page's list of places.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "eclipse_list/canon.h"
#include "sky/zone_table.h"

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

std::vector<std::string_view> split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  for (size_t at = text.find(separator); at != std::string_view::npos;
       at = text.find(separator)) {
    parts.push_back(text.substr(0, at));
    text.remove_prefix(at + 1);
  }
  parts.push_back(text);
  return parts;
}

// The canon's text with the columns the program reads, in their order.
std::string trimmed_canon(std::string_view text) {
  std::vector<std::string_view> lines = split(text, '\n');
  if (!lines.empty() && lines.back().empty()) lines.pop_back();
  const std::vector<std::string_view> header = split(lines.front(), ',');
  std::vector<size_t> columns;
  for (std::string_view name : ulm::kCanonColumns) {
    for (size_t c = 0; c < header.size(); ++c) {
      if (header[c] == name) columns.push_back(c);
    }
  }
  std::string out;
  for (size_t n = 0; n < lines.size(); ++n) {
    const std::vector<std::string_view> fields = split(lines[n], ',');
    for (size_t i = 0; i < columns.size(); ++i) {
      std::string_view field = fields.at(columns[i]);
      if (n > 0 && i + 1 == columns.size()) field = field.substr(0, 1);
      if (i > 0) out += ',';
      out += field;
    }
    out += '\n';
  }
  return out;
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
  for (const char* name : {"solar.csv", "lunar.csv"}) {
    if (!write_file(out / name, trimmed_canon(read_file(canon_dir / name)))) {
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
  return 0;
}
