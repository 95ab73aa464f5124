// The main line: set-up, introduction, then the observation cycle until the
// user stops or hands the run to the eclipse search.
#include "app/main_line.h"

#include "app/dialogue.h"
#include "astro/search_step.h"

namespace ulm {

int run_clock(Screen& s) {
  clear_screen(s);
  set_colour(s, 15);
  if (!show_introduction(s)) return end_status(s);

  RunState state;
  for (;;) {
    clear_screen(s);
    const std::optional<DateTimeEntry> entry = enter_date_and_time(s);
    if (!entry) return end_status(s);
    state.day = entry->day;
    state.month = entry->month;
    state.year = entry->year;
    state.entered_hours = entry->entered_hours;
    state.day_fraction = entry->entered_hours / 24;
    state.moment = entered_moment(entry->day, entry->month, entry->year, state.day_fraction);

    locate(s, 29, 2);
    const std::optional<std::string> start = ask(s, PromptKind::Start, "S = STOP, ENTER = weiter");
    if (!start) return end_status(s);
    if (upper_answer(*start) == "S") break;

    show_moment(s, state, Display::First);

    locate(s, 29, 2);
    const std::optional<std::string> choice = ask(s, PromptKind::Choice,
                                                  "N = neu, B = bewegen bis zur n\x84"
                                                  "chsten Finsternis");
    if (!choice) return end_status(s);
    if (upper_answer(*choice) != "N") {
      run_search(s, state);
      return end_status(s);
    }
  }
  ending_screen(s);
  return end_status(s);
}

}  // namespace ulm
