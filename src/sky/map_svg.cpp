/*
 * Draws an eclipse map as one SVG text, and reads the outlines of the land it is drawn over. The
 * picture is built from the bottom up: background, ocean, grid, land, the features in the order of
 * the style table, and the place on top. A feature's regions and lines are cut at the antimeridian
 * in degrees first and only then turned into picture units. The styles that left shapes are
 * collected on the way, and the legend below the world is written from them.
 */
#include "sky/map_svg.h"

#include <cctype>
#include <cmath>
#include <cstddef>
#include <string>

#include "eclipse_list/civil_time.h"
#include "portable/portable.h"
#include "sky/geo_cut.h"
#include "sky/json.h"
#include "sky/moment_sky.h"

namespace ulm {

namespace {

// The world's part of the picture, units: 1000 across for 360 degrees of
// longitude, 500 down for 180 of latitude; the band of words below it.
constexpr double kWidth = 1000;
constexpr double kWorldHeight = 500;
// Room for the title's baseline 20 units below the world and for two legend rows, at 44 and 64.
constexpr double kBandHeight = 75;

// The clock's palette (VGA's 16 colours) for what the map draws.
constexpr const char* kOcean = "#0000AA";
constexpr const char* kLand = "#555555";
constexpr const char* kCoast = "#AAAAAA";
constexpr const char* kGrid = "#5555FF";
constexpr const char* kWords = "#AAAAAA";
constexpr const char* kTitle = "#FFFFFF";

// How one kind of feature is drawn and named in the legend.
struct Style {
  // Compared with a feature's kind to find its style, and written as the class of its path.
  const char* kind;
  const char* label;
  const char* attributes;  // of its <path> or <circle>
  double radius;           // of its points; 0 for regions and lines
  bool filled;             // a region (filled) or a line (stroked)
};

// In the order they are drawn, the lowest first; the page's map
// (src/front/web/map-draw.js) draws them alike.
constexpr Style kStyles[] = {
    {"partial", "partial eclipse",
     R"(fill="#FFFF55" fill-opacity="0.35" stroke="#FFFF55" stroke-opacity="0.7" stroke-width="0.75")",
     0, true},
    {"moon_up", "Moon up at greatest",
     R"(fill="#FFFF55" fill-opacity="0.35" stroke="#FFFF55" stroke-opacity="0.7" stroke-width="0.75")",
     0, true},
    {"moon_up_now", "Moon up now",
     R"(fill="#FFFF55" fill-opacity="0.3" stroke="#FFFF55" stroke-width="1")", 0, true},
    {"penumbra", "penumbra now",
     R"(fill="#FFFFFF" fill-opacity="0.2" stroke="#FFFFFF" stroke-width="1")", 0, true},
    {"path", "path of the central eclipse",
     R"(fill="#FF5555" fill-opacity="0.75" stroke="#FF5555" stroke-width="1")", 0, true},
    {"umbra", "umbra now",
     R"(fill="#000000" fill-opacity="0.85" stroke="#FFFFFF" stroke-width="1")", 0, true},
    {"central_line", "central line", R"(fill="none" stroke="#FFFFFF" stroke-width="1.25")", 0,
     false},
    {"greatest", "greatest eclipse", R"(fill="#FFFFFF" stroke="#000000" stroke-width="1")", 4,
     false},
    {"sublunar", "Moon overhead at greatest", R"(fill="#FFFF55" stroke="#000000" stroke-width="1")",
     4, false},
    {"sublunar_now", "Moon overhead now", R"(fill="#FFFF55" stroke="#FFFFFF" stroke-width="1.5")",
     4, false},
    {"axis", "axis of the shadow now", R"(fill="#000000" stroke="#FFFFFF" stroke-width="1.5")", 3.5,
     false},
};
// The place: a light cyan ring with a dark halo and a dot.
constexpr Style kPlaceStyle{"place", "the place", "", 6, false};

// While the moment lies within a lunar eclipse, where the Moon is up then
// is drawn instead of where it was up at greatest.
bool drawn_instead(const EclipseMap& map, std::string_view kind) {
  const auto has = [&](std::string_view other) {
    for (const MapFeature& f : map.features) {
      if (f.kind == other) return true;
    }
    return false;
  };
  // Each of the two gives way only to its own counterpart: without a moon_up_now feature, moon_up
  // is still drawn even while the moment is within the eclipse.
  if (!map.within) return false;
  return (kind == "moon_up" && has("moon_up_now")) || (kind == "sublunar" && has("sublunar_now"));
}

// A coordinate of the picture to a tenth of a unit (0.036 degrees), the
// shortest text for it ("12", "12.5", "-0" as "0").
std::string number(double value) {
  // A small negative value rounds to -0.0, which equals 0 and is replaced, as it would print with
  // its sign. So -0.04 gives "0", 12.04 gives "12" and 12.46 gives "12.5".
  const double tenths = std::round(value * 10) / 10;
  std::string text = json_fixed(tenths == 0 ? 0.0 : tenths, 1);
  if (text.ends_with(".0")) text.resize(text.size() - 2);
  return text;
}

// Longitude -180 falls on x = 0 and 180 on x = 1000; 90 gives 270 * 1000 / 360 = 750.
double map_x(double longitude_deg) {
  return (longitude_deg + 180) * (kWidth / 360);
}
// SVG's y grows downward, so the latitude is counted from the north pole: 90 gives 0, and 30 gives
// 60 * 500 / 180 = 166.7.
double map_y(double latitude_deg) {
  return (90 - latitude_deg) * (kWorldHeight / 180);
}

std::string point_text(const GeoPoint& p) {
  return number(map_x(p.longitude_deg)) + ',' + number(map_y(p.latitude_deg));
}

// A ring or line of the plane as path data; `closed` adds the closing Z.
void append_path(std::string& d, const GeoLine& line, bool closed) {
  for (std::size_t i = 0; i < line.size(); ++i) {
    // A closed ring repeats its first point at its end; the repeat is dropped because Z draws the
    // closing edge. Without i > 0 a ring of a single point would match itself and leave a Z with
    // no M before it.
    if (closed && i + 1 == line.size() && i > 0 && line[i].latitude_deg == line[0].latitude_deg &&
        line[i].longitude_deg == line[0].longitude_deg) {
      break;
    }
    // Each ring or piece starts with its own M and uses absolute coordinates, so several can be
    // appended to the same path data.
    d += i == 0 ? 'M' : 'L';
    d += point_text(line[i]);
  }
  if (closed && !line.empty()) d += 'Z';
}

// Text as XML character data or an attribute's value.
std::string escaped(std::string_view text) {
  // The source is read once, character by character, so the ampersands written here are not
  // escaped again. The bytes of a UTF-8 character such as the degree sign match no case and pass
  // through.
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&apos;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// The attributes go in unescaped, so they must already be well-formed XML, as those in the style
// table are.
std::string circle_at(double x, double y, double radius, std::string_view attributes) {
  return "<circle cx=\"" + number(x) + "\" cy=\"" + number(y) + "\" r=\"" + number(radius) + "\" " +
         std::string(attributes) + "/>\n";
}

std::string circle(const GeoPoint& p, const Style& style) {
  return circle_at(map_x(p.longitude_deg), map_y(p.latitude_deg), style.radius, style.attributes);
}

// The black ring, 4 wide, lies under the cyan one, 2 wide at the same radius, so a dark edge of 1
// unit shows on either side. The legend uses the same marker as its sample.
std::string place_marker(double x, double y) {
  return "<g class=\"place\">\n" +
         circle_at(x, y, 6, R"(fill="none" stroke="#000000" stroke-width="4")") +
         circle_at(x, y, 6, R"(fill="none" stroke="#55FFFF" stroke-width="2")") +
         circle_at(x, y, 1.5, R"(fill="#55FFFF")") + "</g>\n";
}

// One feature's shapes in its style: regions and lines cut for the plane,
// one <path> for all of them, then its points.
std::string feature_svg(const MapFeature& feature, const Style& style) {
  // All rings of the feature share one path, so the even-odd rule leaves the holes open whatever
  // the orientation of their rings. By the same rule, a spot covered by two of its polygons would
  // stay unfilled.
  std::string d;
  for (const GeoRegion& region : feature.regions) {
    for (const GeoRegion& polygon : cut_region(region)) {
      for (const GeoLine& ring : polygon.rings) append_path(d, ring, true);
    }
  }
  for (const GeoLine& line : feature.lines) {
    for (const GeoLine& piece : cut_line(line)) append_path(d, piece, false);
  }
  std::string out;
  // A feature of points alone gets no path, and one with no shapes at all gives an empty text,
  // which keeps its kind out of the legend.
  if (!d.empty()) {
    out += "<path class=\"" + std::string(style.kind) + "\" fill-rule=\"evenodd\" " +
           style.attributes + " d=\"" + d + "\"/>\n";
  }
  for (const GeoPoint& p : feature.points) out += circle(p, style);
  return out;
}

// "2024-04-08 18:17:16 UT" from utc_text's "2024-04-08T18:17:16Z".
std::string ut_words(int64_t seconds) {
  std::string text = utc_text(seconds);
  const std::size_t t = text.find('T');
  if (t != std::string::npos) text[t] = ' ';
  if (text.ends_with('Z')) text.pop_back();
  return text + " UT";
}

// The letter carries the sign: -9.99 with 'E' and 'W' becomes 9.99 and W. Zero takes the positive
// letter.
std::string degrees(double value, char positive, char negative) {
  return json_fixed(std::abs(value), 2) + "\u00B0 " + (value < 0 ? negative : positive);
}

std::string title_words(const EclipseMap& map, const Place& place) {
  std::string words;
  if (map.eclipse) {
    words = canon_words(*map.eclipse);
    // toupper is defined only for values of unsigned char and EOF, so a char that may be negative
    // is cast first.
    words[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(words[0])));
    words += ", greatest " + ut_words(whole_seconds(map.eclipse->greatest)) + " (canon " +
             map.eclipse->catalogue + ")";
    if (map.within) words += "; the shadow at " + ut_words(map.seconds);
  } else {
    words = "No eclipse of the canons near " + ut_words(map.seconds);
  }
  return words + ". Place " + degrees(place.latitude_deg, 'N', 'S') + ", " +
         degrees(place.longitude_deg, 'E', 'W') + '.';
}

// The legend: a sample and a name for each kind drawn, and the place.
std::string legend_svg(const EclipseMap& map, const std::vector<const Style*>& drawn) {
  std::string out;
  double x = 10;
  // The baseline of the first row's words; the samples are centred 4 units above it.
  double y = kWorldHeight + 44;
  for (const Style* style : drawn) {
    // A copy, since the words may be made more exact by the eclipse's type; a hybrid keeps the
    // table's "path of the central eclipse".
    std::string label = style->label;
    if (map.eclipse && std::string_view(style->kind) == "path") {
      if (map.eclipse->type == 'T') label = "path of totality";
      if (map.eclipse->type == 'A') label = "path of annularity";
    }
    // An annular eclipse's core is the antumbra; a hybrid's either.
    if (map.eclipse && std::string_view(style->kind) == "umbra") {
      if (map.eclipse->type == 'A') label = "antumbra now";
      if (map.eclipse->type == 'H') label = "umbra or antumbra now";
    }
    // Monospaced letters of 12 units are about 7.2 wide.
    const double width = 16 + 7.2 * static_cast<double>(label.size());
    // An entry that would pass x = 990 starts a new row. "umbra now" has 9 letters and takes 16 +
    // 7.2 * 9 = 80.8 units; the size counts bytes, which equals letters only while the labels are
    // ASCII.
    if (x + width > kWidth - 10) x = 10, y += 20;
    // Recognised by address, so the list must hold a pointer to kPlaceStyle itself; a copy would
    // be drawn as a plain circle without attributes.
    if (style == &kPlaceStyle) {
      out += place_marker(x + 6, y - 4);
    } else if (style->radius > 0) {
      // Tested before filled, because the point styles have filled false too and would otherwise
      // be drawn as line samples.
      out += circle_at(x + 6, y - 4, style->radius, style->attributes);
    } else if (style->filled) {
      out += "<rect x=\"" + number(x) + "\" y=\"" + number(y - 10) +
             "\" width=\"12\" height=\"12\" " + style->attributes + "/>\n";
    } else {
      out +=
          "<path d=\"M" + number(x) + ',' + number(y - 4) + "h12\" " + style->attributes + "/>\n";
    }
    out += "<text x=\"" + number(x + 16) + "\" y=\"" + number(y) + "\">" + escaped(label) +
           "</text>\n";
    x += width + 14;
  }
  return out;
}

}  // namespace

// One ring a line, its points written longitude,latitude with spaces between, as in "10,48 11,48
// 11,49"; empty lines and those beginning with '#' are skipped. One bad point or short ring
// refuses the whole text, while an empty text gives a Land without rings.
std::optional<Land> parse_land(std::string_view text) {
  Land land;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    // On a last line without a newline, end is npos: substr then takes all that is left, and the
    // next statement empties text, which ends the loop.
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (line.empty() || line.front() == '#') continue;
    GeoLine ring;
    while (!line.empty()) {
      const std::size_t space = line.find(' ');
      const std::string_view pair = line.substr(0, space);
      line = space == std::string_view::npos ? std::string_view() : line.substr(space + 1);
      // Leading or doubled spaces give empty pairs, which are passed over.
      if (pair.empty()) continue;
      const std::size_t comma = pair.find(',');
      if (comma == std::string_view::npos) return std::nullopt;
      GeoPoint p;
      const std::string_view lon = pair.substr(0, comma), lat = pair.substr(comma + 1);
      const auto lon_read = ulm::from_chars(lon.data(), lon.data() + lon.size(), p.longitude_deg);
      const auto lat_read = ulm::from_chars(lat.data(), lat.data() + lat.size(), p.latitude_deg);
      // Each number must use up its whole text, so a second comma or a carriage return at the
      // line's end is refused. The range tests are written as negated comparisons so that NaN, for
      // which <= is false, fails them too.
      if (lon_read.ec != std::errc() || lon_read.ptr != lon.data() + lon.size() ||
          lat_read.ec != std::errc() || lat_read.ptr != lat.data() + lat.size() ||
          !(std::abs(p.longitude_deg) <= 180) || !(std::abs(p.latitude_deg) <= 90)) {
        return std::nullopt;
      }
      ring.push_back(p);
    }
    // A line of nothing but spaces also ends here, with no points. A repeated first point counts
    // towards the three.
    if (ring.size() < 3) return std::nullopt;
    land.rings.push_back(std::move(ring));
  }
  return land;
}

std::string eclipse_svg(const EclipseMap& map, const Land& land, const Place& place) {
  const std::string title = title_words(map, place);
  std::string svg =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 " +
      number(kWidth) + ' ' + number(kWorldHeight + kBandHeight) + "\" width=\"" + number(kWidth) +
      "\" height=\"" + number(kWorldHeight + kBandHeight) +
      "\" font-family=\"monospace\" font-size=\"12\">\n"
      "<title>" +
      escaped(title) + "</title>\n";
  // Black over the whole picture; the ocean then covers the upper 500 units, and what stays black
  // is the band for the words.
  svg += "<rect width=\"" + number(kWidth) + "\" height=\"" + number(kWorldHeight + kBandHeight) +
         "\" fill=\"#000000\"/>\n";
  svg += "<rect width=\"" + number(kWidth) + "\" height=\"" + number(kWorldHeight) + "\" fill=\"" +
         kOcean + "\"/>\n";

  // Meridians and parallels every 30 degrees.
  std::string grid;
  // Every line is its own M with an absolute V or H: longitude -150 gives "M83.3,0V500". The map's
  // edges, 180 degrees and the poles, get no line.
  for (int lon = -150; lon <= 150; lon += 30) {
    grid += 'M' + number(map_x(lon)) + ",0V" + number(kWorldHeight);
  }
  for (int lat = -60; lat <= 60; lat += 30)
    grid += "M0," + number(map_y(lat)) + 'H' + number(kWidth);
  svg += "<path class=\"grid\" d=\"" + grid + "\" fill=\"none\" stroke=\"" + kGrid +
         "\" stroke-width=\"0.5\" stroke-opacity=\"0.6\"/>\n";

  std::string d;
  // The land does not pass through cut_region, so its rings must come already cut at the
  // antimeridian: an edge from 179 to -179 would run across the whole map. A ring inside another
  // is left open by the even-odd rule.
  for (const GeoLine& ring : land.rings) append_path(d, ring, true);
  svg += "<path class=\"land\" fill-rule=\"evenodd\" fill=\"" + std::string(kLand) +
         "\" stroke=\"" + kCoast + "\" stroke-width=\"0.5\" d=\"" + d + "\"/>\n";

  std::vector<const Style*> drawn;
  // The styles make the outer loop, so the table alone sets what covers what, whatever the order
  // of map.features. A feature whose kind is not in the table is not drawn.
  for (const Style& style : kStyles) {
    if (drawn_instead(map, style.kind)) continue;
    bool any = false;
    for (const MapFeature& feature : map.features) {
      if (feature.kind != style.kind) continue;
      const std::string shapes = feature_svg(feature, style);
      svg += shapes;
      any = any || !shapes.empty();
    }
    // Added once a kind, however many features share it. The pointers stay valid because the table
    // is static.
    if (any) drawn.push_back(&style);
  }
  // Drawn after the features, so that no region hides the place.
  svg += place_marker(map_x(place.longitude_deg), map_y(place.latitude_deg));
  drawn.push_back(&kPlaceStyle);

  svg += "<text x=\"10\" y=\"" + number(kWorldHeight + 20) + "\" fill=\"" + kTitle + "\">" +
         escaped(title) + "</text>\n";
  // The group's fill colours the legend's words, which have none of their own; the samples' own
  // fill attributes override it.
  svg += "<g fill=\"" + std::string(kWords) + "\">\n" + legend_svg(map, drawn) + "</g>\n";
  svg += "</svg>\n";
  return svg;
}

}  // namespace ulm
