/*
 * Each tell function looks up the listening side of the screen's terminal and forwards the news at
 * once, keeping no copy; prompt_name stands apart as a plain lookup.
 */
#include "app/shown.h"

namespace ulm {

namespace {

DialogueTerminal* dialogue_terminal(Screen& s) {
  // Null for a terminal of another kind and for a null pointer alike, so callers test the result
  // first.
  return dynamic_cast<DialogueTerminal*>(s.terminal);
}

}  // namespace

void tell_prompt(Screen& s, PromptKind kind) {
  if (DialogueTerminal* terminal = dialogue_terminal(s)) terminal->prompt_changed(kind);
}

void tell_moment(Screen& s, const std::optional<ShownMoment>& moment) {
  if (DialogueTerminal* terminal = dialogue_terminal(s)) terminal->moment_changed(moment);
}

// The names are string literals, so a returned view never dangles.
std::string_view prompt_name(PromptKind kind) {
  switch (kind) {
    case PromptKind::None:
      return {};
    case PromptKind::Introduction:
      return "introduction";
    case PromptKind::Year:
      return "year";
    case PromptKind::Month:
      return "month";
    case PromptKind::Day:
      return "day";
    case PromptKind::Time:
      return "time";
    case PromptKind::Start:
      return "start";
    case PromptKind::Choice:
      return "choice";
    case PromptKind::Direction:
      return "direction";
    case PromptKind::Found:
      return "found";
    case PromptKind::Pause:
      return "pause";
    case PromptKind::Ending:
      return "ending";
  }
  // Reached only by a value outside the enumerators, such as a cast integer.
  return {};
}

}  // namespace ulm
