// The main line: set-up, introduction (or the clock at the present minute),
// then the observation cycle until the user stops or hands the run to the
// eclipse search.
#include "app/main_line.h"

#include "app/dialogue.h"
#include "astro/search_step.h"

namespace ulm {

void take_entry(RunState& state, const DateTimeEntry& entry) {
  state.day = entry.day;
  state.month = entry.month;
  state.year = entry.year;
  state.entered_hours = entry.entered_hours;
  state.day_fraction = entry.entered_hours / 24;
  state.moment = entered_moment(entry.day, entry.month, entry.year, state.day_fraction);
}

int run_clock(Screen& s, Start start) {
  clear_dialogue(s);
  set_colour(s, 15);
  RunState state;
  if (start == Start::Now) {
    // Whoever asked for the present minute wants the clock at once: the
    // introduction is the dialogue's way in, and the entry (after N, or
    // when the system clock cannot say the minute) leads on from here.
    const NowEnd now = show_now(s, state);
    if (now == NowEnd::End || now == NowEnd::Search) return end_status(s);
  } else if (!show_introduction(s)) {
    return end_status(s);
  }

  for (;;) {
    clear_dialogue(s);
    const std::optional<DateTimeEntry> entry = enter_date_and_time(s);
    if (!entry) return end_status(s);
    take_entry(state, *entry);

    locate(s, 29, 2);
    const std::optional<std::string> go_on = ask(s, PromptKind::Start, "S = STOP, ENTER = weiter");
    if (!go_on) return end_status(s);
    if (upper_answer(*go_on) == "S") break;

    show_moment(s, state, Display::First);

    locate(s, 29, 2);
    const std::optional<std::string> choice = ask(s, PromptKind::Choice, kChoicePrompt);
    if (!choice) return end_status(s);
    if (upper_answer(*choice) != "N") {
      run_search(s, state);
      return end_status(s);
    }
  }
  end_dialogue(s);
  return end_status(s);
}

}  // namespace ulm
