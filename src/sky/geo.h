// Points, lines and regions on the Earth's surface, as the maps and the
// GeoJSON of an eclipse hold them.
#pragma once

#include <vector>

namespace ulm {

// Geodetic (WGS84) latitude, degrees north, and longitude, degrees east,
// -180 to 180.
struct GeoPoint {
  double latitude_deg = 0;
  double longitude_deg = 0;
};

// A line on the Earth, point by point in order. Its longitudes may jump
// from one side of the antimeridian to the other between two points; the
// writers of maps and GeoJSON cut it there.
using GeoLine = std::vector<GeoPoint>;

// A region: its outer ring, then its holes; each ring closed (its last point
// equal to its first), its longitudes as in GeoLine. A ring around a pole
// goes once round in longitude and is closed by the writers along the map's
// edge at that pole.
struct GeoRegion {
  std::vector<GeoLine> rings;
};

// The WGS84 ellipsoid: equatorial radius (km) and flattening.
inline constexpr double kEarthEquatorialKm = 6378.137;
inline constexpr double kEarthFlattening = 1.0 / 298.257223563;

}  // namespace ulm
