/*
 * Runs the eclipse list's command line: it parses the options, turns the years into a half-open
 * span of moments, finds the clock's windows in it and prints them as a table or CSV. With
 * --compare it also loads the canons and writes the joined comparison as CSV instead. Problems
 * travel back as strings in a variant, and run_eclipses_cli alone turns them into error output and
 * exit codes: 0 for success, 1 for canons that cannot be loaded, 2 for wrong arguments.
 */
#include "front/eclipses/eclipses_cli.h"

#include <cstdio>
#include <optional>
#include <variant>

#include "eclipse_list/canon.h"
#include "eclipse_list/civil_time.h"
#include "eclipse_list/clock_windows.h"
#include "eclipse_list/compare.h"
#include "front/eclipses/cli_options.h"
#include "sky/place.h"

namespace ulm {

namespace {

// The years a span may cover: four-digit years, as the times are written.
constexpr int kFirstYear = -9999;
// The span's end is 1 January of the year after --to, so moments up to the start of year 10000 are
// still computed.
constexpr int kLastYear = 9999;

// The help words the place's limits and Ulm's zone in its fixed lines.
static_assert(kMaxLatitudeDeg == 90 && kMaxLongitudeDeg == 180 && kLowestHeightM == -500 &&
                  kHighestHeightM == 9000 && kUlmZone == "Europe/Berlin",
              "the help's PLACE names the place's limits and Ulm's zone");

// One literal printed unchanged, so a limit, an option or a zone changed elsewhere must be
// reworded here by hand; the assertion above guards just the place's limits and Ulm's zone.
constexpr const char* kUsage =
    "usage: ulmclock-eclipses --from YEAR --to YEAR [--origin \"MM-DD-YYYY HH:MM\"] [--csv]\n"
    "                         [--compare] [--data DIR]\n"
    "       ulmclock-eclipses --sky --from YEAR --to YEAR [--place PLACE] [--seen] [--csv]\n"
    "                         [--data DIR]\n"
    "       ulmclock-eclipses --at YYYY-MM-DDTHH:MMZ [--place PLACE] [--zone AREA/CITY]\n"
    "                         [--json | --geojson] [--map FILE.svg] [--data DIR]\n"
    "       ulmclock-eclipses --help | --version\n"
    "Lists the clock's eclipse windows from 1 January of the first year to the end of\n"
    "the last (UT, proleptic Gregorian, astronomical years); --compare joins them with\n"
    "the real eclipses of the canons (years -1999 to 3000).\n"
    "--sky lists the real eclipses of the span as seen from a place, --seen only those\n"
    "seen there: the Sun's (the Moon's) centre above the horizon, with 34' of\n"
    "refraction, at some instant of the eclipse. The altitudes listed are geometric:\n"
    "an eclipse seen low may show them all below 0, at greatest and at the contacts.\n"
    "--at tells the real sky around one moment (UT) the clock shows, --json as one\n"
    "line of JSON, --geojson as the nearest real eclipse's map in GeoJSON (RFC 7946);\n"
    "--map FILE.svg draws that map as an SVG picture with the place marked.\n"
    "--sky and --at give the place's contacts (solar C1 to C4, lunar P1, U1 to U4, P4)\n"
    "with the Sun's or the Moon's altitude, and the duration of totality.\n"
    "--at also sets the clock's three hands beside the real Sun's, Moon's and nodes'\n"
    "(their Greenwich hour angles): the equation of time, and the hours by which the\n"
    "real new or full moon comes later or earlier than the clock's.\n"
    "PLACE is LAT,LON[,HEIGHT_M]: degrees north (-90 to 90) and east (-180 to 180) and\n"
    "metres (-500 to 9000, default 0); or a time zone's name such as Europe/Madrid: its\n"
    "principal city, at height 0. Without --place: Ulm's town hall.\n"
    "--at gives times in UT and in the legal time of a zone of the time zone database:\n"
    "--zone's, else the place's (Europe/Berlin for Ulm); coordinates alone: UT alone.\n";

// The real sky's options, which the list does not take.
constexpr ForeignOption kSkyOptions[] = {
    {"--place", "with --sky or --at"}, {"--seen", "with --sky"},   {"--zone", "with --at"},
    {"--json", "with --at"},           {"--geojson", "with --at"}, {"--map", "with --at"},
};

struct Options {
  // Optional because 0 is a valid astronomical year and could not stand for a year that was not
  // given.
  std::optional<int> from;
  std::optional<int> to;
  // The point from which the search steps are counted both ways; another origin shifts the grid
  // and may change which steps show an eclipse.
  double origin = 0;  // the clock epoch
  bool csv = false;
  bool compare = false;
  std::string data_dir;
};

// Yields either complete options or the message of the first refusal. The rules refer to the local
// `o`, which is sound because they last no longer than the read_options call.
std::variant<Options, std::string> parse_options(const std::vector<std::string>& args,
                                                 const std::string& default_data_dir) {
  Options o;
  o.data_dir = default_data_dir;
  const Refused refused =
      read_options(args,
                   {year_option("--from", o.from),
                    year_option("--to", o.to),
                    {"--origin", true,
                     [&o](const std::string& text) -> Refused {
                       // Parsed while the arguments are read, so a bad origin is reported ahead of
                       // a missing year or a span out of range.
                       const std::optional<double> origin = parse_origin(text);
                       if (!origin)
                         return "cannot read the origin '" + text + "' (MM-DD-YYYY HH:MM)";
                       o.origin = *origin;
                       return std::nullopt;
                     }},
                    text_option("--data", o.data_dir),
                    flag_option("--csv", o.csv),
                    flag_option("--compare", o.compare)},
                   "", kSkyOptions);
  if (refused) return *refused;
  if (!o.from || !o.to) return std::string("--from and --to are both needed");
  // Chosen after all arguments are read, since --compare may follow the years: the canons cover a
  // narrower range, so --to 3001 is accepted without it and refused with it.
  const int first = o.compare ? kCanonFirstYear : kFirstYear;
  const int last = o.compare ? kCanonLastYear : kLastYear;
  if (Refused years =
          refuse_years(*o.from, *o.to, first, last, o.compare ? " with --compare" : "")) {
    return *years;
  }
  return o;
}

// Each window must hold at least one kind, because the CSV takes the first; clock_windows builds a
// window from one step or more.
void print_windows(const std::vector<ClockWindow>& windows, bool csv, std::ostream& out) {
  if (csv) {
    out << "start_ut,end_ut,steps,kind,kinds\n";
    for (const ClockWindow& w : windows) {
      // The kind column is that of the first step, not the deepest of the run, and kinds then
      // lists them all.
      out << moment_text(w.start) << ',' << moment_text(w.end) << ',' << w.kinds.size() << ','
          << kind_name(w.kinds.front()) << ',' << kinds_text(w) << '\n';
    }
    return;
  }
  char line[96];
  std::snprintf(line, sizeof line, "%-17s  %-17s  %5s  %s\n", "start (UT)", "end (UT)", "steps",
                "kinds");
  out << line;
  for (const ClockWindow& w : windows) {
    // A time takes 16 characters, or 17 with the minus of a negative year, hence the column width.
    // The kinds are streamed outside the fixed buffer because their text grows with the number of
    // steps.
    std::snprintf(line, sizeof line, "%-17s  %-17s  %5zu  ", moment_text(w.start).c_str(),
                  moment_text(w.end).c_str(), w.kinds.size());
    out << line << kinds_text(w) << '\n';
  }
  out << windows.size() << " windows\n";
}

}  // namespace

int run_eclipses_cli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                     const std::string& default_data_dir) {
  // Looked for ahead of parsing, so help is shown even beside arguments that would be refused.
  for (const std::string& a : args) {
    if (a == "--help" || a == "-h") {
      out << kUsage;
      return 0;
    }
  }
  auto parsed = parse_options(args, default_data_dir);
  if (auto* refusal = std::get_if<std::string>(&parsed)) {
    report_refusal(err, *refusal);
    return 2;
  }
  const Options& o = std::get<Options>(parsed);
  const double from = moment_of_date({*o.from, 1, 1});
  // The first moment after the last year, left out of the span: --from 2015 --to 2015 runs from 1
  // January 2015 up to, but not including, 1 January 2016, 365 days.
  const double to = moment_of_date({int64_t{*o.to} + 1, 1, 1});

  // The plain list needs no canons, so it works without the data folder and returns before any is
  // read.
  if (!o.compare) {
    print_windows(clock_windows(o.origin, from, to), o.csv, out);
    return 0;
  }
  // Loaded before the windows are searched, so unusable data ends the run without that work.
  auto canons = load_canons(o.data_dir);
  if (auto* error = std::get_if<std::string>(&canons)) {
    err << kEclipsesProgram << ": " << *error << '\n';
    return 1;
  }
  // Windows a little beyond the span may still catch a real eclipse in it.
  std::vector<ClockWindow> windows = clock_windows(o.origin, from - kCaughtDays, to + kCaughtDays);
  // The span itself goes in unwidened: the extra windows at the edges may catch an eclipse but are
  // not listed as false alarms of their own. Output is CSV here with or without --csv.
  out << comparison_csv(
      compare_with_canon(std::get<std::vector<RealEclipse>>(canons), windows, from, to));
  return 0;
}

}  // namespace ulm
