// Cell-level painting shared by the printing code and the line input: the
// pieces of the text grid that are below the level of a printed line.
#pragma once

#include <array>
#include <cstdint>

#include "screen/screen.h"

namespace ulm {

// Paints character `ch` opaque into cell (row, col) in the text colour and
// records it in `cells`. Row 1..30, column 1..80.
void paint_char(Screen& s, int row, int col, uint8_t ch);

// The pixels of one cell, as saved under the block cursor.
using CellPixels = std::array<uint8_t, kCellW * kCellH>;
CellPixels save_cell(const Screen& s, int row, int col);
void restore_cell(Screen& s, int row, int col, const CellPixels& saved);
// Every pixel of cell (row, col) in `colour`; `cells` stays as it is.
void fill_cell(Screen& s, int row, int col, uint8_t colour);
// Cell (row, col) blank: colour 0 and ' ' in `cells`.
void blank_cell(Screen& s, int row, int col);

// The cursor fields are plain data; one set out of range by hand is pulled
// back onto the grid (column 81 included) before anything is painted.
void keep_cursor_on_grid(Screen& s);

// One character at the cursor as a printed line puts it: a pending break
// first, then the glyph, then the cursor one column on (81 at the edge).
void put_char(Screen& s, uint8_t ch);

}  // namespace ulm
