// The main line: set-up, introduction, then the observation cycle until the
// user stops or hands the run to the eclipse search.
#include "app/main_line.h"

#include <cmath>

#include "app/run_state.h"
#include "astro/calendar.h"
#include "astro/hand_angles.h"

namespace ulm {

namespace {

// The moment of the entered date and time, in days from the clock epoch.
double entered_moment(const DateTimeEntry& entry, double day_fraction) {
  const double julian_day = date_to_julian_day(entry.day, entry.month, entry.year);
  return std::floor(julian_day) + day_fraction - kClockEpoch;
}

}  // namespace

void run_clock(Screen& s) {
  clear_screen(s);
  set_colour(s, 15);
  show_introduction(s);

  RunState state;
  for (;;) {
    clear_screen(s);
    const DateTimeEntry entry = enter_date_and_time(s);
    state.day = entry.day;
    state.month = entry.month;
    state.year = entry.year;
    state.entered_hours = entry.entered_hours;
    state.day_fraction = entry.entered_hours / 24;
    state.moment = entered_moment(entry, state.day_fraction);

    locate(s, 29, 2);
    if (upper_answer(ask(s, "S = STOP, ENTER = weiter")) == "S") break;

    show_moment(s, state, Display::First);

    locate(s, 29, 2);
    if (upper_answer(ask(s,
                         "N = neu, B = bewegen bis zur n\x84"
                         "chsten Finsternis")) != "N") {
      run_search(s, state);
      return;
    }
  }
  ending_screen(s);
}

}  // namespace ulm
