// Text from outside (arguments, environment variables, file names) shown in
// a message on a terminal: never a control character or escape sequence
// that the terminal would obey.
#pragma once

#include <string>
#include <string_view>

namespace ulm {

// `text` with every byte a terminal could take for a command written as a
// C-style escape: the C0 controls and DEL as \n, \t, \r, \e or \xNN, the C1
// controls (U+0080 to U+009F) as \u0080 to \u009F, a byte that is no part
// of well-formed UTF-8 (an overlong form, a surrogate, a code point above
// U+10FFFF, a lone or cut sequence) as \xNN, and the backslash itself as
// \\, so that the text shown reads back to the one given. Every other
// character, printable ASCII and well-formed UTF-8 alike, stays as it is;
// so do line breaks where `keep_line_breaks` (a message of several lines).
std::string terminal_safe(std::string_view text, bool keep_line_breaks = false);

}  // namespace ulm
