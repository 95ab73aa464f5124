// What a place saw of an eclipse of the canons, and the span of the Sun and
// the Moon around it.
#pragma once

#include <string_view>

#include "eclipse_list/canon.h"
#include "sky/sky_span.h"

namespace ulm {

// The deepest phase seen: none, or the kind of eclipse seen.
enum class Seen { None, Penumbral, Partial, Annular, Total };

// Where a body stands in the place's sky: geometric altitude of its
// centre and azimuth from north through east, degrees.
struct Horizontal {
  double altitude_deg = 0;
  double azimuth_deg = 0;
};

// The direction `body` (a vector from the place) in the place's sky.
Horizontal horizontal(const LocalSky& sky, const Vec3& body);

// "none", "penumbral", "partial", "annular", "total".
std::string_view seen_name(Seen seen);

// The Sun and the Moon from four hours before to four hours after the
// eclipse's greatest instant in the canon (its UT plus the canon's Delta T).
SkySpan eclipse_span(const RealEclipse& eclipse);

// The moment (UT, days from the clock epoch) at `hours` from the span's
// centre.
double moment_at(const RealEclipse& eclipse, double hours);

// The hours from `from` to `to` in steps of about `step` hours, `to`
// included; stops early and returns true when `test` holds at one.
template <typename Test>
bool any_instant(double from, double to, double step, Test test) {
  if (test(from)) return true;
  for (double h = from + step; h < to; h += step) {
    if (test(h)) return true;
  }
  return test(to);
}

}  // namespace ulm
