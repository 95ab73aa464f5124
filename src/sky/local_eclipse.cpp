#include "sky/local_eclipse.h"

#include <cmath>
#include <numbers>

#include "astro/clock_epoch.h"

namespace ulm {

Horizontal horizontal(const LocalSky& sky, const Vec3& body) {
  // East, north and the zenith make a right-handed frame: east = north x
  // zenith. Azimuth in degrees from north through east, 0 to 360.
  const Vec3& z = sky.zenith;
  const Vec3& n = sky.north;
  const Vec3 east = {n[1] * z[2] - n[2] * z[1], n[2] * z[0] - n[0] * z[2],
                     n[0] * z[1] - n[1] * z[0]};
  double to_north = 0, to_east = 0;
  for (int c = 0; c < 3; ++c) {
    to_north += body[c] * n[c];
    to_east += body[c] * east[c];
  }
  double azimuth = std::atan2(to_east, to_north) * 180.0 / std::numbers::pi;
  if (azimuth < 0) azimuth += 360.0;
  return {altitude_deg(body, sky.zenith), azimuth};
}

std::string_view seen_name(Seen seen) {
  switch (seen) {
    case Seen::None:
      return "none";
    case Seen::Penumbral:
      return "penumbral";
    case Seen::Partial:
      return "partial";
    case Seen::Annular:
      return "annular";
    case Seen::Total:
      return "total";
  }
  return "none";
}

std::string_view family_name(Family family) {
  return family == Family::Solar ? "solar" : "lunar";
}

std::string_view eclipse_type_name(const RealEclipse& eclipse) {
  switch (eclipse.type) {
    case 'T':
      return "total";
    case 'A':
      return "annular";
    case 'H':
      return "hybrid";
    case 'P':
      return "partial";
    default:
      return "penumbral";
  }
}

double lunar_acceleration_correction_s(double year, double from_arcsec_cy2, double to_arcsec_cy2) {
  const double u = (year - 1955.0) / 100.0;
  return -0.91072 * (to_arcsec_cy2 - from_arcsec_cy2) * u * u;
}

SkySpan eclipse_span(const RealEclipse& eclipse) {
  // The canon's Delta T, made for its lunar ephemeris's tidal acceleration,
  // as ERFA's Moon needs it.
  const double year = 2000.0 + (kClockEpoch + eclipse.greatest - 2451545.0) / 365.25;
  const double delta_t =
      eclipse.delta_t_seconds +
      lunar_acceleration_correction_s(year, kCanonLunarAcceleration, kMoon98LunarAcceleration);
  // Julian date = the epoch's 0 h as the first part, the rest as the second
  // (both exact to well under a millisecond).
  const double tt_moment = eclipse.greatest + delta_t / 86400.0;
  return sky_span(kEpochDayJulian, kEpochDayFraction + tt_moment, delta_t);
}

double moment_at(const RealEclipse& eclipse, double hours) {
  return eclipse.greatest + hours / 24.0;
}

}  // namespace ulm
