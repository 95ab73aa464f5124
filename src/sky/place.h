// A place on the Earth, and the one the program looks from unless told
// otherwise: Ulm's town hall.
#pragma once

#include <string_view>

namespace ulm {

// Geodetic (WGS84) latitude and east longitude in degrees, height above the
// ellipsoid in metres.
struct Place {
  double latitude_deg = 0;
  double longitude_deg = 0;
  double height_m = 0;
};

inline constexpr Place kUlmTownHall{48.3967, 9.9925, 480.0};
// Its legal time, unless told another zone.
inline constexpr std::string_view kUlmZone = "Europe/Berlin";

// The latitudes a place may have run from -90 to 90 degrees, the longitudes
// from -180 to 180.
inline constexpr double kMaxLatitudeDeg = 90;
inline constexpr double kMaxLongitudeDeg = 180;

// The heights a place may have, in metres: from below the shore of the
// Dead Sea (-430 m) to above the highest mountain (8849 m).
inline constexpr double kLowestHeightM = -500;
inline constexpr double kHighestHeightM = 9000;

}  // namespace ulm
