// One display of the clock, shared by the first display and every search step.
#include <cmath>

#include "app/dialogue.h"
#include "astro/calendar.h"
#include "astro/clock_epoch.h"
#include "astro/hand_angles.h"
#include "astro/narrow.h"
#include "draw/clock.h"
#include "draw/search_steps.h"

namespace ulm {

void take_moment(RunState& state, Display display) {
  const HandAngles angles = hand_angles(state.moment);
  state.sun_angle = angles.sun;
  state.moon_angle = angles.moon;
  state.dragon_angle = angles.dragon;

  // The Julian day of 0 h of the civil day that holds the moment. The first
  // display goes through single precision, which shows from 2^23 days on.
  const double days_from_epoch_day = state.moment + kEpochDayFraction;
  double day_number = std::floor(days_from_epoch_day) + kEpochDayJulian;
  if (display == Display::First) day_number = narrow_to_float(day_number);
  const CalendarDate date = julian_day_to_date(day_number);
  state.day = date.day;
  state.month = date.month;
  state.year = date.year;

  if (display == Display::First) {
    state.day_fraction = state.entered_hours / 24;
  } else {
    state.day_fraction = days_from_epoch_day - std::floor(days_from_epoch_day);
  }
}

ClockPicture clock_picture(const RunState& state) {
  return {state.day,       state.month,      state.year,        state.day_fraction,
          state.sun_angle, state.moon_angle, state.dragon_angle};
}

EclipseKind moment_eclipse(const RunState& state) {
  // A moment that is no finite number (a year beyond about 9E+35 overflows
  // the Julian day) has no hand positions: the hands stand at the fixed angle
  // that such values reduce to, and no eclipse is claimed for them.
  if (!std::isfinite(state.moment)) return EclipseKind::NoEclipse;
  return eclipse_kind(state.sun_angle, state.moon_angle, state.dragon_angle);
}

ShownMoment shown_moment(const RunState& state) {
  // The clock day scale counts from noon to noon less a half: whole at 0 h.
  const DialTime time = dial_time(state.day_fraction);
  return ShownMoment{
      state.year, state.month, state.day, state.day_fraction * 24, state.moment + kClockEpoch + 0.5,
      time.hour,  time.minute};
}

EclipseKind show_moment(Screen& s, RunState& state, Display display) {
  take_moment(state, display);
  const EclipseKind kind = moment_eclipse(state);
  draw_picture(s, clock_picture(state), kind, display);
  tell_moment(s, shown_moment(state));
  return kind;
}

EclipseKind show_search_step(Screen& s, RunState& state, SearchSteps& steps) {
  take_moment(state, Display::SearchStep);
  const EclipseKind kind = moment_eclipse(state);
  steps.show(s, clock_picture(state), kind);
  tell_moment(s, shown_moment(state));
  return kind;
}

}  // namespace ulm
