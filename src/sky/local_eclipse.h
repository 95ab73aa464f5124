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

// The family as the answers write it: "solar", "lunar".
std::string_view family_name(Family family);

// The eclipse's type as the answers write it: "total", "annular", "hybrid",
// "partial" or "penumbral".
std::string_view eclipse_type_name(const RealEclipse& eclipse);

// The Moon's tidal acceleration (the secular acceleration of its mean
// longitude, arcseconds per century squared) that the canon's Delta T is
// made for: its lunar ephemeris, ELP-2000/82 as Espenak and Meeus use it.
inline constexpr double kCanonLunarAcceleration = -25.858;
// The one in ERFA's eraMoon98, derived from its mean longitude: Meeus's
// (1998) T^2 term there, -0.0015786 degrees, against the -0.0013268 degrees
// of his first edition (1991), which is ELP-2000/82's with its n-dot of
// -23.8946"/cy^2 and the precession. With the precession the same, the
// difference, -0.9065"/cy^2, is half the change in n-dot: -23.8946 - 1.8130.
// (The drift of the instants that it mends says -25.68 +- 0.03.)
inline constexpr double kMoon98LunarAcceleration = -25.7076;

// The correction to a Delta T derived with a tidal acceleration
// `from_arcsec_cy2` that makes it fit an ephemeris with `to_arcsec_cy2`
// (Morrison & Stephenson 2004; Espenak & Meeus 2006): seconds, at `year`
// (decimal, astronomical numbering), -0.91072 (to - from) u^2 with u the
// centuries from 1955. An ephemeris whose Moon decelerates less runs ahead
// of the observed Moon before 1955 and behind after; the correction moves
// TT for a given UT to where its Moon stands as the observed one did.
double lunar_acceleration_correction_s(double year, double from_arcsec_cy2, double to_arcsec_cy2);

// The Sun and the Moon from four hours before to four hours after the
// eclipse's greatest instant in the canon: its UT plus the canon's Delta T,
// corrected from the canon's lunar acceleration to eraMoon98's (under a
// tenth of a second in the present century, 3.6 minutes at -1999).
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
