#include "eclipse_list/clock_windows.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "astro/hand_angles.h"
#include "astro/search_step.h"

namespace ulm {

namespace {

// A window lasts a few steps (the syzygy limit of 0.5 degrees is crossed at
// about 12 degrees a day); a day of margin holds any of them.
constexpr double kMarginDays = 1.0;

// Skipping steps that cannot show an eclipse.
//
// Every eclipse kind needs a syzygy: the moon hand within 0.5 degrees
// (kSyzygy) of the sun hand or of its opposite, both gaps taken between the
// single-precision copies of the angles. Let d be the true distance of the
// elongation (sun minus moon angle) from the nearer of 0 and 180 degrees.
//
// - The elongation is 12.19075 degrees a day times the moment (the two
//   rates' difference), whole turns aside. A step is 0.02083333395 day, so
//   from one step to the next d changes by at most 0.25397 degrees (d is
//   the distance to a set of points, so it changes no faster than the
//   elongation). Rounding the moment (its last place is below 1E-9 day for
//   |moment| < 1E7) adds nothing visible at this scale.
// - For |moment| < 1E7 days the hand angles are exact reductions of the
//   products 360 * moment + 146.25 etc., each below 4E9 and so rounded by
//   less than 1E-6 degree; narrowing to single precision (at most 1.6E-5
//   below 360) and the float subtractions of angle_gap (at most two
//   roundings of 1.6E-5 each) put the program's gaps within 1E-4 degree of
//   d. The estimate of d here, from the double angles, is within 1E-5.
//
// So with our estimate e at one step, the program's gap at a step j steps
// later is at least e - j * 0.25397 - 2E-4. It is not below 0.5 as long as
// j * 0.254 <= e - 0.5 - 0.01: those steps show no eclipse and are passed
// without being classified (their moments are still accumulated one by one,
// since the grid is the search's sums). The test compares the windows found
// this way with those of classifying every step over centuries.
constexpr double kSyzygyLimit = kSyzygy;
constexpr double kSlack = 0.01;
constexpr double kMaxChangePerStep = 0.254;
constexpr double kSkipMomentLimit = 1e7;

// How many of the steps after one at `moment` with angles `a` certainly show
// no eclipse.
int64_t steps_without_eclipse(double moment, const HandAngles& a) {
  if (!(std::fabs(moment) < kSkipMomentLimit)) return 0;
  const double elongation = std::fmod(std::fabs(a.sun - a.moon), 180.0);
  const double distance = std::min(elongation, 180.0 - elongation);
  const double room = distance - kSyzygyLimit - kSlack;
  if (!(room > 0)) return 0;
  return static_cast<int64_t>(room / kMaxChangePerStep);
}

// Reaching a far span. The grid's moments are sums, each rounded: the
// origin plus one step, plus another, and so on. The step is a float
// widened, a whole multiple of 2^-29 day (its last binary place). While the
// origin is such a multiple too and every sum stays below 2^24 days in
// size (about 45,900 years), every sum is a multiple of 2^-29 with at most
// 53 significant bits, which a double holds exactly: no sum is rounded,
// and the k-th step's moment is origin + k * step, computed exactly as
// well. The scan then begins just before the span instead of adding up the
// millions of steps between the origin and the span (for the canons' first
// years, 70 million). Any other origin (a typed one) is accumulated step
// by step as the search does.
constexpr int kStepQuantumExponent = -29;
constexpr int kExactSumsExponent = 24;

// The step before which the scan may begin (1: from the origin itself).
int64_t first_step_near(double origin, double step, double lo, double hi) {
  const double quantum = std::ldexp(1.0, kStepQuantumExponent);
  const double limit = std::ldexp(1.0, kExactSumsExponent);
  const double far = std::max(std::fabs(lo), std::fabs(hi)) + std::fabs(step);
  if (!(far < limit) || !(std::fabs(origin) < limit) || std::fmod(origin, quantum) != 0 ||
      std::fmod(step, quantum) != 0) {
    return 1;
  }
  // Steps before the span's near end, less one to be sure.
  const double to_span = (step > 0 ? lo : hi) - origin;
  const double before = std::floor(to_span / step) - 1;
  return before > 1 ? static_cast<int64_t>(before) : 1;
}

struct Step {
  int64_t index;  // 0 at the origin, negative before it
  double moment;
  EclipseKind kind;
};

// Classifies the steps from the origin in one direction while their moments
// stay within [lo, hi], adding the eclipse steps to `out`.
void scan_direction(double origin, float search_step, double lo, double hi, Scan scan,
                    std::vector<Step>& out) {
  const int64_t sign = search_step > 0 ? 1 : -1;
  const double step = step_days(search_step);
  const int64_t first = first_step_near(origin, step, lo, hi);
  // The moment of the step before the first, exact as the sums are.
  double moment = origin + static_cast<double>(first - 1) * step;
  int64_t skip = 0;
  for (int64_t k = first;; ++k) {
    moment = next_search_moment(moment, search_step);
    if (search_step > 0 ? moment > hi : moment < lo) break;
    if (moment < lo || moment > hi) continue;
    if (skip > 0) {
      --skip;
      continue;
    }
    if (!std::isfinite(moment)) continue;
    const HandAngles a = hand_angles(moment);
    const EclipseKind kind = eclipse_kind(a.sun, a.moon, a.dragon);
    if (kind != EclipseKind::NoEclipse) {
      out.push_back({sign * k, moment, kind});
    } else if (scan == Scan::SkipSafely) {
      skip = steps_without_eclipse(moment, a);
    }
  }
}

}  // namespace

int kind_depth(EclipseKind kind) {
  switch (kind) {
    case EclipseKind::TotalSolar:
    case EclipseKind::TotalLunar:
      return 3;
    case EclipseKind::PartialSolar:
    case EclipseKind::PartialLunar:
      return 2;
    case EclipseKind::Penumbral:
      return 1;
    case EclipseKind::NoEclipse:
      break;
  }
  return 0;
}

bool ClockWindow::solar() const {
  return !kinds.empty() &&
         (kinds.front() == EclipseKind::TotalSolar || kinds.front() == EclipseKind::PartialSolar);
}

EclipseKind ClockWindow::deepest() const {
  EclipseKind best = EclipseKind::NoEclipse;
  for (EclipseKind k : kinds) {
    if (kind_depth(k) > kind_depth(best)) best = k;
  }
  return best;
}

EclipseKind step_kind(double moment) {
  // As the search's display: a moment that is no finite number shows none.
  if (!std::isfinite(moment)) return EclipseKind::NoEclipse;
  const HandAngles a = hand_angles(moment);
  return eclipse_kind(a.sun, a.moon, a.dragon);
}

std::vector<ClockWindow> clock_windows(double origin, double from, double to, Scan scan) {
  const double lo = from - kMarginDays;
  const double hi = to + kMarginDays;
  std::vector<Step> steps;
  scan_direction(origin, -0.5f, lo, hi, scan, steps);
  std::reverse(steps.begin(), steps.end());
  if (origin >= lo && origin <= hi) {
    const EclipseKind kind = step_kind(origin);
    if (kind != EclipseKind::NoEclipse) steps.push_back({0, origin, kind});
  }
  scan_direction(origin, 0.5f, lo, hi, scan, steps);

  std::vector<ClockWindow> windows;
  for (size_t i = 0; i < steps.size();) {
    size_t j = i + 1;
    while (j < steps.size() && steps[j].index == steps[j - 1].index + 1) ++j;
    if (steps[i].moment >= from && steps[i].moment < to) {
      ClockWindow w;
      w.start = steps[i].moment;
      w.end = steps[j - 1].moment;
      for (size_t k = i; k < j; ++k) w.kinds.push_back(steps[k].kind);
      windows.push_back(std::move(w));
    }
    i = j;
  }
  return windows;
}

std::string_view kind_name(EclipseKind kind) {
  switch (kind) {
    case EclipseKind::TotalSolar:
      return "total-solar";
    case EclipseKind::PartialSolar:
      return "partial-solar";
    case EclipseKind::TotalLunar:
      return "total-lunar";
    case EclipseKind::PartialLunar:
      return "partial-lunar";
    case EclipseKind::Penumbral:
      return "penumbral";
    case EclipseKind::NoEclipse:
      break;
  }
  return "";
}

std::string kinds_text(const ClockWindow& window) {
  std::string text;
  for (EclipseKind k : window.kinds) {
    if (!text.empty()) text += '|';
    text += kind_name(k);
  }
  return text;
}

}  // namespace ulm
