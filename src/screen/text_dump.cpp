#include "screen/text_dump.h"

namespace ulm {

namespace {

// The rows of the grid, one line each; `reading`: the dialogue's text only,
// and without leading blanks.
// Row r of the grid appended to `out`, trailing blanks removed.
void append_row(const Screen& s, bool reading, int r, std::string& out) {
  const size_t line_start = out.size();
  size_t content_end = line_start;
  for (int c = 1; c <= kCols; ++c) {
    const size_t at = static_cast<size_t>(r - 1) * kCols + (c - 1);
    const uint8_t ch = reading && s.picture_text[at] ? ' ' : s.cells[at];
    // 0x00 shows as a blank too, so it is trimmed like one.
    const bool blank = ch == ' ' || ch == 0;
    if (reading && blank && content_end == line_start) continue;
    cp437_to_utf8(ch, out);
    if (!blank) content_end = out.size();
  }
  out.resize(content_end);
}

std::string grid_text(const Screen& s, bool reading) {
  std::string out;
  out.reserve(kRows * (kCols + 1));
  for (int r = 1; r <= kRows; ++r) {
    append_row(s, reading, r, out);
    out += '\n';
  }
  return out;
}

}  // namespace

std::string screen_text(const Screen& s) {
  return grid_text(s, false);
}

std::string reading_text(const Screen& s) {
  return grid_text(s, true);
}

std::string reading_row(const Screen& s, int r) {
  std::string out;
  append_row(s, true, r, out);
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
