// The straight line of the graphics layer.
//
// The end points are rounded to whole pixels (halves to even). The line then
// takes one pixel per step along its longer axis (the vertical one when both
// extents are equal), from the first end point to the second, both included.
// The other coordinate starts at the first end point and is advanced by one
// single-precision amount, extent / steps, at every step; each pixel rounds
// it halves away from zero. Pixel k from the first end point is drawn when
// bit 15 - (k mod 16) of the pattern is set.
//
// Only the steps whose long-axis coordinate lies on the surface are walked.
// The running sum is brought to the first of them by repeated_add, which
// gives the very value the walk from the first end point would have reached,
// so a line from far off the surface draws the same pixels, in the same
// pattern phase, as if it had been walked in full, and takes at most one
// screen width of steps.
#include <cmath>
#include <cstdlib>

#include "screen/float_steps.h"
#include "screen/screen.h"

namespace ulm {

namespace {

// round_half_away for the running coordinate, without a library call for the
// values a line on the surface takes: v - trunc(v) is exact in float.
inline int round_minor(float v) {
  if (!(v > -1e9f && v < 1e9f)) return round_half_away(v);
  const int t = static_cast<int>(v);
  const float frac = v - static_cast<float>(t);
  return frac >= 0.5f ? t + 1 : frac <= -0.5f ? t - 1 : t;
}

}  // namespace

void draw_line(Screen& s, float x1, float y1, float x2, float y2, int colour, uint16_t pattern) {
  s.last = {x2, y2};
  if (std::isnan(x1) || std::isnan(y1) || std::isnan(x2) || std::isnan(y2)) return;

  // 64 bits: the extent of a line between saturated end points is 2^32.
  const int64_t ax = round_half_even(x1);
  const int64_t ay = round_half_even(y1);
  const int64_t bx = round_half_even(x2);
  const int64_t by = round_half_even(y2);
  const bool vertical = std::llabs(by - ay) >= std::llabs(bx - ax);

  // "major" is the axis that advances by one pixel per step.
  const int64_t major0 = vertical ? ay : ax;
  const int64_t major_extent = vertical ? by - ay : bx - ax;
  const int64_t minor0 = vertical ? ax : ay;
  const int64_t minor_extent = vertical ? bx - ax : by - ay;
  const int64_t major_size = vertical ? kHeight : kWidth;
  const int64_t minor_size = vertical ? kWidth : kHeight;
  const int64_t steps = std::llabs(major_extent);
  const int64_t dir = major_extent >= 0 ? 1 : -1;

  // Steps k in [first, last] have their major coordinate on the surface.
  int64_t first = dir > 0 ? -major0 : major0 - (major_size - 1);
  int64_t last = dir > 0 ? major_size - 1 - major0 : major0;
  if (first < 0) first = 0;
  if (last > steps) last = steps;
  if (first > last) return;

  const float inc =
      steps == 0 ? 0.0f : static_cast<float>(minor_extent) / static_cast<float>(steps);
  float minor = repeated_add(static_cast<float>(minor0), inc, static_cast<uint64_t>(first));
  const uint8_t c = static_cast<uint8_t>(colour & 15);
  for (int64_t k = first; k <= last; ++k, minor = minor + inc) {
    if (((pattern >> (15 - (k & 15))) & 1) == 0) continue;
    const int m = round_minor(minor);
    if (m < 0 || m >= minor_size) continue;
    const int a = static_cast<int>(major0 + dir * k);
    if (vertical) {
      s.pixel(m, a) = c;
    } else {
      s.pixel(a, m) = c;
    }
  }
}

}  // namespace ulm
