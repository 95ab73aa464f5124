// The program on a web page (WebAssembly): the canvas backend, then the same
// main line as the desktop window.

#include <emscripten.h>

#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "app/dialogue.h"
#include "app/key_script.h"
#include "app/main_line.h"
#include "app/pace.h"
#include "app/port.h"
#include "astro/calendar.h"
#include "astro/search_step.h"
#include "draw/search_steps.h"
#include "front/web/page_bridge.h"
#include "front/web/web_canvas.h"
#include "screen/keys.h"
#include "screen/screen.h"
#include "sky/place.h"

namespace {

// The browser first compiles the program quickly and compiles a function
// well only once it has run for a while, so the first search would run in
// the quick code, several times slower than later ones. While the program
// waits at its first prompts, search steps are drawn on a screen nobody
// sees, in small pieces, until the search's code has run enough.
class WarmUp {
 public:
  WarmUp() : screen_(std::make_unique<ulm::Screen>()) {
    ulm::open_screen(*screen_);
    state_.search_step = 0.5f;
  }

  // One piece of the work; false once there is nothing left to do.
  bool step() {
    // (The search's face is drawn here, once the first picture is up.)
    if (!steps_) steps_ = std::make_unique<ulm::SearchSteps>();
    const double until = emscripten_get_now() + kPieceMs;
    while (done_ < kSteps) {
      // Now and then a step drawn in full, as after a prompt.
      if (done_ % 64 == 0) steps_->screen_changed();
      state_.moment = ulm::next_search_moment(state_.moment, state_.search_step);
      ulm::show_search_step(*screen_, state_, *steps_);
      ++done_;
      if (done_ % 16 == 0 && emscripten_get_now() >= until) break;
    }
    return done_ < kSteps;
  }

 private:
  // Enough for the browser to have compiled every part of the step well:
  // the small ones (the header's numbers, the dragon hand's lines) it
  // compiles only after some 8,000 steps. Pieces of a few milliseconds, so
  // that a key is taken without delay: the browser's turn between pieces
  // may take a display frame, so that much shorter ones would leave the
  // work unfinished for long.
  static constexpr int kSteps = 12000;
  static constexpr double kPieceMs = 4;
  std::unique_ptr<ulm::Screen> screen_;
  std::unique_ptr<ulm::SearchSteps> steps_;
  ulm::RunState state_;
  int done_ = 0;
};

std::unique_ptr<WarmUp> warm_up;

bool warm_up_step() {
  if (warm_up && warm_up->step()) return true;
  warm_up.reset();
  return false;
}

}  // namespace

// For the page (program.js): whether the program takes `text` (UTF-8, ended
// by 0) as the date the address's ?date= gives, by the rule every front end
// checks a date by.
extern "C" EMSCRIPTEN_KEEPALIVE int ulm_date_text_valid(const char* text) {
  return ulm::is_local_date_text(text) ? 1 : 0;
}

// For the page (pace.js): the address's ?pace= (UTF-8, ended by 0) in steps
// a second by the rule every front end reads a pace by; 0 for "max", -1
// for a text the program ignores.
extern "C" EMSCRIPTEN_KEEPALIVE double ulm_pace_text_steps(const char* text) {
  const std::optional<double> pace = ulm::parse_pace(text);
  return pace ? *pace : -1;
}

// For the page (keyboard.js): whether a key press switches between the page
// and full screen, by the window's rule.
extern "C" EMSCRIPTEN_KEEPALIVE int ulm_toggles_full_screen(int f11, int enter, int ctrl, int alt,
                                                            int gui) {
  const ulm::Modifiers mods{.ctrl = ctrl != 0, .alt = alt != 0, .gui = gui != 0};
  return ulm::toggles_full_screen(f11 != 0, enter != 0, mods) ? 1 : 0;
}

// For the page (pace.js): the pace Page Up (`faster`) or Page Down sets
// from `steps` a second (0: as fast as it can), by the window's rule.
extern "C" EMSCRIPTEN_KEEPALIVE double ulm_next_pace(double steps, int faster) {
  return ulm::next_pace(steps, faster != 0);
}

int main() {
  static ulm::WebCanvasBackend backend;
  // The page's own control sets the pace, and the page sets it at Page Up
  // and Page Down (keyboard.js): the keys never reach the program.
  static ulm::Port port(backend, ulm::PortOptions{}, &backend);
  warm_up = std::make_unique<WarmUp>();
  backend.set_idle_work(warm_up_step);
  ulm_web_link_script_limit(static_cast<double>(ulm::kMaxLinkScriptBytes));
  ulm_web_rules(ulm::kWidth, ulm::kHeight, ulm::kUlmTownHall.latitude_deg,
                ulm::kUlmTownHall.longitude_deg, ulm::kUlmTownHall.height_m, ulm::kUlmZone.data(),
                static_cast<int>(ulm::kUlmZone.size()), ulm::kMaxLatitudeDeg, ulm::kMaxLongitudeDeg,
                ulm::kLowestHeightM, ulm::kHighestHeightM,
                static_cast<double>(ulm::kMaxQueuedKeys));
  if (const int length = ulm_web_key_script_length(); length >= 0) {
    // A link's script is bounded before it is read: typed, a long one would
    // hold the page's keys while its dialogues run.
    if (const std::optional<std::string> error =
            ulm::link_script_length_error(static_cast<size_t>(length))) {
      ulm_web_key_script_error(error->data(), static_cast<int>(error->size()));
    } else {
      std::string text(static_cast<size_t>(length), '\0');
      ulm_web_key_script(text.data());
      auto parsed = ulm::parse_script(text);
      if (auto* script = std::get_if<std::vector<ulm::ScriptLine>>(&parsed)) {
        port.replay(std::move(*script));
      } else {
        const std::string& parse_error = std::get<std::string>(parsed);
        ulm_web_key_script_error(parse_error.data(), static_cast<int>(parse_error.size()));
      }
    }
  }
  // The screen holds the whole picture: too big for the stack.
  auto screen = std::make_unique<ulm::Screen>();
  ulm::open_screen(*screen, port);
  ulm::run_clock(*screen, ulm_web_starts_now() != 0 ? ulm::Start::Now : ulm::Start::Dialogue);
  port.finish();
  backend.program_ended();
  return 0;
}
