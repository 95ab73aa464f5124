// Prompts and answers of the dialogue.
#include "app/dialogue.h"

namespace ulm {

// The prompt and its "? " go out before answer_text marks the kind, so s.where.prompt names a
// prompt only while its input runs. An empty optional passes through unchanged; run_search returns
// on it.
std::optional<std::string> ask(Screen& s, PromptKind kind, std::string_view prompt) {
  print_text(s, prompt);
  print_text(s, "? ");
  return answer_text(s, kind);
}

LineEnd ask_waking(Screen& s, PromptKind kind, std::string_view prompt, std::string& line,
                   const InputWake& wake) {
  print_text(s, prompt);
  print_text(s, "? ");
  s.where.prompt = kind;
  const LineEnd end = input_text_waking(s, line, wake);
  s.where.prompt = PromptKind::None;
  return end;
}

std::optional<std::string> answer_text(Screen& s, PromptKind kind) {
  s.where.prompt = kind;
  std::optional<std::string> answer = input_text(s);
  // Cleared even when no answer came, so the kind never outlives its input.
  s.where.prompt = PromptKind::None;
  return answer;
}

std::optional<float> answer_number(Screen& s, PromptKind kind) {
  s.where.prompt = kind;
  const std::optional<float> answer = input_number(s);
  s.where.prompt = PromptKind::None;
  return answer;
}

std::string upper_answer(std::string_view answer) {
  std::string upper(answer);
  for (char& c : upper) {
    // Only a to z change: 's' is 115 - 97 + 65 = 83, 'S'.
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return upper;
}

}  // namespace ulm
