#include "front/eclipses/sky_cli.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>
#include <regex>
#include <sstream>
#include <variant>

#include "eclipse_list/canon.h"
#include "eclipse_list/civil_time.h"
#include "front/eclipses/cli_options.h"
#include "front/eclipses/eclipses_cli.h"
#include "portable/file_write.h"
#include "portable/portable.h"
#include "portable/read_file.h"
#include "sky/eclipse_map.h"
#include "sky/map_svg.h"
#include "sky/moment_sky.h"
#include "sky/place.h"
#include "sky/sky_answer.h"
#include "sky/sky_rows.h"
#include "sky/zone_clock_tzdata.h"

namespace ulm {

namespace {

// Ulm's town hall keeps Germany's legal time.

// The eclipse list's options, which neither --sky nor --at takes.
constexpr ForeignOption kListOptions[] = {
    {"--origin", "to the eclipse list, without --sky or --at"},
    {"--compare", "to the eclipse list, without --sky or --at"},
};

// Which of the two takes an option that only one of them takes, and
// whether the eclipse list takes it too.
struct OptionMode {
  std::string_view name;
  bool sky, at, list;
};
constexpr OptionMode kModes[] = {
    {"--from", true, false, true},     {"--to", true, false, true},
    {"--seen", true, false, false},    {"--csv", true, false, true},
    {"--zone", false, true, false},    {"--json", false, true, false},
    {"--geojson", false, true, false}, {"--map", false, true, false},
};

struct SkyOptions {
  bool sky = false;
  std::optional<int> from;
  std::optional<int> to;
  std::optional<int64_t> at;  // whole seconds from the clock epoch
  Place place = kUlmTownHall;
  std::string place_name = "Ulm";
  std::string zone{kUlmZone};  // "" for UT alone
  bool json = false;
  bool seen_only = false;
  bool csv = false;
  bool geojson = false;
  std::optional<std::string> map_file;  // --map: the SVG map's file
  std::string data_dir;
};

// A refusal: a one-line message and the exit status (2 wrong arguments, 1
// the time zone database unreadable).
struct Refusal {
  std::string message;
  int status = 2;
};

// Whether the decimal number `text` (as from_chars reads it: a sign, digits
// with a point, an exponent) has its first significant digit below the
// units' place: of a number beyond a double's range, whether it is too
// small rather than too large. A number without a significant digit is 0,
// never out of range.
bool below_units(std::string_view text) {
  const auto digit = [](char c) { return c >= '0' && c <= '9'; };
  size_t i = text.starts_with('-') ? 1 : 0;
  // The place of the first significant digit: 0 for the units, -1 for
  // tenths; whole digits before it raise it.
  int64_t place = -1;
  bool significant = false;
  for (; i < text.size() && digit(text[i]); ++i) {
    if (text[i] != '0') significant = true;
    if (significant) ++place;
  }
  if (i < text.size() && text[i] == '.') {
    for (++i; i < text.size() && digit(text[i]); ++i) {
      if (significant) continue;
      if (text[i] != '0') significant = true;
      if (!significant) --place;
    }
  }
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    const bool negative = i < text.size() && text[i] == '-';
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
    int64_t exponent = 0;  // bounded: far beyond any double's, never overflowing
    for (; i < text.size() && digit(text[i]); ++i) {
      exponent = std::min<int64_t>(exponent * 10 + (text[i] - '0'), int64_t{1} << 40);
    }
    place += negative ? -exponent : exponent;
  }
  return place < 0;
}

// A finite number within [low, high]; the standard from_chars also reads
// "nan" and "inf", which no place has. (The portable from_chars: the page's
// library lacks the standard one for doubles.)
// A number too small for a double ("1e-400") is the zero it rounds to; a
// zero is written without a sign, as the place it names has none.
bool parse_within(std::string_view text, double low, double high, double& value) {
  if (text.starts_with('+')) text.remove_prefix(1);
  const auto [end, error] = ulm::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || end != text.data() + text.size()) return false;
  if (error == std::errc::result_out_of_range && below_units(text)) {
    value = 0;
  } else if (error != std::errc()) {
    return false;
  }
  value += 0.0;  // -0 + 0 is +0
  return std::isfinite(value) && value >= low && value <= high;
}

