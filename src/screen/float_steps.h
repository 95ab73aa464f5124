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

}  // namespace ulm
