// Rounding of floating-point values to whole pixels and palette indices.
//
// Both helpers saturate: values beyond the int range give INT_MAX or INT_MIN,
// and NaN gives INT_MIN, which lies off every surface and is no palette
// index. A plain cast would be undefined for such values.
#include <climits>
#include <cmath>
#include <cstdint>

#include "screen/screen.h"

namespace ulm {

namespace {

// Half-way points just beyond the int range; values from here on saturate.
constexpr double kAboveMax = 2147483647.5;
constexpr double kBelowMin = -2147483648.5;

}  // namespace

int round_half_even(double v) {
  if (std::isnan(v) || v <= kBelowMin) return INT_MIN;
  if (v >= kAboveMax) return INT_MAX;
  // Done by hand rather than with nearbyint so that the result does not
  // depend on the current rounding mode. v - floor(v) is exact.
  // Within the range checked above floor(v) is a whole number that an int64
  // holds, so its parity is that of the integer.
  const double r = std::floor(v);
  const double frac = v - r;
  const auto whole = static_cast<int64_t>(r);
  const bool up = frac > 0.5 || (frac == 0.5 && whole % 2 != 0);
  return static_cast<int>(up ? whole + 1 : whole);
}

int round_half_away(double v) {
  if (std::isnan(v) || v <= kBelowMin) return INT_MIN;
  if (v >= kAboveMax) return INT_MAX;
  // std::round rounds halves away from zero exactly; floor(v + 0.5) would
  // misround 0.49999999999999994.
  return static_cast<int>(std::round(v));
}

}  // namespace ulm
