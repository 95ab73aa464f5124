// Rounding a double to single precision without undefined behaviour.
#pragma once

#include <cmath>
#include <limits>

namespace ulm {

// The IEEE conversion of a double to float: nearest, ties to even; values
// beyond the float range become +-infinity and NaN stays NaN. A plain
// static_cast is undefined for out-of-range values, and a typed year such as
// 1E+38 carries such values into the single-precision steps of the model.
inline float narrow_to_float(double v) {
  constexpr double kMax = std::numeric_limits<float>::max();
  // Half a unit in the last place above the largest float. The largest float
  // has an odd last bit, so this tie already rounds to infinity.
  constexpr double kOverflow = kMax + 0x1p103;
  constexpr float kInf = std::numeric_limits<float>::infinity();
  if (std::isnan(v)) return std::numeric_limits<float>::quiet_NaN();
  if (v >= kOverflow) return kInf;
  if (v <= -kOverflow) return -kInf;
  if (v > kMax) return std::numeric_limits<float>::max();
  if (v < -kMax) return -std::numeric_limits<float>::max();
  return static_cast<float>(v);
}

}  // namespace ulm
