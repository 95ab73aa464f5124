// The Sun and the Moon around one eclipse, from ERFA, and how they stand
// over a place. Times are hours from the eclipse's greatest instant in the
// canon (TT); positions are geocentric or topocentric vectors in kilometres
// on the axes of the GCRS.
#pragma once

#include <array>

#include "sky/place.h"

namespace ulm {

using Vec3 = std::array<double, 3>;

// The hours either side of the canon's greatest instant that a span covers:
// every phase of a lunar eclipse, and of a solar eclipse anywhere on Earth.
inline constexpr double kSpanHours = 4.0;

// Refraction lifts a body at the horizon by 34 arcminutes (the standard
// atmosphere): a centre whose geometric altitude is above this stands above
// the horizon to the eye.
inline constexpr double kHorizonDeg = -34.0 / 60.0;

// Radii in kilometres: the Sun (IAU nominal), the Moon (k = 0.2725076 of
// the Earth's equatorial radius).
inline constexpr double kSunRadiusKm = 695700.0;
inline constexpr double kMoonRadiusKm = 0.2725076 * 6378.1366;

// The radii the canons' eclipses are computed with: the Sun's semi-diameter
// of 959.63 arcseconds at 1 au (0.4 arcseconds above the IAU's nominal
// radius), and for the central phase, total or annular, the Moon's
// k = 0.272281 (the valleys of its limb, through which the last light
// shines, rather than its mountains that first touch the Sun).
inline constexpr double kCanonSunRadiusKm = 959.63 / 206264.80624709636 * 149597870.7;
inline constexpr double kMoonCentralRadiusKm = 0.272281 * 6378.1366;

struct SkySpan {
  double tt_day = 0;                // the greatest instant as a two-part Julian date (TT)
  double tt_fraction = 0;           //
  double delta_t_days = 0;          // TT - UT1
  double celestial_to_cio[3][3]{};  // precession-nutation (GCRS to CIRS)
  // The Sun's geocentric position at the greatest instant (light time
  // included), its velocity (km/h) and acceleration (km/h^2).
  Vec3 sun{}, sun_velocity{}, sun_acceleration{};
  // The Moon's geocentric position at -4, -2, 0, +2, +4 hours.
  std::array<Vec3, 5> moon{};
};

// The span around the instant `tt_day + tt_fraction` (a Julian date, TT),
// with Delta T in seconds.
SkySpan sky_span(double tt_day, double tt_fraction, double delta_t_seconds);

// Geocentric apparent positions at `hours` from the span's centre.
struct Bodies {
  Vec3 sun{};
  Vec3 moon{};
};
Bodies bodies_at(const SkySpan& span, double hours);

// A place as the Earth carries it: its geocentric position (km) and its
// zenith, both on the Earth's own axes (ITRS).
struct Observer {
  Vec3 position{};
  Vec3 zenith{};
};
Observer observer_at(const Place& place);

// The Sun and the Moon as seen from the place, with the place's zenith and
// the direction of north along its horizon (unit vectors), on the GCRS axes.
struct LocalSky {
  Vec3 sun{};
  Vec3 moon{};
  Vec3 zenith{};
  Vec3 north{};
};
LocalSky local_sky(const SkySpan& span, const Observer& observer, double hours);

// The Sun and the Moon (geocentric apparent, km) on the Earth's own axes
// (ITRS, no polar motion) at `hours` from the span's centre: what the
// shadow's geometry on the Earth is computed in.
Bodies earth_fixed_bodies(const SkySpan& span, double hours);

// The geometric altitude of the direction `body` above the horizon whose
// zenith is `zenith`, in degrees.
double altitude_deg(const Vec3& body, const Vec3& zenith);

// Angular radius (radians) of a sphere of `radius_km` at the distance of `body`.
double angular_radius(const Vec3& body, double radius_km);

// Angle between two directions, radians.
double separation(const Vec3& a, const Vec3& b);

}  // namespace ulm
