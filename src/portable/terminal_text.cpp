#include "portable/terminal_text.h"

#include <cstdint>
#include <cstdio>

namespace ulm {

namespace {

// The length of the well-formed UTF-8 sequence that begins `text`, as
// Unicode's table of well-formed byte sequences (3-7) has them: 1 to 4;
// 0 when the first byte begins none (an overlong form, a surrogate, a code
// point above U+10FFFF, a continuation byte, a cut sequence).
size_t well_formed_length(std::string_view text) {
  const auto byte = [&](size_t i) { return static_cast<uint8_t>(text[i]); };
  const uint8_t first = byte(0);
  if (first < 0x80) return 1;
  size_t length = 0;
  uint8_t low = 0x80;  // the second byte's range
  uint8_t high = 0xBF;
  if (first >= 0xC2 && first <= 0xDF) {
    length = 2;
  } else if (first >= 0xE0 && first <= 0xEF) {
    length = 3;
    if (first == 0xE0) low = 0xA0;   // no overlong form
    if (first == 0xED) high = 0x9F;  // no surrogate
  } else if (first >= 0xF0 && first <= 0xF4) {
    length = 4;
    if (first == 0xF0) low = 0x90;   // no overlong form
    if (first == 0xF4) high = 0x8F;  // nothing above U+10FFFF
  } else {
    return 0;
  }
  if (text.size() < length || byte(1) < low || byte(1) > high) return 0;
  for (size_t i = 2; i < length; ++i) {
    if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
  }
  return length;
}

std::string hex_escape(const char* form, unsigned value) {
  char escape[8];
  std::snprintf(escape, sizeof escape, form, value);
  return escape;
}

// One ASCII character as a terminal may be shown it.
std::string safe_ascii(char c, bool keep_line_breaks) {
  switch (c) {
    case '\\':
      return "\\\\";
    case '\n':
      return keep_line_breaks ? "\n" : "\\n";
    case '\t':
      return "\\t";
    case '\r':
      return "\\r";
    case '\x1B':
      return "\\e";
    default:
      if (c < 0x20 || c == 0x7F) return hex_escape("\\x%02X", static_cast<unsigned>(c));
      return std::string(1, c);
  }
}

}  // namespace

std::string terminal_safe(std::string_view text, bool keep_line_breaks) {
  std::string safe;
  safe.reserve(text.size());
  while (!text.empty()) {
    const auto c = static_cast<uint8_t>(text[0]);
    const size_t length = well_formed_length(text);
    if (length == 0) {
      safe += hex_escape("\\x%02X", c);
      text.remove_prefix(1);
      continue;
    }
    if (length == 1) {
      safe += safe_ascii(text[0], keep_line_breaks);
    } else if (c == 0xC2 && static_cast<uint8_t>(text[1]) <= 0x9F) {
      // U+0080 to U+009F, the C1 controls, are C2 80 to C2 9F.
      safe += hex_escape("\\u%04X", static_cast<uint8_t>(text[1]));
    } else {
      safe += text.substr(0, length);
    }
    text.remove_prefix(length);
  }
  return safe;
}

}  // namespace ulm
