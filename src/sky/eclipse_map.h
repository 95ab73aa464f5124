// The map of one real eclipse: its lines, regions and points as features
// of a kind, written as GeoJSON (RFC 7946) for the page and
// `ulmclock-eclipses --geojson`, and drawn as SVG for `--map`.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "eclipse_list/canon.h"
#include "sky/geo.h"

namespace ulm {

// One feature: points, lines or regions (of the sphere, as geo.h holds
// them; the writers cut them for the plane) and its kind:
//   solar: "partial" (region), "path" (region), "central_line" (line),
//          "greatest" (point); at a moment within the eclipse also
//          "penumbra" and "umbra" (regions) and "axis" (point);
//   lunar: "moon_up" (region), "sublunar" (point, at greatest); at a
//          moment within the eclipse "moon_up_now" and "sublunar_now".
struct MapFeature {
  std::string kind;
  std::vector<GeoPoint> points;
  std::vector<GeoLine> lines;
  std::vector<GeoRegion> regions;
};

struct EclipseMap {
  // The canon's eclipse nearest the moment; none outside the canons.
  std::optional<RealEclipse> eclipse;
  // The moment (UT, whole seconds from the clock epoch) lies between the
  // eclipse's first and last contact with the Earth, so the features
  // include the shadow as it stands then.
  int64_t seconds = 0;
  bool within = false;
  // Where the shadow's axis meets the Earth at the moment (solar, within
  // the eclipse, the axis meeting the Earth); none otherwise.
  std::optional<GeoPoint> shadow;
  std::vector<MapFeature> features;
};

// `canons` in time order.
EclipseMap eclipse_map(int64_t seconds, const std::vector<RealEclipse>& canons);

// One line of GeoJSON: a FeatureCollection whose features carry
// {"kind": KIND} as properties, with the foreign members
//   "eclipse": {"catalogue": "09561", "family": "solar" | "lunar",
//               "type": "total" | "annular" | "hybrid" | "partial" | "penumbral",
//               "greatest": "2024-04-08T18:17:16Z"} | null,
//   "at": "2024-04-08T18:00:00Z", "within": true | false,
//   "shadow": "32.78,-96.80" | ""   (two decimals, "lat,lon")
// Coordinates to four decimals.
std::string eclipse_geojson(const EclipseMap& map);

}  // namespace ulm
