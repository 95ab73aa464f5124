#include "sky/lunar_sky.h"

#include <cmath>

#include "sky/solve.h"

namespace ulm {

namespace {

// The Earth's shadow by Danjon's rule: the Earth's mean radius grown by 1/85
// for its atmosphere.
constexpr double kShadowEarthRadiusKm = 6371.0 * (1.0 + 1.0 / 85.0);

// Where the Moon stands in the Earth's shadow, in kilometres at the Moon's
// distance: from the shadow's axis, and the radii of the umbra and the
// penumbra there.
struct InShadow {
  double from_axis = 0;
  double umbra = 0;
  double penumbra = 0;
};

InShadow in_shadow(const SkySpan& span, double hours) {
  const Bodies b = bodies_at(span, hours);
  const double sun_distance =
      std::sqrt(b.sun[0] * b.sun[0] + b.sun[1] * b.sun[1] + b.sun[2] * b.sun[2]);
  // The shadow's axis points away from the Sun.
  double along = 0;
  for (int c = 0; c < 3; ++c) along -= b.moon[c] * b.sun[c] / sun_distance;
  double off_axis = 0;
  for (int c = 0; c < 3; ++c) {
    const double o = b.moon[c] + along * b.sun[c] / sun_distance;
    off_axis += o * o;
  }
  InShadow s;
  s.from_axis = std::sqrt(off_axis);
  s.umbra = kShadowEarthRadiusKm - along * (kSunRadiusKm - kShadowEarthRadiusKm) / sun_distance;
  s.penumbra = kShadowEarthRadiusKm + along * (kSunRadiusKm + kShadowEarthRadiusKm) / sun_distance;
  return s;
}

// How far inside a phase's limit the Moon is (positive while the phase
// lasts): the penumbra touched, the umbra touched, the Moon wholly in it.
double depth(const InShadow& s, int phase) {
  switch (phase) {
    case 0:
      return s.penumbra + kMoonRadiusKm - s.from_axis;
    case 1:
      return s.umbra + kMoonRadiusKm - s.from_axis;
    default:
      return s.umbra - kMoonRadiusKm - s.from_axis;
  }
}

}  // namespace

LunarSky lunar_sky(const RealEclipse& eclipse, const Observer& observer) {
  const SkySpan span = eclipse_span(eclipse);
  // Nearest the shadow's axis on a ten-minute grid over the span, then exactly.
  const auto from_axis = [&](double h) { return in_shadow(span, h).from_axis; };
  const double greatest = least_near(from_axis, least_on_grid(from_axis));
  const InShadow at_greatest = in_shadow(span, greatest);

  LunarSky sky;
  sky.greatest = moment_at(eclipse, greatest);
  sky.umbral_magnitude = depth(at_greatest, 1) / (2 * kMoonRadiusKm);
  sky.penumbral_magnitude = depth(at_greatest, 0) / (2 * kMoonRadiusKm);
  const auto moon_altitude = [&](double h) {
    const LocalSky local = local_sky(span, observer, h);
    return altitude_deg(local.moon, local.zenith);
  };
  sky.moon_altitude_deg = moon_altitude(greatest);

  constexpr Seen kPhaseSeen[3] = {Seen::Penumbral, Seen::Partial, Seen::Total};
  for (int phase = 0; phase < 3; ++phase) {
    if (depth(at_greatest, phase) <= 0) break;
    const auto [begin, end] =
        span_around([&](double h) { return depth(in_shadow(span, h), phase) > 0; }, greatest);
    sky.phases[phase] = {true, moment_at(eclipse, begin), moment_at(eclipse, end)};
    sky.deepest = kPhaseSeen[phase];
    if (any_instant(begin, end, kScanHours,
                    [&](double h) { return moon_altitude(h) > kHorizonDeg; })) {
      sky.seen = kPhaseSeen[phase];
    }
  }
  return sky;
}

}  // namespace ulm