// "LAT,LON" or "LAT,LON,HEIGHT_M": degrees north and east, metres; a
// refusal names the part that is wrong.
std::variant<Place, Refusal> parse_coordinates(const std::string& text) {
  std::vector<std::string_view> parts;
  std::string_view rest = text;
  for (size_t at = rest.find(','); at != std::string_view::npos; at = rest.find(',')) {
    parts.push_back(rest.substr(0, at));
    rest.remove_prefix(at + 1);
  }
  parts.push_back(rest);
  if (parts.size() < 2 || parts.size() > 3) {
    return Refusal{"cannot read the place '" + text +
                   "' (LAT,LON[,HEIGHT_M] or a time zone such as Europe/Madrid)"};
  }
  const auto wrong = [](const char* what, const char* unit, double low, double high,
                        const char* after, std::string_view part) {
    return Refusal{std::string("the place's ") + what + " must be a number " + unit + "from " +
                   std::to_string(std::lround(low)) + " to " + std::to_string(std::lround(high)) +
                   after + ", not '" + std::string(part) + "'"};
  };
  Place place;
  if (!parse_within(parts[0], -kMaxLatitudeDeg, kMaxLatitudeDeg, place.latitude_deg)) {
    return wrong("latitude", "", -kMaxLatitudeDeg, kMaxLatitudeDeg, " (degrees north)", parts[0]);
  }
  if (!parse_within(parts[1], -kMaxLongitudeDeg, kMaxLongitudeDeg, place.longitude_deg)) {
    return wrong("longitude", "", -kMaxLongitudeDeg, kMaxLongitudeDeg, " (degrees east)", parts[1]);
  }
  if (parts.size() == 3 &&
      !parse_within(parts[2], kLowestHeightM, kHighestHeightM, place.height_m)) {
    return wrong("height", "of metres ", kLowestHeightM, kHighestHeightM, "", parts[2]);
  }
  return place;
}

// "YYYY-MM-DDTHH:MMZ" (UT, proleptic Gregorian, astronomical year) in whole
// seconds from the clock epoch.
std::optional<int64_t> parse_instant(const std::string& text) {
  static const std::regex shape(R"((-?\d{4})-(\d{2})-(\d{2})T(\d{2}):(\d{2})Z)");
  std::smatch m;
  if (!std::regex_match(text, m, shape)) return std::nullopt;
  const int year = std::stoi(m[1].str()), month = std::stoi(m[2].str()),
            day = std::stoi(m[3].str()), hour = std::stoi(m[4].str()),
            minute = std::stoi(m[5].str());
  if (month < 1 || month > 12 || day < 1 || hour > 23 || minute > 59) return std::nullopt;
  const CivilDate date{year, month, day};
  // A day past the month's end comes back as another date.
  const CivilDate back = gregorian_date(julian_day_number(date, false));
  if (back.day != day || back.month != month) return std::nullopt;
  return seconds_of_date(date) + (hour * 60 + minute) * 60;
}

// A zone named by --zone or --place that the database does not know: the
// name's fault (status 2) where the database has its zones, the database's
// (status 1) where it has none of them (its folder empty or unreadable:
// Etc/UTC, in every tzdata, missing) or lacks one its own table names.
// Never UT alone in silence, as for Ulm's zone when nothing was asked.
Refusal unknown_zone(const std::string& zone, const ZoneClock& clock, const std::string& folder,
                     bool in_table) {
  if (!clock.known("Etc/UTC")) {
    return Refusal{"the time zone database in " + folder + " cannot be read (Debian's tzdata), " +
                       "so the time zone '" + zone + "' is not known",
                   1};
  }
  if (in_table) {
    return Refusal{"the time zone database has no file " + folder + "/" + zone +
                       ", though its zone1970.tab names the zone",
                   1};
  }
  return Refusal{"unknown time zone '" + zone + "' (a name such as Europe/Madrid, as in " + folder +
                 ")"};
}

