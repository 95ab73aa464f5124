// The text grid read back as text, for tests and the headless front end.
#pragma once

#include <string>
#include <string_view>

#include "screen/screen.h"

namespace ulm {

// The 30 rows of the text grid as UTF-8, one line per row ending in "\n",
// trailing blanks removed.
std::string screen_text(const Screen& s);

// Row r (1..30) of such a text, without its "\n"; "" past the last row.
std::string text_row(std::string_view text, int r);

}  // namespace ulm
