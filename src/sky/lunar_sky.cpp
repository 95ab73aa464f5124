#include "sky/lunar_sky.h"

#include <cmath>

namespace ulm {

namespace {

constexpr double kScanHours = 10.0 / 60.0;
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

double nearest_axis(const SkySpan& span, double guess) {
  const double golden = (std::sqrt(5.0) - 1) / 2;
  double a = guess - kScanHours, b = guess + kScanHours;
  double x1 = b - golden * (b - a), x2 = a + golden * (b - a);
  double f1 = in_shadow(span, x1).from_axis, f2 = in_shadow(span, x2).from_axis;
  while (b - a > 5e-6) {
    if (f1 < f2) {
      b = x2, x2 = x1, f2 = f1;
      x1 = b - golden * (b - a);
      f1 = in_shadow(span, x1).from_axis;
    } else {
      a = x1, x1 = x2, f1 = f2;
      x2 = a + golden * (b - a);
      f2 = in_shadow(span, x2).from_axis;
    }
  }
  return (a + b) / 2;
}

// The instant a phase begins or ends, between `outside` and `inside`.
double phase_limit(const SkySpan& span, int phase, double outside, double inside) {
  while (std::abs(inside - outside) > 5e-6) {
    const double middle = (outside + inside) / 2;
    (depth(in_shadow(span, middle), phase) > 0 ? inside : outside) = middle;
  }
  return (outside + inside) / 2;
}

}  // namespace

LunarSky lunar_sky(const RealEclipse& eclipse, const Observer& observer) {
  const SkySpan span = eclipse_span(eclipse);
  double best = -kSpanHours;
  double best_off = in_shadow(span, best).from_axis;
  for (double h = -kSpanHours + kScanHours; h <= kSpanHours; h += kScanHours) {
    const double off = in_shadow(span, h).from_axis;
    if (off < best_off) best = h, best_off = off;
  }
  const double greatest = nearest_axis(span, best);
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
    double begin = greatest, end = greatest;
    while (begin > -kSpanHours && depth(in_shadow(span, begin), phase) > 0) begin -= kScanHours;
    while (end < kSpanHours && depth(in_shadow(span, end), phase) > 0) end += kScanHours;
    begin = phase_limit(span, phase, begin, std::min(begin + kScanHours, greatest));
    end = phase_limit(span, phase, end, std::max(end - kScanHours, greatest));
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
