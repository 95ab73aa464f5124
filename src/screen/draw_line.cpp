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
//
// The walk itself goes by stretches of the running sum that stay on one
// grid of floats (sum_stretch): there every addition moves the sum by the
// same whole number of grid units, so the sum and its rounding are integer
// arithmetic, with the very values the float additions give. That frees
// each pixel from waiting for the float addition of the one before.
#include <algorithm>
#include <bit>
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

// Plots the pixels of the line: step k at minor coordinate m. The major
// axis runs along rows (vertical lines) or along a row (horizontal ones);
// the strides turn both coordinates into an offset on the surface, which
// goes to `put`.
template <typename Put>
struct Plot {
  Put put;
  int64_t major_stride;
  int64_t minor_stride;
  int64_t major0;
  int64_t dir;
  int64_t minor_size;
  uint16_t pattern;

  bool drawn(int64_t k) const { return ((pattern >> (15 - (k & 15))) & 1) != 0; }
  // How many steps from k on are not drawn (the pattern has a bit set).
  int64_t gap(int64_t k) const {
    const auto r = static_cast<unsigned>(k & 15);
    const auto ahead = static_cast<uint16_t>(pattern << r | pattern >> ((16 - r) & 15));
    return std::countl_zero(ahead);
  }

  void operator()(int64_t k, int64_t m) {
    if (!drawn(k) || m < 0 || m >= minor_size) return;
    put((major0 + dir * k) * major_stride + m * minor_stride);
  }
};

// Steps k .. k + n - 1 of a stretch: the sum after j of its additions is
// (units + j * per_step) * 2^(exp - 24), rounded halves away from zero.
template <typename Put>
void plot_stretch(Plot<Put>& plot, int64_t k, int64_t n, const SumStretch& st) {
  const int shift = 24 - st.exp;
  // The whole stretch lies on one grid: at least 2^23 in size when the grid
  // unit is 1 or more (far off the surface), below one half when the unit is
  // 2^-25 or less.
  if (shift <= 0) return;
  if (shift >= 25) {
    for (int64_t j = 0; j < n; ++j) plot(k + j, 0);
    return;
  }
  const int64_t half = int64_t{1} << (shift - 1);
  // The stretch keeps its sign; work on the magnitude, so that rounding
  // half away from zero is rounding half up.
  const bool negative = st.units < 0;
  int64_t mag = negative ? -st.units : st.units;
  const int64_t move = negative ? -st.per_step : st.per_step;
  const int64_t major_step = plot.dir * plot.major_stride;
  int64_t major = (plot.major0 + plot.dir * k) * plot.major_stride;
  const int64_t end = k + n;
  // A stretch wholly on the surface (the rounded magnitude only grows or
  // only shrinks along it) needs no test of it at each step; a solid one
  // none at all.
  if (!negative &&
      std::max((mag + half) >> shift, (mag + (n - 1) * move + half) >> shift) < plot.minor_size) {
    if (plot.pattern == 0xFFFF) {
      for (; k < end; ++k, mag += move, major += major_step) {
        plot.put(major + ((mag + half) >> shift) * plot.minor_stride);
      }
    } else if (plot.pattern != 0) {
      // A dashed one goes from drawn step to drawn step.
      while (k < end) {
        if (plot.drawn(k)) {
          plot.put(major + ((mag + half) >> shift) * plot.minor_stride);
          ++k;
          mag += move;
          major += major_step;
          continue;
        }
        const int64_t skip = std::min(plot.gap(k), end - k);
        k += skip;
        mag += skip * move;
        major += skip * major_step;
      }
    }
    return;
  }
  for (; k < end; ++k, mag += move, major += major_step) {
    // The rounded magnitude; in a negative stretch only 0 is on the surface.
    const int64_t m = (mag + half) >> shift;
    const bool on_surface = negative ? m == 0 : m < plot.minor_size;
    if (on_surface && plot.drawn(k)) plot.put(major + m * plot.minor_stride);
  }
}

// The pixels of the line, in the order the line takes them, as offsets on
// the surface; returns `put` as it is after them.
template <typename Put>
Put walk_line(float x1, float y1, float x2, float y2, uint16_t pattern, Put put) {
  if (std::isnan(x1) || std::isnan(y1) || std::isnan(x2) || std::isnan(y2)) return put;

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
  if (first > last) return put;

  const float inc =
      steps == 0 ? 0.0f : static_cast<float>(minor_extent) / static_cast<float>(steps);
  float minor = repeated_add(static_cast<float>(minor0), inc, static_cast<uint64_t>(first));
  Plot<Put> plot{put,    vertical ? kWidth : 1, vertical ? 1 : kWidth, major0, dir, minor_size,
                 pattern};
  if (inc == 0.0f) {
    const int64_t m = round_minor(minor);
    for (int64_t k = first; k <= last; ++k) plot(k, m);
    return plot.put;
  }
  int64_t k = first;
  while (k <= last) {
    const SumStretch st = sum_stretch(minor, inc);
    if (st.count == 0) {
      plot(k, round_minor(minor));
      minor = minor + inc;
      ++k;
      continue;
    }
    const uint64_t left = static_cast<uint64_t>(last - k) + 1;
    const int64_t n = static_cast<int64_t>(st.count < left ? st.count : left);
    plot_stretch(plot, k, n, st);
    k += n;
    if (k <= last) minor = stretch_value(st.units + n * st.per_step, st.exp);
  }
  return plot.put;
}

}  // namespace

void draw_line(Screen& s, float x1, float y1, float x2, float y2, int colour, uint16_t pattern) {
  s.last = {x2, y2};
  uint8_t* const pixels = s.pixels.data();
  const auto c = static_cast<uint8_t>(colour & 15);
  walk_line(x1, y1, x2, y2, pattern, [pixels, c](int64_t at) { pixels[at] = c; });
}

size_t draw_line_pixels(Screen& s, float x1, float y1, float x2, float y2, int colour,
                        uint16_t pattern, uint32_t* out) {
  s.last = {x2, y2};
  // Sets a pixel and writes down where.
  struct Record {
    uint8_t* pixels;
    uint8_t colour;
    uint32_t* end;
    void operator()(int64_t at) {
      pixels[at] = colour;
      *end++ = static_cast<uint32_t>(at);
    }
  };
  const Record done = walk_line(x1, y1, x2, y2, pattern,
                                Record{s.pixels.data(), static_cast<uint8_t>(colour & 15), out});
  return static_cast<size_t>(done.end - out);
}

}  // namespace ulm
