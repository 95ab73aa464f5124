#include "astro/hand_angles.h"

#include <bit>
#include <cmath>
#include <cstdint>

#include "astro/narrow.h"
#include "portable/portable.h"

namespace ulm {

namespace {

// Degrees per day. The moon hand lags the sun by 360/29.5305891 degrees a
// day (the synodic month); the dragon hand gains 1.03860135 degrees a day on
// it (the eclipse year).
constexpr double kSunRate = 360.0;
constexpr double kMoonRate = 347.80925;
constexpr double kDragonRate = 361.03860135;
// At the epoch sun and moon stand together at kEpochAngle (09:45 GMT); the
// node axis stands 13 degrees behind them.
constexpr double kDragonOffset = 13.0;

// 2^53 times the lowest set bit of the period. Below this magnitude the last
// place of an angle divides the period, so stepping the angle by the period
// is exact.
double exact_limit(float period) {
  const auto bits = bit_cast<std::uint32_t>(period);
  const int biased = static_cast<int>((bits >> 23) & 0xFFu);
  const std::uint32_t fraction = bits & 0x7FFFFFu;
  const std::uint32_t mantissa = biased == 0 ? fraction : (fraction | 0x800000u);
  const int low_bit = (biased == 0 ? -149 : biased - 150) + std::countr_zero(mantissa);
  return bit_cast<double>(static_cast<std::uint64_t>(1023 + 53 + low_bit) << 52);
}

}  // namespace

// Stepping from a positive a takes the rests r_k = a - p(2k + 1), k = 0, 1,
// ..., and stops at the first that passes the float test |r| <= p. Below
// exact_limit every step is exact. With a = 2p*q + m, 0 <= m < 2p, the rests
// fall by 2p a step, so the first to pass is r_(q-1) = m + p if that still
// passes (only for m <= 2^-16 with p = 360), else r_q = m - p; both are exact
// doubles. For a < 2p (q = 0) this is the single first step a - p, rounding
// included. Below zero everything mirrors, the rounding too, so the work is
// done on |angle| and the sign put back afterwards. No branch depends on the
// size of the angle below exact_limit: the time is the same for every moment.
double reduce_angle(double angle, float period) {
  if (!std::isfinite(angle) || !(period > 0.0f) || !std::isfinite(period)) return 0.0;
  const double p = period;
  const double a = std::fabs(angle);
  double rest;
  if (a < exact_limit(period)) {
    const double two_p = p + p;
    // The quotient is whole after the floor, never one too many: a is a
    // multiple of its last place u, which divides 2p, so a / 2p is either
    // whole or at least u / 2p short of the next whole number, more than the
    // rounding error of the division. Then q * 2p and m are exact too.
    const double q = std::floor(a / two_p);
    const double m = a - q * two_p;
    const double one_step_earlier = m + p;
    const bool passes = narrow_to_float(one_step_earlier) <= period;
    rest = ((q >= 1.0) & passes) ? one_step_earlier : m - p;
  } else {
    rest = std::fmod(a, p);
  }
  if (!(angle > 0.0)) rest = -rest;
  if (rest == 0.0) rest = 0.0;  // an exact zero rest is +0, whatever the sign
  if (rest < 0.0) rest += 360.0;
  return rest;
}

HandAngles hand_angles(double moment) {
  HandAngles h;
  h.moon = reduce_angle(kEpochAngle + kMoonRate * moment, 360.0f);
  h.sun = reduce_angle(kEpochAngle + kSunRate * moment, 360.0f);
  h.dragon = reduce_angle((kEpochAngle + kDragonRate * moment) - kDragonOffset, 360.0f);
  return h;
}

}  // namespace ulm
