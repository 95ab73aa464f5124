// The eclipse search: the clock runs in half-hour steps until it meets an
// eclipse or the user pauses it with Enter. Every way out ends the run.
#include "app/dialogue.h"
#include "astro/search_step.h"
#include "draw/search_steps.h"

namespace ulm {

namespace {

// Asks for the direction until the answer is not empty; anything but "+" or
// "-" leaves the step as it is (0 at the start: the clock then stands still).
// False when the program has to end instead.
bool ask_direction(Screen& s, RunState& state) {
  for (;;) {
    clear_dialogue(s);
    line_break(s);
    const std::optional<std::string> answer =
        ask(s, PromptKind::Direction, " + = Zukunft, - = Vergangenheit");
    if (!answer) return false;
    if (answer->empty()) continue;
    if (*answer == "+") state.search_step = 0.5f;
    if (*answer == "-") state.search_step = -0.5f;
    return true;
  }
}

}  // namespace

void run_search(Screen& s, RunState& state) {
  if (!ask_direction(s, state)) return;
  SearchSteps steps;
  for (;;) {
    // The moment moves first; the step then draws the clock for it.
    state.moment = next_search_moment(state.moment, state.search_step);
    if (show_search_step(s, state, steps) != EclipseKind::NoEclipse) {
      locate(s, 29, 2);
      // Enter alone searches on; anything else ends the run.
      const std::optional<std::string> answer =
          ask(s, PromptKind::Found, "S = STOP, ENTER = weiter");
      if (!answer) return;
      steps.screen_changed();
      if (!answer->empty()) break;
      continue;
    }
    const std::optional<std::string> key = poll_key(s);
    if (!key) return;
    if (*key == "\r") {
      locate(s, 29, 2);
      const std::optional<std::string> answer =
          ask(s, PromptKind::Pause, "B = bewegen, S = Stop          ");
      if (!answer) return;
      steps.screen_changed();
      if (upper_answer(*answer) == "S") break;
    }
  }
  end_dialogue(s);
}

}  // namespace ulm
