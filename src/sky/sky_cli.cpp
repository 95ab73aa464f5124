/*
 * Answers questions about the real sky at one place: the eclipses of a span of years (--sky) or
 * the sky at one moment (--at). run_eclipses_program hands calls with neither option, or with a
 * request for help, to run_eclipses_cli. The rest go through parse_sky_options, and the checked
 * options then drive run_sky, which loads the canons and writes the text. On that path the exit
 * status is 2 for a usage error, 1 when the canons do not load and 0 on success.
 */
#include "sky/sky_cli.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <regex>
#include <variant>

#include "eclipse_list/canon.h"
#include "eclipse_list/civil_time.h"
#include "eclipse_list/eclipses_cli.h"
#include "sky/moment_sky.h"
#include "sky/sky_rows.h"

namespace ulm {

namespace {

constexpr const char* kName = "ulmclock-eclipses";

// As parse_sky_options returns it, exactly one of sky and at is set: with sky both from and to
// hold years of the canons, with at both are empty.
struct SkyOptions {
  bool sky = false;
  std::optional<int> from;
  std::optional<int> to;
  std::optional<double> at;
  Place place = kUlmTownHall;
  bool place_given = false;
  bool seen_only = false;
  bool csv = false;
  std::string data_dir;
};

struct UsageError {
  std::string message;
};

// The text must be used up to its end, so "12.5x" fails, and from_chars takes neither a leading
// space nor a leading +. On failure value may already be changed: "12.5x" leaves 12.5 in it.
bool parse_number(std::string_view text, double& value) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size() && !text.empty();
}

bool parse_year(const std::string& text, int& year) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), year);
  return error == std::errc() && end == text.data() + text.size() && !text.empty();
}

// "LAT,LON" or "LAT,LON,HEIGHT_M": degrees north and east, metres.
std::optional<Place> parse_place(const std::string& text) {
  // The loop cuts at each comma and the push after it adds what is left, so "48.4,10.0," gives
  // three parts, the last one empty, which parse_number refuses.
  std::vector<std::string_view> parts;
  std::string_view rest = text;
  for (size_t at = rest.find(','); at != std::string_view::npos; at = rest.find(',')) {
    parts.push_back(rest.substr(0, at));
    rest.remove_prefix(at + 1);
  }
  parts.push_back(rest);
  if (parts.size() < 2 || parts.size() > 3) return std::nullopt;
  Place place;
  if (!parse_number(parts[0], place.latitude_deg) || !parse_number(parts[1], place.longitude_deg) ||
      (parts.size() == 3 && !parse_number(parts[2], place.height_m))) {
    return std::nullopt;
  }
  if (std::abs(place.latitude_deg) > 90 || std::abs(place.longitude_deg) > 180 ||
      place.height_m < -500 || place.height_m > 10000) {
    return std::nullopt;
  }
  return place;
}

// "YYYY-MM-DDTHH:MMZ" (UT, proleptic Gregorian, astronomical year).
std::optional<double> parse_instant(const std::string& text) {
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
  // 30 February 2023 comes back as 2 March, so the day differs and the text is refused.
  if (back.day != day || back.month != month) return std::nullopt;
  // Moments count in days, so the time of day goes in as a fraction: 18:17 is 1097 minutes, and
  // 1097 / 1440 = 0.7618.
  return moment_of_date(date) + (hour * 60 + minute) / 1440.0;
}

