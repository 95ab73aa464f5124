// Prompts and answers of the dialogue.
#include "app/dialogue.h"

namespace ulm {

// The kind is told only after the prompt and its "? " are printed, since answer_text tells it just
// before reading.
std::optional<std::string> ask(Screen& s, PromptKind kind, std::string_view prompt) {
  print_text(s, prompt);
  print_text(s, "? ");
  return answer_text(s, kind);
}

// Brackets the read itself, as answer_text takes no `wake`; the text comes back in `line`, the way
// it ended as the result.
LineEnd ask_waking(Screen& s, PromptKind kind, std::string_view prompt, std::string& line,
                   const InputWake& wake) {
  print_text(s, prompt);
  print_text(s, "? ");
  tell_prompt(s, kind);
  const LineEnd end = input_text_waking(s, line, wake);
  tell_prompt(s, PromptKind::None);
  return end;
}

// None is told even when no answer came, so no prompt still counts as waiting afterwards.
std::optional<std::string> answer_text(Screen& s, PromptKind kind) {
  tell_prompt(s, kind);
  std::optional<std::string> answer = input_text(s);
  tell_prompt(s, PromptKind::None);
  return answer;
}

std::optional<float> answer_number(Screen& s, PromptKind kind) {
  tell_prompt(s, kind);
  const std::optional<float> answer = input_number(s);
  tell_prompt(s, PromptKind::None);
  return answer;
}

// With the clock wiped off, the moment must go too, or listeners would keep a stale one.
void clear_dialogue(Screen& s) {
  clear_screen(s);
  tell_moment(s, std::nullopt);
}

// Unlike the answers above, Ending is not set back to None here.
void end_dialogue(Screen& s) {
  tell_prompt(s, PromptKind::Ending);
  ending_screen(s);
}

std::string upper_answer(std::string_view answer) {
  std::string upper(answer);
  for (char& c : upper) {
    // Plain ASCII arithmetic, independent of the locale: 'q' is 113 - 97 + 65 = 81, 'Q'; other
    // bytes stay.
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return upper;
}

}  // namespace ulm
