#include "sky/sky_span.h"

#include <erfa.h>
#include <erfam.h>

#include <cmath>

namespace ulm {

namespace {

constexpr double kKmPerAu = ERFA_DAU / 1000.0;
// The Sun's gravitational parameter in au^3/day^2 (the square of the Gaussian
// gravitational constant).
constexpr double kSunGm = 0.01720209895 * 0.01720209895;
constexpr double kMoonStepHours = 2.0;

Vec3 scaled(const double v[3], double factor) {
  return {v[0] * factor, v[1] * factor, v[2] * factor};
}

double length(const Vec3& v) {
  return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
}

// The Moon's geocentric position at `hours`, interpolated (Lagrange, degree
// 4) between the span's five positions; over eight hours the polynomial
// follows ERFA's series to well under a kilometre.
Vec3 moon_between_nodes(const SkySpan& span, double hours) {
  const double x = hours / kMoonStepHours;
  Vec3 moon{};
  for (int k = 0; k < 5; ++k) {
    double weight = 1;
    for (int j = 0; j < 5; ++j) {
      if (j != k) weight *= (x - (j - 2)) / (k - j);
    }
    for (int c = 0; c < 3; ++c) moon[c] += weight * span.moon[k][c];
  }
  return moon;
}

}  // namespace

SkySpan sky_span(double tt_day, double tt_fraction, double delta_t_seconds) {
  SkySpan span;
  span.tt_day = tt_day;
  span.tt_fraction = tt_fraction;
  span.delta_t_days = delta_t_seconds / 86400.0;
  // Precession-nutation IAU 2000B: a milliarcsecond near the present, far
  // finer than a horizon needs at any date of the canons, at a tenth of
  // the cost of the full model.
  eraC2i00b(tt_day, tt_fraction, span.celestial_to_cio);

  // The Sun is where the Earth's heliocentric position points back to,
  // taken one light time earlier (this also gives the annual aberration).
  // Over the span the Earth moves on a conic about the Sun: its position,
  // velocity and the Sun's pull from one ERFA call carry it.
  double heliocentric[2][3], barycentric[2][3];
  eraEpv00(tt_day, tt_fraction, heliocentric, barycentric);
  const double r = eraPm(heliocentric[0]);
  Vec3 pull{};
  for (int c = 0; c < 3; ++c) pull[c] = -kSunGm * heliocentric[0][c] / (r * r * r);
  const double light_days = r * ERFA_AULT / 86400.0;
  const double to_km = kKmPerAu;
  for (int c = 0; c < 3; ++c) {
    const double p = heliocentric[0][c] - heliocentric[1][c] * light_days +
                     0.5 * pull[c] * light_days * light_days;
    const double v = heliocentric[1][c] - pull[c] * light_days;
    span.sun[c] = -p * to_km;
    span.sun_velocity[c] = -v * to_km / 24.0;
    span.sun_acceleration[c] = -pull[c] * to_km / (24.0 * 24.0);
  }

  for (int k = 0; k < 5; ++k) {
    double moon[2][3];
    eraMoon98(tt_day, tt_fraction + (k - 2) * kMoonStepHours / 24.0, moon);
    span.moon[k] = scaled(moon[0], to_km);
  }
  return span;
}

Bodies bodies_at(const SkySpan& span, double hours) {
  Bodies b;
  for (int c = 0; c < 3; ++c) {
    b.sun[c] =
        span.sun[c] + span.sun_velocity[c] * hours + 0.5 * span.sun_acceleration[c] * hours * hours;
  }
  // The Moon one light time earlier (about 1.3 s); its aberration and the
  // Earth's motion about the Sun cancel in geocentric coordinates.
  const Vec3 moon_now = moon_between_nodes(span, hours);
  const double light_hours = length(moon_now) * 1000.0 / ERFA_CMPS / 3600.0;
  b.moon = moon_between_nodes(span, hours - light_hours);
  return b;
}

Observer observer_at(const Place& place) {
  Observer o;
  double xyz[3];
  eraGd2gc(ERFA_WGS84, place.longitude_deg * ERFA_DD2R, place.latitude_deg * ERFA_DD2R,
           place.height_m, xyz);
  o.position = scaled(xyz, 0.001);
  double up[3];
  eraS2c(place.longitude_deg * ERFA_DD2R, place.latitude_deg * ERFA_DD2R, up);
  o.zenith = {up[0], up[1], up[2]};
  return o;
}

namespace {

// Celestial (GCRS) to terrestrial (ITRS) at `hours`: the Earth's rotation at
// UT1 = TT - Delta T; no polar motion (unknown for most of the canons'
// dates and far below what matters here).
void celestial_to_terrestrial(const SkySpan& span, double hours, double matrix[3][3]) {
  const double era = eraEra00(span.tt_day, span.tt_fraction + hours / 24.0 - span.delta_t_days);
  double no_polar_motion[3][3];
  eraIr(no_polar_motion);
  double c2i[3][3];
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) c2i[i][j] = span.celestial_to_cio[i][j];
  }
  eraC2tcio(c2i, era, no_polar_motion, matrix);
}

}  // namespace

Bodies earth_fixed_bodies(const SkySpan& span, double hours) {
  Bodies celestial = bodies_at(span, hours);
  double to_earth[3][3];
  celestial_to_terrestrial(span, hours, to_earth);
  Bodies fixed;
  eraRxp(to_earth, celestial.sun.data(), fixed.sun.data());
  eraRxp(to_earth, celestial.moon.data(), fixed.moon.data());
  return fixed;
}

LocalSky local_sky(const SkySpan& span, const Observer& observer, double hours) {
  const Bodies bodies = bodies_at(span, hours);
  double to_earth[3][3];
  celestial_to_terrestrial(span, hours, to_earth);

  LocalSky sky;
  Vec3 place{}, zenith{}, north{};
  Vec3 position = observer.position, up = observer.zenith;
  eraTrxp(to_earth, position.data(), place.data());
  eraTrxp(to_earth, up.data(), zenith.data());
  // North along the horizon on the Earth's axes: the zenith turned 90
  // degrees towards the pole within the place's meridian. At a pole itself
  // the meridian of longitude 0 stands in for it.
  const double across = std::hypot(up[0], up[1]);
  Vec3 towards_pole = across > 1e-12
                          ? Vec3{-up[2] * up[0] / across, -up[2] * up[1] / across, across}
                          : Vec3{-up[2], 0, 0};
  eraTrxp(to_earth, towards_pole.data(), north.data());
  for (int c = 0; c < 3; ++c) {
    sky.sun[c] = bodies.sun[c] - place[c];
    sky.moon[c] = bodies.moon[c] - place[c];
  }
  sky.zenith = zenith;
  sky.north = north;
  return sky;
}

double altitude_deg(const Vec3& body, const Vec3& zenith) {
  Vec3 b = body, z = zenith;
  return 90.0 - eraSepp(b.data(), z.data()) / ERFA_DD2R;
}

double angular_radius(const Vec3& body, double radius_km) {
  return std::asin(radius_km / length(body));
}

double separation(const Vec3& a, const Vec3& b) {
  Vec3 x = a, y = b;
  return eraSepp(x.data(), y.data());
}

}  // namespace ulm
