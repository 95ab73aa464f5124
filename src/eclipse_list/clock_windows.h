// The clock's eclipse windows: runs of consecutive search steps at which the
// clock shows an eclipse, on the grid the search visits from an origin.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "astro/eclipse.h"

namespace ulm {

// A run of consecutive search steps classified as an eclipse. Moments are in
// days from the clock epoch.
struct ClockWindow {
  double start = 0;                // the first step's moment
  double end = 0;                  // the last step's moment
  std::vector<EclipseKind> kinds;  // one per step, in time order

  double middle() const { return start + (end - start) / 2; }
  bool solar() const;
  // The deepest kind of the run: total before partial before penumbral.
  EclipseKind deepest() const;
};

// How deep a kind is: 3 total, 2 partial, 1 penumbral, 0 none.
int kind_depth(EclipseKind kind);

// The kind the search reports for a step at `moment`.
EclipseKind step_kind(double moment);

// SkipSafely classifies only the steps that may show an eclipse (the others
// provably do not); Every classifies each step.
enum class Scan { SkipSafely, Every };

// The windows whose first step lies in [from, to). The steps are the moments
// the search visits from `origin`: forwards (+0.5 h a step) for moments after
// it, backwards (-0.5 h) for moments before it, each accumulated from the
// origin by the search's own addition; the origin itself, the moment the
// clock shows first, is a step too. The scan reaches a day beyond the span
// so that a window at either edge is found whole.
std::vector<ClockWindow> clock_windows(double origin, double from, double to,
                                       Scan scan = Scan::SkipSafely);

// "total-solar", "partial-solar", "total-lunar", "partial-lunar",
// "penumbral"; empty for NoEclipse.
std::string_view kind_name(EclipseKind kind);
// The kinds of a window joined with '|'.
std::string kinds_text(const ClockWindow& window);

}  // namespace ulm