// A place given by its time zone's name: the zone's principal city.
std::optional<Refusal> place_of_zone(const std::string& zone, const ZoneClock& clock,
                                     const std::string& folder, SkyOptions& o) {
  const auto table = read_zone_table(folder);
  if (const auto* error = std::get_if<std::string>(&table)) return Refusal{*error, 1};
  const ZoneCity* city = find_zone_city(std::get<std::vector<ZoneCity>>(table), zone);
  if (!city) {
    return Refusal{"no city for the time zone '" + zone + "' in " + folder + "/zone1970.tab"};
  }
  if (!clock.known(city->zone)) return unknown_zone(city->zone, clock, folder, true);
  o.place = {city->latitude_deg, city->longitude_deg, 0};
  o.place_name = city->city;
  o.zone = city->zone;
  return std::nullopt;
}

std::optional<Refusal> take_place(const std::string& text, const ZoneClock& clock,
                                  const std::string& folder, SkyOptions& o) {
  // A zone's name begins with a letter and has no comma; coordinates have
  // commas (and "nan,9" begins with a letter).
  if (!text.empty() && std::isalpha(static_cast<unsigned char>(text[0])) &&
      text.find(',') == std::string::npos) {
    return place_of_zone(text, clock, folder, o);
  }
  auto place = parse_coordinates(text);
  if (auto* refusal = std::get_if<Refusal>(&place)) return *refusal;
  o.place = std::get<Place>(place);
  char name[96];
  std::snprintf(name, sizeof name, "%.4f,%.4f", o.place.latitude_deg, o.place.longitude_deg);
  o.place_name = name;
  o.zone.clear();  // coordinates alone: UT alone
  return std::nullopt;
}

std::variant<SkyOptions, Refusal> parse_sky_options(const std::vector<std::string>& args,
                                                    const std::string& default_data_dir,
                                                    const ZoneClock& clock,
                                                    const std::string& zoneinfo) {
  SkyOptions o;
  o.data_dir = default_data_dir;
  std::optional<std::string> place, zone;
  const std::vector<OptionRule> rules = {flag_option("--sky", o.sky),
                                         year_option("--from", o.from),
                                         year_option("--to", o.to),
                                         {"--at", true,
                                          [&o](const std::string& text) -> Refused {
                                            o.at = parse_instant(text);
                                            if (!o.at)
                                              return "cannot read the moment '" + text +
                                                     "' (YYYY-MM-DDTHH:MMZ)";
                                            return std::nullopt;
                                          }},
                                         text_option("--place", place),
                                         text_option("--zone", zone),
                                         text_option("--data", o.data_dir),
                                         flag_option("--json", o.json),
                                         flag_option("--seen", o.seen_only),
                                         flag_option("--csv", o.csv),
                                         flag_option("--geojson", o.geojson),
                                         text_option("--map", o.map_file)};
  if (Refused refused = read_options(args, rules, " with --sky or --at", kListOptions)) {
    return Refusal{*refused};
  }
  if (o.sky == o.at.has_value()) return Refusal{"--sky and --at go one at a time"};
  // The first option given that the other of the two takes.
  for (const std::string_view option : options_given(args, rules)) {
    const auto belongs = [&](const OptionMode& m) { return m.name == option; };
    const OptionMode* mode = std::find_if(std::begin(kModes), std::end(kModes), belongs);
    if (mode == std::end(kModes)) continue;
    if (o.at && !mode->at) {
      return Refusal{std::string(option) + " does not apply with --at, only with --sky" +
                     (mode->list ? " or the eclipse list" : "")};
    }
    if (o.sky && !mode->sky) {
      return Refusal{std::string(option) + " does not apply with --sky, only with --at"};
    }
  }
  if (o.json && o.geojson) return Refusal{"--json and --geojson go one at a time"};
  if (o.map_file && o.map_file->empty()) return Refusal{"--map needs the name of a file"};
  if (place) {
    if (auto refusal = take_place(*place, clock, zoneinfo, o)) return *refusal;
  }
  if (zone) {
    if (!clock.known(*zone)) return unknown_zone(*zone, clock, zoneinfo, false);
    o.zone = *zone;
  }
  if (o.at) return o;
  if (!o.from || !o.to) return Refusal{"--sky needs --from and --to"};
  if (Refused years =
          refuse_years(*o.from, *o.to, kCanonFirstYear, kCanonLastYear, " with --sky")) {
    return Refusal{*years};
  }
  return o;
}

