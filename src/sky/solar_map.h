// Where on the Earth a solar eclipse was seen: the shadow's outlines at an
// instant, and over the whole eclipse the central line, the limits of the
// path of totality or annularity and the region of the partial eclipse.
// Everything on the WGS84 ellipsoid, from the same SkySpan as the global
// circumstances (solar_shadow.h).
#pragma once

#include <optional>
#include <vector>

#include "eclipse_list/canon.h"
#include "sky/geo.h"
#include "sky/sky_span.h"

namespace ulm {

// The shadow at one instant: the regions of the Earth in the umbra or
// antumbra (empty when it misses the Earth) and in the penumbra; a
// penumbra that runs off the Earth is closed along the line where the Sun
// stands on the horizon.
struct ShadowOutline {
  std::vector<GeoRegion> umbra;
  std::vector<GeoRegion> penumbra;
};
ShadowOutline shadow_outline(const SkySpan& span, double hours);

struct SolarMap {
  // Central eclipses: the central line from where the axis first meets the
  // Earth to where it leaves it, the northern and southern limits of the
  // path, and the path as regions; all empty for a partial eclipse.
  GeoLine central_line;
  GeoLine north_limit;
  GeoLine south_limit;
  std::vector<GeoRegion> path;
  // The region where any part of the eclipse was seen with the Sun up, and
  // its limits: north and south, and the lines where it begins or ends at
  // sunrise or sunset.
  std::vector<GeoRegion> partial;
  std::vector<GeoLine> partial_limits;
};

SolarMap solar_map(const RealEclipse& eclipse);

}  // namespace ulm
