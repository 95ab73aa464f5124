#include "sky/earth_shadow.h"

#include <cmath>

#include "sky/geo.h"

namespace ulm {

namespace {

// The Earth's shadow by Danjon's rule, as the canon takes it: the Earth's
// equatorial radius grown by 1/85 for its atmosphere and shrunk by 1/594
// for its flattening at the latitudes the Moon crosses, 1.01 in all. (The
// mean radius grown by 1/85 made the umbral magnitudes 0.0014 too large.)
constexpr double kShadowEarthRadiusKm = 1.01 * kEarthEquatorialKm;
// The Sun's radius the shadow's cones touch: the canon's (the IAU's nominal
// radius left the magnitudes 0.0002 off, penumbral and umbral in turn).
constexpr double kShadowSunRadiusKm = kCanonSunRadiusKm;

}  // namespace

InShadow in_shadow(const SkySpan& span, double hours) {
  const Bodies b = bodies_at(span, hours);
  const double sun_distance =
      std::sqrt(b.sun[0] * b.sun[0] + b.sun[1] * b.sun[1] + b.sun[2] * b.sun[2]);
  // The shadow's axis points away from the Sun.
  double along = 0;
  for (int c = 0; c < 3; ++c) along -= b.moon[c] * b.sun[c] / sun_distance;
  // The celestial intermediate pole on the GCRS axes: the third row of the
  // precession-nutation matrix.
  double off_axis = 0, north = 0;
  for (int c = 0; c < 3; ++c) {
    const double o = b.moon[c] + along * b.sun[c] / sun_distance;
    off_axis += o * o;
    north += o * span.celestial_to_cio[2][c];
  }
  InShadow s;
  s.from_axis = std::sqrt(off_axis);
  s.north = north;
  s.umbra =
      kShadowEarthRadiusKm - along * (kShadowSunRadiusKm - kShadowEarthRadiusKm) / sun_distance;
  s.penumbra =
      kShadowEarthRadiusKm + along * (kShadowSunRadiusKm + kShadowEarthRadiusKm) / sun_distance;
  return s;
}

double phase_depth(const InShadow& s, LunarPhaseKind phase) {
  switch (phase) {
    case LunarPhaseKind::Penumbral:
      return s.penumbra + kMoonRadiusKm - s.from_axis;
    case LunarPhaseKind::Partial:
      return s.umbra + kMoonRadiusKm - s.from_axis;
    case LunarPhaseKind::Total:
      break;
  }
  return s.umbra - kMoonRadiusKm - s.from_axis;
}

LunarPhases lunar_phases(const SkySpan& span) {
  // Nearest the shadow's axis on a ten-minute grid over the span, then exactly.
  const auto from_axis = [&](double h) { return in_shadow(span, h).from_axis; };
  LunarPhases p;
  p.greatest = least_near(from_axis, least_on_grid(from_axis));
  p.at_greatest = in_shadow(span, p.greatest);
  p.penumbral_magnitude =
      phase_depth(p.at_greatest, LunarPhaseKind::Penumbral) / (2 * kMoonRadiusKm);
  p.umbral_magnitude = phase_depth(p.at_greatest, LunarPhaseKind::Partial) / (2 * kMoonRadiusKm);
  for (int k = 0; k < 3; ++k) {
    const auto phase = static_cast<LunarPhaseKind>(k);
    if (phase_depth(p.at_greatest, phase) <= 0) break;
    p.phases[k] = span_around([&](double h) { return phase_depth(in_shadow(span, h), phase) > 0; },
                              p.greatest);
  }
  return p;
}

}  // namespace ulm
