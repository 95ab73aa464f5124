// A lunar eclipse of the canon for the whole Earth: gamma, the penumbral and
// umbral magnitudes (the Earth's shadow enlarged by Danjon's rule), the
// contacts P1, U1 to U4 and P4 with the sub-lunar point at each, and the
// region where the Moon is above the horizon at greatest eclipse.
#pragma once

#include <array>
#include <optional>
#include <vector>

#include "eclipse_list/canon.h"
#include "sky/geo.h"
#include "sky/sky_span.h"

namespace ulm {

struct LunarContact {
  double moment = 0;  // UT, days from the clock epoch
  GeoPoint sublunar;  // where the Moon stands in the zenith (geocentric)
};

struct LunarGlobal {
  double greatest = 0;  // the Moon's centre nearest the shadow's axis (UT moment)
  // The least distance of the Moon's centre from the axis, in the Earth's
  // equatorial radii, signed: positive where the Moon passes north of it.
  double gamma = 0;
  double penumbral_magnitude = 0;
  double umbral_magnitude = 0;  // negative for an eclipse in the penumbra only
  GeoPoint sublunar;            // at greatest
  // P1, U1, U2, U3, U4, P4, each where the phase takes place.
  std::array<std::optional<LunarContact>, 6> contacts{};
  // Where the Moon's centre stands above the horizon at greatest (the
  // topocentric Moon, kHorizonDeg): one ring on the ellipsoid, a point every
  // two degrees of bearing from the sub-lunar point (about 89.6 degrees
  // from it), counterclockwise, closed; around a pole it goes once round in
  // longitude (geo.h).
  GeoRegion moon_up;
};

// Against the canon from 1000 to 3000 (docs/accuracy.md): gamma within
// 0.0012, the magnitudes within 0.0025, the durations within 0.3 min once
// taken to the canon's depth (minutes apart near a grazing contact, where
// a phase's duration goes with the square root of its depth), the
// sub-lunar point within 0.7 degrees, greatest within 36 s. About 0.25 ms.
LunarGlobal lunar_global(const RealEclipse& eclipse);

// The sub-lunar point at `hours` from the span's centre.
GeoPoint sublunar_point(const SkySpan& span, double hours);

// Where the Moon's centre stands above the horizon at `hours` from the
// span's centre (as LunarGlobal's moon_up at greatest).
GeoRegion moon_up_at(const SkySpan& span, double hours);

}  // namespace ulm
