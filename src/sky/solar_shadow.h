// The Moon's shadow on the Earth during a solar eclipse of the canon: where
// its axis meets the Earth at an instant, and the eclipse's global
// circumstances (greatest eclipse, gamma, magnitude, the path's width and
// the central duration). Computed from the eclipse's SkySpan (ERFA's Sun
// and Moon, interpolated) on the WGS84 ellipsoid, the shadow's cones
// tangent to the Sun and to the Moon, with the radii the canon takes: the
// Sun 959.63" at 1 au, the Moon k = 0.2725076 Earth radii for the penumbra
// and k = 0.272281 for the umbra and antumbra (its limb's valleys).
//
// Against the canon, 1000 to 3000 (tests/sky_shadow_canon_test.cpp,
// docs/accuracy.md): the greatest point within 27 km (but where the axis
// meets the Earth within 1 % of its limb), its instant within 26 s, gamma within 0.0011, magnitudes
// within 0.0001 (central) and 0.0020 (partial), path widths within 4.2 km (|gamma| < 0.9), central
// durations within 0.8 s. What limits them is eraMoon98's Moon, a few arcseconds from the canon's;
// the interpolation of the span adds under a kilometre and the searches' 0.02 s nothing visible.
#pragma once

#include <optional>

#include "eclipse_list/canon.h"
#include "sky/geo.h"
#include "sky/sky_span.h"

namespace ulm {

// The shadow's axis at one instant.
struct ShadowAxis {
  // The axis's least distance from the Earth's centre, in the Earth's
  // equatorial radii; signed, positive where the axis passes north of the
  // centre (at greatest eclipse this is gamma).
  double gamma = 0;
  bool meets_earth = false;  // the axis meets the ellipsoid
  GeoPoint point;            // where it meets it, on the side facing the Sun
                             // (else the Earth's point nearest the axis)
  // At that point: the umbra reaches it (total) or the antumbra (annular);
  // the ratio of the Moon's apparent diameter to the Sun's.
  bool total = false;
  double magnitude = 0;
};

// `hours` from the span's centre. About 0.3 microseconds.
ShadowAxis shadow_axis(const SkySpan& span, double hours);

struct SolarGlobal {
  char type = 'P';  // 'T', 'A', 'H' (total and annular along the path) or 'P', as computed
  // Greatest eclipse: the instant (UT, days from the clock epoch) the axis
  // passes nearest the Earth's centre, and the point of the Earth then
  // nearest the axis (the axis's point for a central eclipse, a point on
  // the sunrise/sunset line for a partial one).
  double greatest = 0;
  double gamma = 0;
  GeoPoint greatest_point;
  double sun_altitude_deg = 0;  // at the greatest point, geometric
  double sun_azimuth_deg = 0;   // from north through east
  // Central: the ratio of the apparent diameters at the greatest point;
  // partial: the fraction of the Sun's diameter covered there.
  double magnitude = 0;
  // Central eclipses only: the width of the path at the greatest point
  // (km, across the central line) and the central phase's duration there
  // (seconds). The width is that of the umbra's footprint on the plane
  // tangent to the Earth there, swept along the shadow's track: where the
  // path grazes the limb (|gamma| near 1) it grows large, and is no longer
  // the distance between the path's limits on the curved Earth.
  std::optional<double> path_width_km;
  std::optional<double> central_duration_s;
  // The penumbra's first and last touch of the Earth (P1, P4), and the
  // umbra's or antumbra's (U1, U4) for a central eclipse; UT moments.
  double partial_begin = 0;
  double partial_end = 0;
  std::optional<double> central_begin;
  std::optional<double> central_end;
};

// About 0.15 ms.
SolarGlobal solar_global(const RealEclipse& eclipse);

}  // namespace ulm
