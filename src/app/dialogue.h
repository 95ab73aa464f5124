// The dialogue: the values the main line keeps for the whole run (shared
// with the search), the display of a moment, and the pieces the main line
// runs: the introduction, the date and time entry, the search, the prompts.
#pragma once

#include <optional>
#include <string>

#include "app/shown.h"
#include "astro/eclipse.h"
#include "draw/clock.h"
#include "screen/screen.h"

namespace ulm {

// What the date and time entry hands back.
struct DateTimeEntry {
  float day = 0;
  float month = 0;
  float year = 0;
  double entered_hours = 0;  // 0 to 24
};

struct RunState {
  float day = 0;
  float month = 0;
  float year = 0;
  double entered_hours = 0;
  double day_fraction = 0;  // what the dial shows
  double moment = 0;        // days from the clock epoch
  double moon_angle = 0;
  double sun_angle = 0;
  double dragon_angle = 0;
  float search_step = 0;  // hours per search step: 0, +0.5 or -0.5
};

class SearchSteps;

// Sets the angles, the date and the day fraction of the state for its moment,
// as the display (draw/clock.h) shows them.
void take_moment(RunState& state, Display display);
// What the clock shows for the state.
ClockPicture clock_picture(const RunState& state);
// The eclipse at the state's moment (astro/eclipse.h), whose label the
// display prints.
EclipseKind moment_eclipse(const RunState& state);

// The moment the clock shows for the state, as the front ends are told it.
ShownMoment shown_moment(const RunState& state);

// Clears the screen, draws the clock for `state.moment` and prints the
// eclipse label; updates the date, day fraction and angles of the state,
// and the moment the screen shows.
EclipseKind show_moment(Screen& s, RunState& state, Display display);
// show_moment(s, state, Display::SearchStep), drawn the search's cheaper way
// by `steps` (draw/search_steps.h), which keep what they drew at the last
// step.
EclipseKind show_search_step(Screen& s, RunState& state, SearchSteps& steps);

// The dialogue pieces of the main line. Each returns early when the program
// has to end (its terminal says so: end_status), the introduction with
// false, the entry with nothing.
bool show_introduction(Screen& s);
std::optional<DateTimeEntry> enter_date_and_time(Screen& s);
// The hours of a time answer of four characters or more ("HH:MM", "H:MM"),
// as the entry reads it.
double time_answer_hours(std::string_view answer);
// What the entry hands back for answers typed as these texts (a year, a month
// and a day of the calendar, none of them 0; a time "HH:MM" of 0 to 24 hours).
DateTimeEntry typed_entry(std::string_view year, std::string_view month, std::string_view day,
                          std::string_view time);
// Sets the state for the moment of an entry, as the entry's answers do.
void take_entry(RunState& state, const DateTimeEntry& entry);

// The clock at the present minute, by the system clock: how it ends.
enum class NowEnd {
  End,       // the program has to end
  NewEntry,  // N at the choice prompt: a new entry
  Search,    // anything else at the choice prompt: the search was run
  NoClock,   // the system clock is unreadable or unset; it was said so
};
// Draws the clock for the system clock's minute as the first display of that
// date and GMT time typed would, and keeps it at the minute the system clock
// shows while the choice prompt waits; then as the choice says.
NowEnd show_now(Screen& s, RunState& state);
// Runs the eclipse search from the state's moment; ends with the ending
// screen, or returns when the program has to end.
void run_search(Screen& s, RunState& state);

// A prompt of `kind`: its text and "? ", then a text line input.
std::optional<std::string> ask(Screen& s, PromptKind kind, std::string_view prompt);
// The same with input_text_waking: `line` holds the text typed.
LineEnd ask_waking(Screen& s, PromptKind kind, std::string_view prompt, std::string& line,
                   const InputWake& wake);
// The prompt under the clock's first display.
inline constexpr std::string_view kChoicePrompt =
    "N = neu, B = bewegen bis zur n\x84"
    "chsten Finsternis";
// The line inputs of a prompt of `kind`: while one waits, the terminal has
// been told which prompt it is (tell_prompt), and None once it is answered.
// Nothing when the program has to end instead.
std::optional<std::string> answer_text(Screen& s, PromptKind kind);
std::optional<float> answer_number(Screen& s, PromptKind kind);
// Clears the screen for the dialogue: no clock is on it any more.
void clear_dialogue(Screen& s);
// The ending screen (screen.h) as the Ending prompt.
void end_dialogue(Screen& s);
// The answer with a..z turned into A..Z, for comparing with a letter key.
std::string upper_answer(std::string_view answer);

}  // namespace ulm
