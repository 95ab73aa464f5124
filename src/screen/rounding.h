// Rounding of floating-point values to whole pixels and palette indices.
//
// Both helpers saturate: values beyond the int range give INT_MAX or INT_MIN,
// and NaN gives INT_MIN, which lies off every surface and is no palette
// index. A plain cast would be undefined for such values.
//
// They are inline and use no library rounding: the drawing code calls them
// for every end point, centre and seed, dozens of times a search step, and
// the result must not depend on the current rounding mode.
#pragma once

#include <climits>
#include <cmath>
#include <cstdint>

namespace ulm {

namespace rounding_detail {

// Half-way points just beyond the int range; values from here on saturate.
inline constexpr double kAboveMax = 2147483647.5;
inline constexpr double kBelowMin = -2147483648.5;

}  // namespace rounding_detail

// Nearest whole number, halves to even; saturates.
inline int round_half_even(double v) {
  using namespace rounding_detail;
  if (std::isnan(v) || v <= kBelowMin) return INT_MIN;
  if (v >= kAboveMax) return INT_MAX;
  // Towards zero: between the limits an int64 holds it, and v - t is exact.
  const auto t = static_cast<int64_t>(v);
  const int64_t whole = static_cast<double>(t) > v ? t - 1 : t;  // floor(v)
  const double frac = v - static_cast<double>(whole);            // in [0, 1), exact
  const bool up = frac > 0.5 || (frac == 0.5 && whole % 2 != 0);
  return static_cast<int>(up ? whole + 1 : whole);
}

// Nearest whole number, halves away from zero; saturates. (floor(v + 0.5)
// would misround 0.49999999999999994: the sum rounds up to 1.)
inline int round_half_away(double v) {
  using namespace rounding_detail;
  if (std::isnan(v) || v <= kBelowMin) return INT_MIN;
  if (v >= kAboveMax) return INT_MAX;
  const auto t = static_cast<int64_t>(v);          // towards zero
  const double frac = v - static_cast<double>(t);  // in (-1, 1), exact
  return static_cast<int>(frac >= 0.5 ? t + 1 : frac <= -0.5 ? t - 1 : t);
}

}  // namespace ulm
