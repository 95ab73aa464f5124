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

SkySpan eclipse_span(const RealEclipse& eclipse) {
  // Julian date = the epoch's 0 h as the first part, the rest as the second
  // (both exact to well under a millisecond).
  const double tt_moment = eclipse.greatest + eclipse.delta_t_seconds / 86400.0;
  return sky_span(kEpochDayJulian, kEpochDayFraction + tt_moment, eclipse.delta_t_seconds);
}

double moment_at(const RealEclipse& eclipse, double hours) {
  return eclipse.greatest + hours / 24.0;
}

}  // namespace ulm
