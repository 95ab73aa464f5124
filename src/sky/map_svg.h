// The map of one real eclipse as an SVG picture, for
// `ulmclock-eclipses --at ... --map FILE.svg`: the world's land on the
// ocean, the eclipse's regions, lines and points as eclipse_map gives them,
// and the place marked, in the plane of longitude and latitude (the
// equirectangular map: longitude -180 to 180 across, latitude 90 to -90
// down), in the colours of the clock's 16-colour palette.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sky/eclipse_map.h"
#include "sky/geo.h"
#include "sky/place.h"

namespace ulm {

// The world's land as rings of the plane (already cut at the antimeridian,
// Antarctica closed along latitude -90), each open (its first point not
// repeated); a lake is a ring inside land, drawn with the even-odd rule.
struct Land {
  std::vector<GeoLine> rings;
};

// The land from its text (data/eclipse-canon/land-110m.txt): lines of
// "LON,LAT" pairs separated by spaces, one ring a line; lines beginning
// with '#' and empty lines are comments. None when a line cannot be read,
// holds fewer than three points or a point off the map.
std::optional<Land> parse_land(std::string_view text);

// The file the land is read from, in the canons' folder.
inline constexpr const char* kLandFile = "land-110m.txt";

// The map as a whole SVG document: 1000 by 500 units for the world (2.78
// units a degree), a band of 75 below it with a line naming the eclipse
// (or saying there is none) and the place, and the legend of what is drawn.
std::string eclipse_svg(const EclipseMap& map, const Land& land, const Place& place);

}  // namespace ulm
