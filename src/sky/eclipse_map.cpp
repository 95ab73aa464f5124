#include "sky/eclipse_map.h"

#include <algorithm>
#include <cmath>

#include "eclipse_list/civil_time.h"
#include "sky/geo_cut.h"
#include "sky/json.h"
#include "sky/local_eclipse.h"
#include "sky/lunar_shadow.h"
#include "sky/solar_map.h"
#include "sky/solar_shadow.h"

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

// [lon,lat] to four decimals (about 10 m).
std::string position(const GeoPoint& p) {
  return "[" + json_fixed(p.longitude_deg, 4) + "," + json_fixed(p.latitude_deg, 4) + "]";
}

std::string positions(const GeoLine& line) {
  std::string text = "[";
  for (size_t i = 0; i < line.size(); ++i) text += (i ? "," : "") + position(line[i]);
  return text + "]";
}

std::string rings(const GeoRegion& polygon) {
  std::string text = "[";
  for (size_t i = 0; i < polygon.rings.size(); ++i) {
    text += (i ? "," : "") + positions(polygon.rings[i]);
  }
  return text + "]";
}

// A geometry of one part as `single`, of several as `multi`, its
// coordinates each written by `write`; an empty text for none.
template <typename Part, typename Write>
std::string geometry_of(const char* single, const char* multi, const std::vector<Part>& parts,
                        Write write) {
  if (parts.empty()) return "";
  if (parts.size() == 1) {
    return std::string(R"({"type":")") + single + R"(","coordinates":)" + write(parts[0]) + "}";
  }
  std::string text = std::string(R"({"type":")") + multi + R"(","coordinates":[)";
  for (size_t i = 0; i < parts.size(); ++i) text += (i ? "," : "") + write(parts[i]);
  return text + "]}";
}

// The feature's geometry for the plane (cut at the antimeridian, pole rings
// closed along the edge): its regions, else its lines, else its points; an
// empty text when nothing is left.
std::string geometry(const MapFeature& f) {
  if (!f.regions.empty()) {
    std::vector<GeoRegion> polygons;
    for (const GeoRegion& r : f.regions) {
      for (GeoRegion& p : cut_region(r)) polygons.push_back(std::move(p));
    }
    return geometry_of("Polygon", "MultiPolygon", polygons, rings);
  }
  if (!f.lines.empty()) {
    std::vector<GeoLine> pieces;
    for (const GeoLine& l : f.lines) {
      for (GeoLine& p : cut_line(l)) {
        if (p.size() >= 2) pieces.push_back(std::move(p));
      }
    }
    return geometry_of("LineString", "MultiLineString", pieces, positions);
  }
  return geometry_of("Point", "MultiPoint", f.points, position);
}

std::string feature(const MapFeature& f) {
  const std::string g = geometry(f);
  if (g.empty()) return "";
  return R"({"type":"Feature","properties":{"kind":)" + json_string(f.kind) + R"(},"geometry":)" +
         g + "}";
}

MapFeature regions_feature(std::string kind, std::vector<GeoRegion> regions) {
  MapFeature f;
  f.kind = std::move(kind);
  f.regions = std::move(regions);
  return f;
}

MapFeature point_feature(std::string kind, const GeoPoint& point) {
  MapFeature f;
  f.kind = std::move(kind);
  f.points = {point};
  return f;
}

// What the map shows of the whole eclipse, and the moments (UT) between
// which it also shows the shadow, or the Moon in it, as it stands: the
// penumbra's first and last touch of the Earth (solar), P1 and P4 (lunar).
struct Whole {
  std::vector<MapFeature> features;
  double begin = 0, end = -1;
};

// Solar: the partial region, the path, the central line and the greatest
// point.
Whole solar_whole(const RealEclipse& e) {
  const SolarGlobal global = solar_global(e);
  const SolarMap whole = solar_map(e);
  Whole w;
  w.features.push_back(regions_feature("partial", whole.partial));
  w.features.push_back(regions_feature("path", whole.path));
  if (!whole.central_line.empty()) {
    MapFeature line;
    line.kind = "central_line";
    line.lines = {whole.central_line};
    w.features.push_back(std::move(line));
  }
  w.features.push_back(point_feature("greatest", global.greatest_point));
  w.begin = global.partial_begin;
  w.end = global.partial_end;
  return w;
}

// Lunar: where the Moon is up at greatest and the sub-lunar point then.
Whole lunar_whole(const RealEclipse& e) {
  const LunarGlobal global = lunar_global(e);
  Whole w;
  w.features.push_back(regions_feature("moon_up", {global.moon_up}));
  w.features.push_back(point_feature("sublunar", global.sublunar));
  const std::optional<LunarContact>& first = global.contacts.front();
  const std::optional<LunarContact>& last = global.contacts.back();
  if (first && last) w.begin = first->moment, w.end = last->moment;
  return w;
}

// A paced run or a search asks for the same eclipse moment after moment:
// the last eclipse's whole map is kept (one for each thread), so that only
// the shadow at the moment is computed anew, a tenth of a millisecond.
const Whole& whole_of(const RealEclipse& e) {
  thread_local std::optional<RealEclipse> last;
  thread_local Whole whole;
  if (!last || last->catalogue != e.catalogue || last->family != e.family ||
      last->greatest != e.greatest || last->delta_t_seconds != e.delta_t_seconds) {
    whole = e.family == Family::Solar ? solar_whole(e) : lunar_whole(e);
    last = e;
  }
  return whole;
}

// The shadow at `hours` from the span's centre: the penumbra, the umbra and
// the axis's point (solar); where the Moon is up and the sub-lunar point
// (lunar).
void features_now(EclipseMap& map, double hours) {
  const RealEclipse& e = *map.eclipse;
  const SkySpan span = eclipse_span(e);
  if (e.family == Family::Lunar) {
    map.features.push_back(regions_feature("moon_up_now", {moon_up_at(span, hours)}));
    map.features.push_back(point_feature("sublunar_now", sublunar_point(span, hours)));
    return;
  }
  ShadowOutline now = shadow_outline(span, hours);
  map.features.push_back(regions_feature("penumbra", std::move(now.penumbra)));
  map.features.push_back(regions_feature("umbra", std::move(now.umbra)));
  const ShadowAxis axis = shadow_axis(span, hours);
  if (axis.meets_earth) {
    map.shadow = axis.point;
    map.features.push_back(point_feature("axis", axis.point));
  }
}

}  // namespace

EclipseMap eclipse_map(int64_t seconds, const std::vector<RealEclipse>& canons) {
  EclipseMap map;
  map.seconds = seconds;
  const RealEclipse* nearest = nearest_eclipse(seconds, canons);
  if (!nearest) return map;
  map.eclipse = *nearest;
  const Whole& whole = whole_of(*nearest);
  map.features = whole.features;
  const double moment = static_cast<double>(seconds) / 86400.0;
  map.within = moment >= whole.begin && moment <= whole.end;
  if (map.within) features_now(map, (moment - nearest->greatest) * 24.0);
  return map;
}

std::string eclipse_geojson(const EclipseMap& map) {
  std::string text = R"({"type":"FeatureCollection","eclipse":)";
  if (map.eclipse) {
    const RealEclipse& e = *map.eclipse;
    text += R"({"catalogue":)" + json_string(e.catalogue) + R"(,"family":)" +
            json_string(family_name(e.family)) + R"(,"type":)" + json_string(eclipse_type_name(e)) +
            R"(,"greatest":)" + json_string(utc_text(whole_seconds(e.greatest))) + "}";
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
