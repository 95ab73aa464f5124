// The arithmetic of the eclipse search's grid: how the moment of an entered
// date and time is formed, and how one search step advances it. The search,
// the main line and the eclipse list share it, so that the list visits
// exactly the moments the search shows.
#pragma once

#include <cmath>

#include "astro/calendar.h"
#include "astro/hand_angles.h"

namespace ulm {

// The step in days: formed in single precision, then widened. Half an hour
// becomes 0.02083333395421505 day, a little more than 1/48.
inline double step_days(float search_step) {
  return static_cast<double>(search_step / 24.0f);
}

// One search step from `moment`; repeated, this is the grid the search visits.
inline double next_search_moment(double moment, float search_step) {
  return moment + step_days(search_step);
}

// The moment of an entered date (single precision, as the date entry reads
// it) and part of the day, in days from the clock epoch.
inline double entered_moment(float day, float month, float year, double day_fraction) {
  const double julian_day = date_to_julian_day(day, month, year);
  return std::floor(julian_day) + day_fraction - kClockEpoch;
}

}  // namespace ulm
