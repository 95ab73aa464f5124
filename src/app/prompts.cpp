// Prompts and answers of the dialogue.
#include "app/dialogue.h"

namespace ulm {

std::string ask(Screen& s, std::string_view prompt) {
  print_text(s, prompt);
  print_text(s, "? ");
  return input_text(s);
}

std::string upper_answer(std::string_view answer) {
  std::string upper(answer);
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return upper;
}

}  // namespace ulm
