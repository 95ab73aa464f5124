#include "sky/local_eclipse.h"

#include "astro/clock_epoch.h"

namespace ulm {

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
