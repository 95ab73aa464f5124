// Within one binade of the running sum every float is a multiple of the same
// unit u, and adding `step` moves the sum by the same whole number of units
// each time (the nearest to step/u). So a stretch of additions that stays
// inside the binade is a single integer multiply. Where the sum reaches a
// binade edge, or where a tie makes the move depend on the last bit, one
// real addition is made instead.
#include "screen/float_steps.h"

#include <cfloat>
#include <cmath>
#include <cstdlib>

#include "portable/portable.h"

namespace ulm {

namespace {

constexpr int64_t kBinadeLow = int64_t{1} << 23;   // |x|/u of the binade's smallest float
constexpr int64_t kBinadeHigh = int64_t{1} << 24;  // |x|/u of the next binade's first float

// 2^e, exactly, for e from -1022 to 1023 (the exponents of normal doubles):
// a grid's unit, and the factor that takes a sum to and from its units.
double power_of_two(int e) {
  return bit_cast<double>(static_cast<uint64_t>(e + 1023) << 52);
}

// Whole units per addition for a sum at `units` (signed, a multiple count of
// u) and a step of q units, or false when the move is not constant yet.
bool units_per_step(int64_t units, double q, int64_t& d) {
  const double f = std::floor(q);
  if (q - f != 0.5) {
    d = static_cast<int64_t>(std::round(q));
    return true;
  }
  // A tie rounds to the even neighbour, so the move depends on the parity
  // of the sum; from an even sum it is the same every time.
  if (units % 2 != 0) return false;
  const int64_t fi = static_cast<int64_t>(f);
  d = fi % 2 == 0 ? fi : fi + 1;
  return true;
}

}  // namespace

float stretch_value(int64_t units, int exp) {
  return static_cast<float>(static_cast<double>(units) * power_of_two(exp - 24));
}

SumStretch sum_stretch(float x, float step) {
  SumStretch st;
  if (std::fabs(x) >= FLT_MIN) {
    // Read off the float's own fields: |x| = mantissa * 2^(biased - 150),
    // with the mantissa's leading bit (2^23) made explicit, which puts |x|
    // in [2^(exp-1), 2^exp) for exp = biased - 126 and makes the mantissa
    // its count of units 2^(exp - 24).
    const auto bits = bit_cast<uint32_t>(x);
    const int biased = static_cast<int>(bits >> 23 & 0xFF);
    const auto mantissa = static_cast<int64_t>(bits & 0x7FFFFF) | kBinadeLow;
    st.exp = biased - 126;
    st.units = (bits >> 31) != 0 ? -mantissa : mantissa;
    // step / unit, exactly: a product with a power of two.
    const double q = static_cast<double>(step) * power_of_two(24 - st.exp);
    int64_t d = 0;
    if (std::fabs(q) < static_cast<double>(kBinadeHigh) && units_per_step(st.units, q, d)) {
      st.per_step = d;
      // The move is exact while the sum keeps at least half a unit off
      // both binade edges, so that its rounding stays on this grid.
      const int64_t mag = std::llabs(st.units);
      const int64_t grow = st.units < 0 ? -d : d;  // change of |x| per addition
      if (grow > 0) {
        st.count = static_cast<uint64_t>((kBinadeHigh - 1 - mag) / grow);
      } else if (grow < 0) {
        st.count = static_cast<uint64_t>((mag - (kBinadeLow + 1)) / -grow);
      } else if (mag > kBinadeLow) {
        st.count = UINT64_MAX;  // every further addition gives x back
      }
    }
  } else if (std::fabs(step) < FLT_MIN) {
    // Zero and subnormals lie on one grid of 2^-149 up to FLT_MIN, where
    // adding a subnormal step is exact, also across zero.
    const double unit = power_of_two(-149);
    st.exp = -149 + 24;
    st.units = static_cast<int64_t>(static_cast<double>(x) / unit);
    st.per_step = static_cast<int64_t>(static_cast<double>(step) / unit);
    const int64_t room = kBinadeLow - 1;
    const int64_t safe =
        st.per_step > 0 ? (room - st.units) / st.per_step : (st.units + room) / -st.per_step;
    st.count = safe > 0 ? static_cast<uint64_t>(safe) : 0;
  }
  return st;
}

float repeated_add(float start, float step, uint64_t n) {
  float x = start;
  if (n == 0) return x;
  // Infinities and NaN: one addition settles the value for good.
  if (!std::isfinite(x) || !std::isfinite(step)) return x + step;
  if (step == 0.0f) return x + step;  // keeps the sign rule of -0 + 0

  while (n > 0) {
    if (!std::isfinite(x)) return x;  // overflowed: stays infinite
    const SumStretch st = sum_stretch(x, step);
    if (st.count == 0) {
      const float next = x + step;
      if (next == x) return x;  // the same addition comes again: stuck for good
      x = next;
      --n;
      continue;
    }
    if (st.per_step == 0) return x;
    const uint64_t take = st.count < n ? st.count : n;
    x = stretch_value(st.units + static_cast<int64_t>(take) * st.per_step, st.exp);
    n -= take;
  }
  return x;
}

}  // namespace ulm
