// The clock's eclipse windows against the real eclipses of the canons.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "eclipse_list/canon.h"
#include "eclipse_list/clock_windows.h"

namespace ulm {

// A real eclipse counts as caught when the middle of the nearest window of
// its family lies within this many days of its greatest eclipse; a window
// with no real eclipse of its family that near is a false alarm.
inline constexpr double kCaughtDays = 2.0;

// One line of the comparison: a real eclipse (caught or missed) or a false
// alarm (no real eclipse, a window).
struct Comparison {
  std::optional<RealEclipse> real;
  std::optional<ClockWindow> window;
  Family family = Family::Solar;
  // Real greatest eclipse minus the window's middle, in hours.
  std::optional<double> offset_hours;
};

// Every real eclipse with its greatest eclipse in [from, to), joined with the
// nearest window of its family, and every window starting in [from, to) that
// is a false alarm; in time order. `windows` may reach beyond the span (a
// real eclipse near an edge may be caught by a window outside it); both
// lists are in time order.
std::vector<Comparison> compare_with_canon(const std::vector<RealEclipse>& real,
                                           const std::vector<ClockWindow>& windows, double from,
                                           double to);

// The header and the lines of the comparison as CSV.
std::string comparison_csv(const std::vector<Comparison>& rows);

}  // namespace ulm
