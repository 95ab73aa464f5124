// The text grid read back as text, for tests, the headless front end and
// screen readers.
#pragma once

#include <string>
#include <string_view>

#include "screen/screen.h"

namespace ulm {

// The 30 rows of the text grid as UTF-8, one line per row ending in "\n",
// trailing blanks removed.
std::string screen_text(const Screen& s);

// The text grid as a screen reader takes it: the 30 rows as the dialogue
// printed them, in the same form, without the picture's text (the dial's
// numerals, left blank) and without blanks at the start of a row.
std::string reading_text(const Screen& s);

// Row r (1..30) of the grid as reading_text has it, without its "\n".
std::string reading_row(const Screen& s, int r);

// Row r (1..30) of such a text, without its "\n"; "" past the last row.
std::string text_row(std::string_view text, int r);

}  // namespace ulm
