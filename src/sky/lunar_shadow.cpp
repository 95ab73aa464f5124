#include "sky/lunar_shadow.h"

#include <erfa.h>
#include <erfam.h>

#include <cmath>

#include "sky/earth_shadow.h"
#include "sky/local_eclipse.h"

namespace ulm {

namespace {

// The ring of moon_up: one point every two degrees of bearing from the
// sub-lunar point, each found to well under a metre.
constexpr int kRingBearings = 180;
constexpr double kRingSolvedRadians = 1e-9;

// The point whose geodetic zenith points along `direction` (Earth-fixed):
// latitude the direction's declination, longitude its east longitude,
// degrees.
GeoPoint zenith_point(const Vec3& direction) {
  return {std::atan2(direction[2], std::hypot(direction[0], direction[1])) / ERFA_DD2R,
          std::atan2(direction[1], direction[0]) / ERFA_DD2R};
}

// The point `distance` radians from `from` along the bearing (radians from
// north through east) on the sphere, degrees, longitude -180 to 180.
GeoPoint along_bearing(const GeoPoint& from, double bearing, double distance) {
  const double lat = from.latitude_deg * ERFA_DD2R;
  const double lon = from.longitude_deg * ERFA_DD2R;
  const double sin_lat =
      std::sin(lat) * std::cos(distance) + std::cos(lat) * std::sin(distance) * std::cos(bearing);
  const double to_lat = std::asin(std::fmax(-1.0, std::fmin(1.0, sin_lat)));
  const double to_lon = lon + std::atan2(std::sin(bearing) * std::sin(distance) * std::cos(lat),
                                         std::cos(distance) - std::sin(lat) * sin_lat);
  return {to_lat / ERFA_DD2R, eraAnpm(to_lon) / ERFA_DD2R};
}

// The geometric altitude (degrees) of the Moon's centre, Earth-fixed
// position `moon` (km), seen from the point of the ellipsoid at `p`.
double moon_altitude_from(const Vec3& moon, const GeoPoint& p) {
  const Observer o = observer_at({p.latitude_deg, p.longitude_deg, 0.0});
  Vec3 seen{};
  for (int c = 0; c < 3; ++c) seen[c] = moon[c] - o.position[c];
  return altitude_deg(seen, o.zenith);
}

// Where the Moon's centre stands above the horizon (kHorizonDeg, the
// topocentric Moon): the ring on the ellipsoid round the sub-lunar point
// where it stands on it, counterclockwise on the map (bearings decreasing),
// closed. Along each bearing the Moon sinks about a degree for each degree
// from the sub-lunar point, so a few secant steps from 90 degrees out find
// the ring's point. A ring round a pole goes once round in longitude, as
// geo.h asks.
GeoRegion moon_up_region(const Vec3& moon) {
  const GeoPoint centre = zenith_point(moon);
  GeoLine ring;
  ring.reserve(kRingBearings + 1);
  for (int k = 0; k < kRingBearings; ++k) {
    const double bearing = -2.0 * ERFA_DPI * k / kRingBearings;
    // Degrees above the horizon at `distance` radians out.
    const auto above = [&](double distance) {
      return moon_altitude_from(moon, along_bearing(centre, bearing, distance)) - kHorizonDeg;
    };
    double near = 89.0 * ERFA_DD2R, far = 90.0 * ERFA_DD2R;
    double near_above = above(near), far_above = above(far);
    for (int step = 0; step < 8 && std::abs(far - near) > kRingSolvedRadians; ++step) {
      const double next = far - far_above * (far - near) / (far_above - near_above);
      near = far, near_above = far_above;
      far = next, far_above = above(far);
    }
    ring.push_back(along_bearing(centre, bearing, far));
  }
  ring.push_back(ring.front());
  return {{ring}};
}

}  // namespace

GeoPoint sublunar_point(const SkySpan& span, double hours) {
  return zenith_point(earth_fixed_bodies(span, hours).moon);
}

LunarGlobal lunar_global(const RealEclipse& eclipse) {
  const SkySpan span = eclipse_span(eclipse);
  const LunarPhases phases = lunar_phases(span);
  const InShadow& s = phases.at_greatest;

  LunarGlobal g;
  g.greatest = moment_at(eclipse, phases.greatest);
  g.gamma = std::copysign(s.from_axis, s.north) / kEarthEquatorialKm;
  g.penumbral_magnitude = phases.penumbral_magnitude;
  g.umbral_magnitude = phases.umbral_magnitude;
  const Vec3 moon = earth_fixed_bodies(span, phases.greatest).moon;
  g.sublunar = zenith_point(moon);
  for (int phase = 0; phase < 3; ++phase) {
    if (!phases.phases[phase]) break;
    const HoursSpan& hours = *phases.phases[phase];
    // P1 and P4, U1 and U4, U2 and U3: from the outside in and back out.
    g.contacts[phase] = {moment_at(eclipse, hours.begin), sublunar_point(span, hours.begin)};
    g.contacts[5 - phase] = {moment_at(eclipse, hours.end), sublunar_point(span, hours.end)};
  }
  g.moon_up = moon_up_region(moon);
  return g;
}

}  // namespace ulm