std::variant<SkyOptions, UsageError> parse_sky_options(const std::vector<std::string>& args,
                                                       const std::string& default_data_dir) {
  SkyOptions o;
  o.data_dir = default_data_dir;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    const bool takes_value =
        a == "--from" || a == "--to" || a == "--at" || a == "--place" || a == "--data";
    // Checked before the branches below step i onto the value, so args[++i] stays in range there.
    // a refers to the option's own element and still names the option after that step.
    if (takes_value && i + 1 >= args.size()) return UsageError{a + " needs a value"};
    if (a == "--sky") {
      o.sky = true;
    } else if (a == "--from" || a == "--to") {
      int year = 0;
      if (!parse_year(args[++i], year))
        return UsageError{a + " needs a whole year, not '" + args[i] + "'"};
      (a == "--from" ? o.from : o.to) = year;
    } else if (a == "--at") {
      o.at = parse_instant(args[++i]);
      if (!o.at) return UsageError{"cannot read the moment '" + args[i] + "' (YYYY-MM-DDTHH:MMZ)"};
    } else if (a == "--place") {
      const std::optional<Place> place = parse_place(args[++i]);
      if (!place) return UsageError{"cannot read the place '" + args[i] + "' (LAT,LON[,HEIGHT_M])"};
      o.place = *place;
      o.place_given = true;
    } else if (a == "--data") {
      o.data_dir = args[++i];
    } else if (a == "--seen") {
      o.seen_only = true;
    } else if (a == "--csv") {
      o.csv = true;
    } else {
      return UsageError{"unknown argument '" + a + "' with --sky or --at"};
    }
  }
  // Equal means both or neither. Neither can get this far when the word --at is itself a value, as
  // in "--data --at", which run_eclipses_program takes for the option.
  if (o.sky == o.at.has_value()) return UsageError{"--sky and --at go one at a time"};
  if (o.at) {
    if (o.from || o.to || o.seen_only || o.csv) {
      return UsageError{"--at takes only --place and --data"};
    }
    const double first = moment_of_date({kCanonFirstYear, 1, 1});
    const double last = moment_of_date({kCanonLastYear + 1, 1, 1});
    // The end is the first instant of the year after the last, and excluded, so 3000-12-31T23:59Z
    // still passes.
    if (*o.at < first || *o.at >= last) {
      return UsageError{"the moment must lie within the years -1999 to 3000 of the canons"};
    }
    return o;
  }
  if (!o.from || !o.to) return UsageError{"--sky needs --from and --to"};
  if (*o.from > *o.to) {
    return UsageError{"--from " + std::to_string(*o.from) + " is after --to " +
                      std::to_string(*o.to)};
  }
  if (*o.from < kCanonFirstYear || *o.to > kCanonLastYear) {
    return UsageError{"years must lie within -1999 to 3000 with --sky"};
  }
  return o;
}

std::string place_name(const SkyOptions& o) {
  if (!o.place_given) return "Ulm";
  char text[96];
  std::snprintf(text, sizeof text, "%.4f,%.4f", o.place.latitude_deg, o.place.longitude_deg);
  return text;
}

int run_sky(const SkyOptions& o, std::ostream& out, std::ostream& err) {
  auto canons = load_canons(o.data_dir);
  if (auto* error = std::get_if<std::string>(&canons)) {
    err << kName << ": " << *error << '\n';
    return 1;
  }
  const std::vector<RealEclipse>& all = std::get<std::vector<RealEclipse>>(canons);
  if (o.at) {
    out << moment_sky_text(moment_sky(*o.at, all, o.place), place_name(o));
    return 0;
  }
  // Both bounds are the first instant of a year, and to is that of the year after the last one
  // asked, so --from 2024 --to 2024 covers the whole of 2024.
  const double from = moment_of_date({*o.from, 1, 1});
  const double to = moment_of_date({int64_t{*o.to} + 1, 1, 1});
  std::vector<RealEclipse> span;
  // copy_if keeps the canons' order, which sky_rows relies on: it looks up the clock's windows
  // from the first eclipse to the last.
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
                         const std::string& default_data_dir) {
  const auto has = [&](const char* option) {
    return std::find(args.begin(), args.end(), option) != args.end();
  };
  if (has("--help") || has("-h") || !(has("--sky") || has("--at"))) {
    return run_eclipses_cli(args, out, err, default_data_dir);
  }
  auto parsed = parse_sky_options(args, default_data_dir);
  if (auto* error = std::get_if<UsageError>(&parsed)) {
    err << kName << ": " << error->message << " (--help shows the usage)\n";
    return 2;
  }
  return run_sky(std::get<SkyOptions>(parsed), out, err);
}

}  // namespace ulm
