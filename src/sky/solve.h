// The searches over an eclipse's span that the solar and the lunar sky share:
// the least of a quantity (the distance of the Sun's and the Moon's centres,
// the Moon's distance from the shadow's axis) and the instants a phase
// begins and ends. Times are hours from the span's centre; every result is
// found to about 0.02 s.
#pragma once

#include <algorithm>
#include <cmath>

#include "sky/sky_span.h"

namespace ulm {

// The grid the span is scanned on first: ten minutes.
inline constexpr double kScanHours = 10.0 / 60.0;

// How close the searches below close in on their instant: 5e-6 h, 0.018 s.
inline constexpr double kSolvedHours = 5e-6;

// The instant of the grid from -kSpanHours to kSpanHours where `value` is
// least (the first of equal ones).
template <typename Value>
double least_on_grid(Value value) {
  double best = -kSpanHours;
  double best_value = value(best);
  for (double h = -kSpanHours + kScanHours; h <= kSpanHours; h += kScanHours) {
    const double v = value(h);
    if (v < best_value) best = h, best_value = v;
  }
  return best;
}

// The instant of least `value` within one grid step of `guess`, by
// golden-section search, to `solved` hours.
template <typename Value>
double least_near(Value value, double guess, double solved = kSolvedHours) {
  const double golden = (std::sqrt(5.0) - 1) / 2;
  double a = guess - kScanHours, b = guess + kScanHours;
  double x1 = b - golden * (b - a), x2 = a + golden * (b - a);
  double f1 = value(x1), f2 = value(x2);
  while (b - a > solved) {
    if (f1 < f2) {
      b = x2, x2 = x1, f2 = f1;
      x1 = b - golden * (b - a);
      f1 = value(x1);
    } else {
      a = x1, x1 = x2, f1 = f2;
      x2 = a + golden * (b - a);
      f2 = value(x2);
    }
  }
  return (a + b) / 2;
}

// The instant between `outside` and `inside` where `holds` turns, by
// bisection: it holds at `inside` and not at `outside`.
template <typename Holds>
double limit_between(Holds holds, double outside, double inside) {
  while (std::abs(inside - outside) > kSolvedHours) {
    const double middle = (outside + inside) / 2;
    (holds(middle) ? inside : outside) = middle;
  }
  return (outside + inside) / 2;
}

// The first and the last instant of the time around `greatest` while
// `holds`, which it does at `greatest`: stepped out on the grid as far as
// the span's ends, then each end found by bisection.
struct HoursSpan {
  double begin = 0;
  double end = 0;
};
template <typename Holds>
HoursSpan span_around(Holds holds, double greatest) {
  double begin = greatest, end = greatest;
  while (begin > -kSpanHours && holds(begin)) begin -= kScanHours;
  while (end < kSpanHours && holds(end)) end += kScanHours;
  begin = limit_between(holds, begin, std::min(begin + kScanHours, greatest));
  end = limit_between(holds, end, std::max(end - kScanHours, greatest));
  return {begin, end};
}

}  // namespace ulm
