// The eclipse search: the clock runs in half-hour steps until it meets an
// eclipse or the user pauses it with Enter. Every way out ends the run.
#include "app/dialogue.h"
#include "astro/search_step.h"

namespace ulm {

namespace {

// Asks for the direction until the answer is not empty; anything but "+" or
// "-" leaves the step as it is (0 at the start: the clock then stands still).
void ask_direction(Screen& s, RunState& state) {
  for (;;) {
    clear_screen(s);
    line_break(s);
    const std::string answer = ask(s, " + = Zukunft, - = Vergangenheit");
    if (answer.empty()) continue;
    if (answer == "+") state.search_step = 0.5f;
    if (answer == "-") state.search_step = -0.5f;
    return;
  }
}

}  // namespace

void run_search(Screen& s, RunState& state) {
  ask_direction(s, state);
  for (;;) {
    // The moment moves first; the display clears the screen itself.
    state.moment = next_search_moment(state.moment, state.search_step);
    if (show_moment(s, state, Display::SearchStep) != EclipseKind::NoEclipse) {
      locate(s, 29, 2);
      // Enter alone searches on; anything else ends the run.
      if (!ask(s, "S = STOP, ENTER = weiter").empty()) break;
      continue;
    }
    if (poll_key(s) == "\r") {
      locate(s, 29, 2);
      if (upper_answer(ask(s, "B = bewegen, S = Stop          ")) == "S") break;
    }
  }
  ending_screen(s);
}

}  // namespace ulm