int run_sky(const SkyOptions& o, const ZoneClock& clock, std::ostream& out, std::ostream& err) {
  auto canons = load_canons(o.data_dir);
  if (auto* error = std::get_if<std::string>(&canons)) {
    err << kEclipsesProgram << ": " << *error << '\n';
    return 1;
  }
  const std::vector<RealEclipse>& all = std::get<std::vector<RealEclipse>>(canons);
  if (o.at) {
    const LegalTime legal(o.zone, clock);
    std::optional<EclipseMap> map;
    if (o.geojson || o.map_file) map = eclipse_map(*o.at, all);
    // The map's file first: when it cannot be written, nothing else is
    // said but why.
    if (o.map_file) {
      const std::string land_path = o.data_dir + "/" + kLandFile;
      // Bounded as the canon's files are (it is a twentieth of one).
      std::string text;
      const std::optional<Land> land =
          read_bounded_file(land_path, land_path, kMaxCanonFileBytes, text) ? std::nullopt
                                                                            : parse_land(text);
      if (!land) {
        err << kEclipsesProgram << ": cannot read the world's land from " << land_path << '\n';
        return 1;
      }
      if (auto error = write_whole_file(*o.map_file, eclipse_svg(*map, *land, o.place))) {
        err << kEclipsesProgram << ": " << *error << '\n';
        return 2;
      }
    }
    if (o.geojson) {
      out << eclipse_geojson(*map) << '\n';
    } else if (o.json) {
      out << sky_answer_json({*o.at, o.place, o.zone}, all, legal) << '\n';
    } else {
      out << moment_sky_text(moment_sky(*o.at, all, o.place), o.place_name, legal);
    }
    return 0;
  }
  const double from = moment_of_date({*o.from, 1, 1});
  const double to = moment_of_date({int64_t{*o.to} + 1, 1, 1});
  std::vector<RealEclipse> span;
  std::copy_if(all.begin(), all.end(), std::back_inserter(span),
               [&](const RealEclipse& e) { return e.greatest >= from && e.greatest < to; });
  std::vector<SkyRow> rows = sky_rows(span, o.place);
  if (o.seen_only) {
    std::erase_if(rows, [](const SkyRow& r) { return r.seen == Seen::None; });
  }
  out << (o.csv ? sky_csv(rows) : sky_table(rows));
  return 0;
}

}  // namespace

int run_eclipses_program(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                         const std::string& default_data_dir, const std::string& zoneinfo) {
  const auto has = [&](const char* option) {
    return std::find(args.begin(), args.end(), option) != args.end();
  };
  if (has("--help") || has("-h") || !(has("--sky") || has("--at"))) {
    return run_eclipses_cli(args, out, err, default_data_dir);
  }
  const TzdataZoneClock clock(zoneinfo);
  auto parsed = parse_sky_options(args, default_data_dir, clock, zoneinfo);
  if (auto* refusal = std::get_if<Refusal>(&parsed)) {
    if (refusal->status == 2) {
      report_refusal(err, refusal->message);
    } else {
      err << kEclipsesProgram << ": " << refusal->message << '\n';
    }
    return refusal->status;
  }
  return run_sky(std::get<SkyOptions>(parsed), clock, out, err);
}

}  // namespace ulm
