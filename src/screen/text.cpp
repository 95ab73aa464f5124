// The text grid over the pixel surface: clearing, the cursor and printing.
//
// A printed line is made of pieces (a text, a number item, a formatted field,
// the blanks of an advance). The cursor column runs 1..80; 81 means that the
// last piece ended exactly in column 80 and its line break is still owed: it
// is taken just before the next output, so an 80-character line followed by
// a line break moves down one row, not two.
#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstring>

#include "screen/fill_bytes.h"
#include "screen/screen.h"
#include "screen/text_cells.h"

namespace ulm {

namespace {

// For each glyph row byte, the eight pixels as byte masks (0xFF where the
// font bit is set) in memory order, so that a glyph row is one AND and one
// 8-byte store.
constexpr std::array<uint64_t, 256> make_row_masks() {
  std::array<uint64_t, 256> masks{};
  for (unsigned bits = 0; bits < 256; ++bits) {
    uint64_t m = 0;
    for (unsigned k = 0; k < 8; ++k) {
      if (bits & (0x80u >> k)) {
        const unsigned byte = std::endian::native == std::endian::little ? k : 7 - k;
        m |= uint64_t{0xFF} << (8 * byte);
      }
    }
    masks[bits] = m;
  }
  return masks;
}

constexpr std::array<uint64_t, 256> kRowMasks = make_row_masks();

// Index of the top-left pixel of cell (row, col).
size_t cell_offset(int row, int col) {
  return static_cast<size_t>(row - 1) * kCellH * kWidth + static_cast<size_t>(col - 1) * kCellW;
}

void clear_text_row(Screen& s, int row) {
  std::memset(s.pixels.data() + static_cast<size_t>(row - 1) * kCellH * kWidth, 0,
              static_cast<size_t>(kCellH) * kWidth);
  std::memset(s.cells.data() + static_cast<size_t>(row - 1) * kCols, ' ', kCols);
  std::fill_n(s.picture_text.begin() + (row - 1) * kCols, kCols, false);
  s.printed_at[row - 1] = 0;
}

// Text rows 2..29 move up one row, pixels and characters alike; row 29 is
// cleared. Row 30 is outside the scrolling region.
void scroll_up(Screen& s) {
  constexpr size_t kRowBytes = static_cast<size_t>(kCellH) * kWidth;
  std::memmove(s.pixels.data(), s.pixels.data() + kRowBytes, (kScrollBottom - 1) * kRowBytes);
  std::memmove(s.cells.data(), s.cells.data() + kCols, (kScrollBottom - 1) * kCols);
  std::copy(s.picture_text.begin() + kCols, s.picture_text.begin() + (kScrollBottom * kCols),
            s.picture_text.begin());
  std::copy(s.printed_at.begin() + 1, s.printed_at.begin() + kScrollBottom, s.printed_at.begin());
  ++s.scrolls;
  clear_text_row(s, kScrollBottom);
}

// Before a piece of `len` characters: the owed break of a line that ended
// in column 80, or the move of the whole piece to the next row when it would
// run past the right edge from anywhere but column 1.
void begin_piece(Screen& s, size_t len) {
  keep_cursor_on_grid(s);
  if (len == 0) return;
  if (s.col > kCols || (s.col > 1 && static_cast<size_t>(s.col) - 1 + len > kCols)) {
    line_break(s);
  }
}

}  // namespace

void paint_char(Screen& s, int row, int col, uint8_t ch) {
  uint8_t* p = s.pixels.data() + cell_offset(row, col);
  const uint64_t ink = uint64_t{0x0101010101010101} * s.colour;
  const uint8_t* glyph = kFont[ch];
  for (int y = 0; y < kCellH; ++y) {
    const uint64_t v = kRowMasks[glyph[y]] & ink;
    std::memcpy(p + static_cast<size_t>(y) * kWidth, &v, sizeof v);
  }
  const size_t at = static_cast<size_t>(row - 1) * kCols + (col - 1);
  s.cells[at] = ch;
  s.picture_text[at] = false;
}

CellPixels save_cell(const Screen& s, int row, int col) {
  CellPixels saved;
  const uint8_t* p = s.pixels.data() + cell_offset(row, col);
  for (int y = 0; y < kCellH; ++y) {
    std::memcpy(saved.data() + y * kCellW, p + static_cast<size_t>(y) * kWidth, kCellW);
  }
  return saved;
}

void restore_cell(Screen& s, int row, int col, const CellPixels& saved) {
  uint8_t* p = s.pixels.data() + cell_offset(row, col);
  for (int y = 0; y < kCellH; ++y) {
    std::memcpy(p + static_cast<size_t>(y) * kWidth, saved.data() + y * kCellW, kCellW);
  }
}

void fill_cell(Screen& s, int row, int col, uint8_t colour) {
  uint8_t* p = s.pixels.data() + cell_offset(row, col);
  for (int y = 0; y < kCellH; ++y) std::memset(p + static_cast<size_t>(y) * kWidth, colour, kCellW);
}

void blank_cell(Screen& s, int row, int col) {
  fill_cell(s, row, col, 0);
  const size_t at = static_cast<size_t>(row - 1) * kCols + (col - 1);
  s.cells[at] = ' ';
  s.picture_text[at] = false;
}

void keep_cursor_on_grid(Screen& s) {
  s.row = std::clamp(s.row, 1, kRows);
  s.col = std::clamp(s.col, 1, kCols + 1);
}

void put_char(Screen& s, uint8_t ch) {
  if (s.col > kCols) line_break(s);
  paint_char(s, s.row, s.col, ch);
  s.printed_at[s.row - 1] = ++s.prints;
  ++s.col;
}

void open_screen(Screen& s) {
  s.terminal = nullptr;
  s.last = PointF{};
  clear_screen(s);
  s.colour = 15;
}

void open_screen(Screen& s, Terminal& terminal) {
  open_screen(s);
  s.terminal = &terminal;
}

void clear_screen(Screen& s) {
  fill_bytes(s.pixels.data(), 0, s.pixels.size());
  s.cells.fill(' ');
  s.picture_text.fill(false);
  s.row = 1;
  s.col = 1;
  s.printed_at.fill(0);
  ++s.clears;
  s.scrolls_at_clear = s.scrolls;
}

void set_colour(Screen& s, int colour) {
  s.colour = static_cast<uint8_t>(std::clamp(colour, 0, 15));
}

void locate(Screen& s, int row, int col) {
  s.row = std::clamp(row, 1, kRows);
  s.col = std::clamp(col, 1, kCols);
}

void print_text(Screen& s, std::string_view text, bool newline) {
  begin_piece(s, text.size());
  for (const char c : text) put_char(s, static_cast<uint8_t>(c));
  if (newline) line_break(s);
}

void line_break(Screen& s) {
  keep_cursor_on_grid(s);
  s.col = 1;
  if (s.row < kScrollBottom) {
    ++s.row;
  } else if (s.row == kScrollBottom) {
    scroll_up(s);
  } else {
    // Row 30 stands outside the scrolling region: a break there starts the
    // row afresh instead of moving anything.
    clear_text_row(s, kRows);
  }
}

void advance_to_column(Screen& s, int n) {
  n = std::clamp(n, 1, kCols);
  keep_cursor_on_grid(s);
  if (s.col > n) {
    line_break(s);
    s.col = n;
    return;
  }
  const size_t blanks = static_cast<size_t>(n - s.col);
  begin_piece(s, blanks);
  for (size_t i = 0; i < blanks; ++i) put_char(s, ' ');
}

void mark_picture_text(Screen& s, int row, int col, int count) {
  row = std::clamp(row, 1, kRows);
  col = std::clamp(col, 1, kCols);
  const size_t at = static_cast<size_t>(row - 1) * kCols + (col - 1);
  const int n = std::min(std::max(count, 0), kCols - (col - 1));
  std::fill_n(s.picture_text.begin() + static_cast<ptrdiff_t>(at), n, true);
}

void print_number(Screen& s, float value) {
  print_text(s, number_item_text(value));
}

void print_formatted(Screen& s, std::string_view templ, double value) {
  print_text(s, formatted_field_text(templ, value));
}

}  // namespace ulm
