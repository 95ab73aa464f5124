// Where the program stands, for the front ends: which prompt waits for an
// answer and which moment the clock on the screen shows. The dialogue tells
// its terminal as it goes (tell_prompt, tell_moment); the port passes it on
// to its listener as events (app/port.h), with the picture that shows it.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "screen/screen.h"

namespace ulm {

// The prompts of the dialogue; None while no prompt waits (the search runs,
// or the program has not asked anything yet).
enum class PromptKind {
  None,
  Introduction,  // "Taste *Enter* drücken, um zu starten"
  Year,
  Month,
  Day,
  Time,
  Start,      // "S = STOP, ENTER = weiter" before the clock is drawn
  Choice,     // "N = neu, B = bewegen ..." under the clock
  Direction,  // "+ = Zukunft, - = Vergangenheit"
  Found,      // "S = STOP, ENTER = weiter" under an eclipse the search found
  Pause,      // "B = bewegen, S = Stop" when Enter paused the search
  Ending,     // "Press any key to continue"
};

// The lower-case name of a prompt kind ("introduction", "year", ... "ending");
// empty for None.
std::string_view prompt_name(PromptKind kind);

// The moment the clock on the screen shows: its date as the dial's header
// has it (astronomical year numbering, Gregorian calendar, single precision
// as the program computes it), the GMT hours of the day, the Julian day (UT)
// of the moment, and the time of day as the header shows it (hour and
// minute).
struct ShownMoment {
  float year = 0;
  float month = 0;
  float day = 0;
  double hours = 0;
  double julian_day = 0;
  int64_t hour = 0;
  int64_t minute = 0;
  friend bool operator==(const ShownMoment&, const ShownMoment&) = default;
};

struct Where {
  PromptKind prompt = PromptKind::None;
  std::optional<ShownMoment> moment;  // nothing while no clock is on the screen
  friend bool operator==(const Where&, const Where&) = default;
};

// A terminal that hears where the dialogue stands (the port). A terminal of
// another kind (a test's, a benchmark's) is told nothing.
class DialogueTerminal : public Terminal {
 public:
  // The prompt that waits from the next input wait on; None once it is
  // answered.
  virtual void prompt_changed(PromptKind kind) = 0;
  // The moment the screen shows from now on; nothing once no clock is on it.
  virtual void moment_changed(const std::optional<ShownMoment>& moment) = 0;
};

// Tell the screen's terminal, where it is a DialogueTerminal.
void tell_prompt(Screen& s, PromptKind kind);
void tell_moment(Screen& s, const std::optional<ShownMoment>& moment);

}  // namespace ulm
