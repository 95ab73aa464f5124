// Text from outside shown on a terminal: whatever a terminal would obey is
// written as an escape, well-formed UTF-8 stays as it is.
#include "portable/terminal_text.h"

#include <gtest/gtest.h>

#include <string>

namespace ulm {
namespace {

struct ShownCase {
  const char* what;
  // A std::string carries its length, so the row with a NUL inside keeps all three bytes; a plain
  // char pointer would end at the NUL.
  std::string text;
  std::string shown;
};

TEST(TerminalSafe, EscapesWhatATerminalWouldObey) {
  const ShownCase cases[] = {
      {"plain", "--from 2000", "--from 2000"},
      {"colour sequence", "\x1b[31mred", "\\e[31mred"},
      {"window title (OSC, BEL)", "\x1b]0;x\x07", "\\e]0;x\\x07"},
      {"NUL inside", std::string("a\0b", 3), "a\\x00b"},
      {"DEL", "a\x7f", "a\\x7F"},
      {"line breaks, tab, return", "a\nb\tc\rd", "a\\nb\\tc\\rd"},
      {"the backslash itself", "a\\e", "a\\\\e"},
      {"UTF-8 letters and symbols", "Zürich € 😀", "Zürich € 😀"},
      {"C1 CSI as UTF-8 (U+009B)",
       "\xc2\x9b"
       "2J",
       "\\u009B2J"},
      {"C1 CSI as a raw byte",
       "\x9b"
       "2J",
       "\\x9B2J"},
      {"U+00A0 is no control", "\xc2\xa0", "\xc2\xa0"},
      {"overlong 'A' in two bytes", "\xc1\x81", "\\xC1\\x81"},
      {"overlong 'A' in three bytes", "\xe0\x81\x81", "\\xE0\\x81\\x81"},
      {"overlong 'A' in four bytes", "\xf0\x80\x81\x81", "\\xF0\\x80\\x81\\x81"},
      {"overlong ESC", "\xc0\x9b", "\\xC0\\x9B"},
      {"a surrogate (U+D800)", "\xed\xa0\x80", "\\xED\\xA0\\x80"},
      {"the last code point (U+10FFFF)", "\xf4\x8f\xbf\xbf", "\xf4\x8f\xbf\xbf"},
      {"above U+10FFFF", "\xf4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"},
      {"a cut sequence at the end", "\xe2\x82", "\\xE2\\x82"},
      {"a cut sequence before ASCII",
       "\xe2\x82"
       "a",
       "\\xE2\\x82a"},
  };
  for (const ShownCase& c : cases) {
    EXPECT_EQ(terminal_safe(c.text), c.shown) << c.what;
  }
}

// With true as second argument a line feed passes through, where the default call writes \n; ESC
// is still escaped.
TEST(TerminalSafe, KeepsTheLineBreaksOfAMessageOfSeveralLines) {
  EXPECT_EQ(terminal_safe("one\n\x1b[2Jtwo\n", true), "one\n\\e[2Jtwo\n");
}

}  // namespace
}  // namespace ulm
