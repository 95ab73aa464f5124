#include "sky/eclipse_map.h"

#include <algorithm>
#include <cmath>

#include "eclipse_list/civil_time.h"
#include "eclipse_list/eclipses_cli.h"
#include "sky/json.h"

namespace ulm {

namespace {

// The canon eclipse whose greatest instant is nearest the moment, at any
// distance; none outside the canons' years.
const RealEclipse* nearest_eclipse(int64_t seconds, const std::vector<RealEclipse>& canons) {
  if (seconds < seconds_of_date({kCanonFirstYear, 1, 1}) ||
      seconds >= seconds_of_date({kCanonLastYear + 1, 1, 1}) || canons.empty()) {
    return nullptr;
  }
  const double moment = static_cast<double>(seconds) / 86400.0;
  const auto after =
      std::lower_bound(canons.begin(), canons.end(), moment,
                       [](const RealEclipse& e, double m) { return e.greatest < m; });
  if (after == canons.begin()) return &*after;
  if (after == canons.end()) return &canons.back();
  const auto before = std::prev(after);
  return moment - before->greatest <= after->greatest - moment ? &*before : &*after;
}

std::string type_name(const RealEclipse& eclipse) {
  switch (eclipse.type) {
    case 'T':
      return "total";
    case 'A':
      return "annular";
    case 'H':
      return "hybrid";
    case 'N':
      return "penumbral";
    default:
      return "partial";
  }
}

// [lon,lat] to four decimals (about 10 m).
std::string position(const GeoPoint& p) {
  return "[" + json_fixed(p.longitude_deg, 4) + "," + json_fixed(p.latitude_deg, 4) + "]";
}

std::string point_geometry(const std::vector<GeoPoint>& points) {
  if (points.size() == 1) return R"({"type":"Point","coordinates":)" + position(points[0]) + "}";
  std::string text = R"({"type":"MultiPoint","coordinates":[)";
  for (size_t i = 0; i < points.size(); ++i) text += (i ? "," : "") + position(points[i]);
  return text + "]}";
}

std::string feature(const MapFeature& f) {
  if (f.points.empty()) return "";
  return R"({"type":"Feature","properties":{"kind":)" + json_string(f.kind) + R"(},"geometry":)" +
         point_geometry(f.points) + "}";
}

}  // namespace

EclipseMap eclipse_map(int64_t seconds, const std::vector<RealEclipse>& canons) {
  EclipseMap map;
  map.seconds = seconds;
  const RealEclipse* nearest = nearest_eclipse(seconds, canons);
  if (!nearest) return map;
  map.eclipse = *nearest;
  return map;
}

std::string eclipse_geojson(const EclipseMap& map) {
  std::string text = R"({"type":"FeatureCollection","eclipse":)";
  if (map.eclipse) {
    const RealEclipse& e = *map.eclipse;
    text += R"({"catalogue":)" + json_string(e.catalogue) + R"(,"family":)" +
            json_string(e.family == Family::Solar ? "solar" : "lunar") + R"(,"type":)" +
            json_string(type_name(e)) + R"(,"greatest":)" +
            json_string(utc_text(whole_seconds(e.greatest))) + "}";
  } else {
    text += "null";
  }
  text += R"(,"at":)" + json_string(utc_text(map.seconds)) + R"(,"within":)" +
          (map.within ? "true" : "false") + R"(,"shadow":)";
  text += map.shadow ? json_string(json_fixed(map.shadow->latitude_deg, 2) + "," +
                                   json_fixed(map.shadow->longitude_deg, 2))
                     : std::string("\"\"");
  text += R"(,"features":[)";
  bool first = true;
  for (const MapFeature& f : map.features) {
    const std::string one = feature(f);
    if (one.empty()) continue;
    text += (first ? "" : ",") + one;
    first = false;
  }
  return text + "]}";
}

}  // namespace ulm
