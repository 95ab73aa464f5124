#include "screen/text_dump.h"

namespace ulm {

std::string screen_text(const Screen& s) {
  std::string out;
  out.reserve(kRows * (kCols + 1));
  for (int r = 1; r <= kRows; ++r) {
    const size_t line_start = out.size();
    size_t content_end = line_start;
    for (int c = 1; c <= kCols; ++c) {
      const uint8_t ch = s.cell(r, c);
      cp437_to_utf8(ch, out);
      // 0x00 shows as a blank too, so it is trimmed like one.
      if (ch != ' ' && ch != 0) content_end = out.size();
    }
    out.resize(content_end);
    out += '\n';
  }
  return out;
}

std::string text_row(std::string_view text, int r) {
  size_t start = 0;
  for (int i = 1; i < r && start < text.size(); ++i) {
    const size_t end = text.find('\n', start);
    start = end == std::string_view::npos ? text.size() : end + 1;
  }
  const std::string_view rest = text.substr(start);
  return std::string(rest.substr(0, rest.find('\n')));
}

}  // namespace ulm
