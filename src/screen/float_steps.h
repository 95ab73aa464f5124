// Skipping ahead in a single-precision running sum.
#pragma once

#include <cstdint>

namespace ulm {

// The value of `start` after `n` single-precision additions of `step`, each
// rounded to nearest (ties to even) as `x = x + step` would do, bit for bit.
// Takes time in the number of binades crossed, not in n, so that a line can
// start its walk at the first pixel on the surface however far away its
// first end point lies.
float repeated_add(float start, float step, uint64_t n);

// A stretch of the running sum x, x + step, ... that integer arithmetic gives
// exactly: after j additions, for j = 0..count, the sum is
// (units + j * per_step) * 2^(exp - 24). All of it lies on one grid of
// floats, so it keeps the sign of `units` unless the grid is that of the
// subnormals. count 0 means that the next addition has to be made as a real
// one; a sum that no longer moves has per_step 0 and a count of UINT64_MAX.
struct SumStretch {
  int64_t units = 0;
  int64_t per_step = 0;
  int exp = 0;
  uint64_t count = 0;
};

// The stretch from a finite `x` with a finite, non-zero `step`.
SumStretch sum_stretch(float x, float step);

// The running sum at `units` on the grid of a stretch with this `exp`:
// units * 2^(exp - 24), as a float.
float stretch_value(int64_t units, int exp);

}  // namespace ulm
