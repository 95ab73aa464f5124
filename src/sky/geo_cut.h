// Lines and regions of the sphere made into shapes of the plane of
// longitude and latitude, as GeoJSON (RFC 7946) and the equirectangular map
// draw them: cut where they cross the antimeridian, and a ring around a
// pole closed along the map's edge at that pole.
#pragma once

#include <vector>

#include "sky/geo.h"

namespace ulm {

// The line in pieces, each within -180 to 180; a piece that reaches the
// antimeridian ends on it, and the next begins there on the other side.
std::vector<GeoLine> cut_line(const GeoLine& line);

// The region as polygons of the plane: cut at the antimeridian, a ring
// around a pole closed along latitude 90 or -90; the outer ring of each
// counterclockwise, its holes clockwise (RFC 7946). A ring that does not
// go round a pole bounds what lies inside it on the plane, in either
// orientation; an outer ring around a pole has the region on its
// left, so one going eastward encloses the north pole and one going
// westward the south pole. A hole around a pole is left out.
std::vector<GeoRegion> cut_region(const GeoRegion& region);

}  // namespace ulm
