// A place on the Earth, and the one the program looks from unless told
// otherwise: Ulm's town hall.
#pragma once

namespace ulm {

// Geodetic (WGS84) latitude and east longitude in degrees, height above the
// ellipsoid in metres.
struct Place {
  double latitude_deg = 0;
  double longitude_deg = 0;
  double height_m = 0;
};

inline constexpr Place kUlmTownHall{48.3967, 9.9925, 480.0};

// The heights a place may have, in metres: from below the shore of the
// Dead Sea (-430 m) to above the highest mountain (8849 m).
inline constexpr double kLowestHeightM = -500;
inline constexpr double kHighestHeightM = 9000;

}  // namespace ulm
