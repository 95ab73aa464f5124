// The screen, keyboard and date services: the one header the rest of the
// program includes.
//
// The picture lives in a `Screen`: 640 x 480 palette indices, the 80 x 30
// text grid laid over it (with the character each cell last showed), the text
// cursor, the text colour and the graphics "last point". Everything that
// changes the picture is plain code on that struct, shared by every front
// end, so the window and the in-memory screen draw the same pixels.
//
// The keyboard and the date come through a `Terminal` (screen/backend.h):
// the core's port over a front end's `Backend` (app/port.h), which says where
// keys come from, when a finished picture is shown, and the local date.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "screen/backend.h"
#include "screen/rounding.h"

namespace ulm {

inline constexpr int kWidth = 640;
inline constexpr int kHeight = 480;
inline constexpr int kCols = 80;
inline constexpr int kRows = 30;
inline constexpr int kCellW = 8;
inline constexpr int kCellH = 16;
inline constexpr int kScrollBottom = 29;  // rows 1..29 scroll, row 30 never

// The standard VGA colours, 0xRRGGBB.
inline constexpr std::array<uint32_t, 16> kPalette = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

// 8 x 16 glyphs of code page 437; row 0 is the top, bit 7 the leftmost pixel.
extern const uint8_t kFont[256][16];

struct PointF {
  float x = 0;
  float y = 0;
};

struct Screen {
  std::array<uint8_t, kWidth * kHeight> pixels{};  // palette indices, row-major
  std::array<uint8_t, kCols * kRows> cells{};      // code page 437, ' ' when blank
  // The cells whose text belongs to the picture (the dial's numerals), not
  // to the dialogue: a screen reader leaves them out (mark_picture_text).
  std::array<bool, kCols * kRows> picture_text{};
  int row = 1;          // text cursor, 1..30
  int col = 1;          // 1..80, or 81: break pending
  uint8_t colour = 15;  // text and default drawing colour
  PointF last{};        // graphics last point
  // What the dialogue printed, for its listeners (the page's screen reader):
  // for each row, the count of characters printed (`prints`) when the last
  // was printed on it, 0 when none was since it was cleared; and the rows
  // scrolled so far, the screens cleared and the rows scrolled by the last
  // clear. A line input's echo is the visitor's, not counted.
  std::array<uint64_t, kRows> printed_at{};
  uint64_t prints = 0;
  uint64_t scrolls = 0;
  uint64_t clears = 0;
  uint64_t scrolls_at_clear = 0;
  Terminal* terminal = nullptr;

  uint8_t& pixel(int x, int y) { return pixels[static_cast<size_t>(y) * kWidth + x]; }
  uint8_t pixel(int x, int y) const { return pixels[static_cast<size_t>(y) * kWidth + x]; }
  uint8_t cell(int r, int c) const { return cells[static_cast<size_t>(r - 1) * kCols + (c - 1)]; }
};

// ---- Screen set-up and text -------------------------------------------------

// Cleared screen, cursor (1, 1), colour 15, bound to `terminal`.
void open_screen(Screen& s, Terminal& terminal);
// The same without a terminal: a screen only drawn on (an icon, a picture
// nobody sees). Drawing never reaches a terminal; waiting for a key on it
// ends the program.
void open_screen(Screen& s);
// Whole surface to colour 0, every cell blank, cursor to (1, 1); no moment
// is shown any more.
void clear_screen(Screen& s);
// Palette index for text and for drawing that is given no colour.
void set_colour(Screen& s, int colour);
// Row 1..30, column 1..80 (clamped into that range).
void locate(Screen& s, int row, int col);
// Prints one piece of code page 437 text at the cursor, wrapping and moving
// it whole as a printed line does; `newline` adds a line break after it.
void print_text(Screen& s, std::string_view text, bool newline = false);
// A line break: column 1 of the next row, scrolling rows 1..29 below row 29.
void line_break(Screen& s);
// Advance to column n (blanks, or column n of the next row when past it).
void advance_to_column(Screen& s, int n);
// The `count` cells from (row, col) on hold text of the picture (a numeral
// of the dial), not of the dialogue. Printing on a cell, clearing it or
// scrolling it away gives it back to the dialogue.
void mark_picture_text(Screen& s, int row, int col, int count);
// The number item of a single-precision value: " 2024 ", "-.5 ", " 1.234568E+07 ".
std::string number_item_text(float value);
void print_number(Screen& s, float value);
// A value through a "#" template: "##", " ##", "####"; "%" when it overflows.
std::string formatted_field_text(std::string_view templ, double value);
void print_formatted(Screen& s, std::string_view templ, double value);
// Reads a number from the start of a text: blanks and tabs skipped, sign,
// digits, point, exponent E/D; &H, &O, &B prefixes; no digits give 0.
double text_to_number(std::string_view text);

// ---- Keyboard ------------------------------------------------------------

// True when `line` is a valid numeric answer (or a prefix being typed that
// the numeric input accepts).
bool numeric_line_valid(std::string_view line);
// The nearest single-precision value of a valid numeric line ("", "-", "." give 0).
float numeric_line_value(std::string_view line);
// Line inputs at the cursor; both end with a line break. Nothing when the
// program has to end instead.
std::optional<float> input_number(Screen& s);
std::optional<std::string> input_text(Screen& s);
// How a text line input that wakes by itself ends.
enum class LineEnd {
  Entered,  // Enter: the line is complete
  Woken,    // the wake said to leave it; the text typed so far is kept
  Ended,    // the program has to end
};
// Asked before each wait for a key: how many milliseconds the wait may last,
// or nothing to leave the input now.
using InputWake = std::function<std::optional<double>()>;
// input_text whose text lives in `line`: what it holds is echoed first, as
// if typed, and the keys typed go on from it. Every wait for a key lasts at
// most what `wake` says; when it says nothing, the input is left with what
// was typed kept in `line`, so that it can be taken up again after the
// screen was drawn anew. Each call begins an input wait of its own.
LineEnd input_text_waking(Screen& s, std::string& line, const InputWake& wake);
// Non-blocking: "" when no key waits, one character, or "\0" + scan code;
// nothing when the program has to end.
std::optional<std::string> poll_key(Screen& s);
// The local date text "MM-DD-YYYY", or nothing when it cannot be read.
std::optional<std::string> local_date_text(Screen& s);
// The system clock's UT in milliseconds since 1970-01-01 0:00 UT, or nothing
// when it cannot be read.
std::optional<int64_t> system_clock_ms(Screen& s);
// "Press any key to continue" on row 30, waiting keys discarded, one key.
void ending_screen(Screen& s);
// The status the program ends with: the one its terminal ended it with, else
// 0; 1 for a screen that was never opened on a terminal (nothing can be typed
// there).
int end_status(const Screen& s);

// ---- Drawing -------------------------------------------------------------

// Line from (x1, y1) to (x2, y2); `pattern` 0xFFFF is solid. The unrounded
// second end point becomes the last point.
void draw_line(Screen& s, float x1, float y1, float x2, float y2, int colour,
               uint16_t pattern = 0xFFFF);
// draw_line, which also writes the pixels it sets to `out` (room for
// kMaxLinePixels) as offsets y * kWidth + x, and returns their count.
inline constexpr size_t kMaxLinePixels = kWidth;  // one a column or row at most
size_t draw_line_pixels(Screen& s, float x1, float y1, float x2, float y2, int colour,
                        uint16_t pattern, uint32_t* out);
// Closed ring around (cx, cy); the unrounded centre becomes the last point.
void draw_circle(Screen& s, float cx, float cy, float radius, int colour);
// Four-neighbour fill from the last point up to `border`.
void flood_fill(Screen& s, int fill, int border);

// Rounding to whole pixels: round_half_even and round_half_away, in
// screen/rounding.h.

// ---- Code page 437 -------------------------------------------------------

// The Unicode code point a code page 437 byte shows: the graphic symbols of
// the PC character set for the control range 0x01..0x1F and 0x7F, a blank
// for 0x00.
char32_t cp437_to_unicode(uint8_t ch);
// Appends the UTF-8 form of a code page 437 byte.
void cp437_to_utf8(uint8_t ch, std::string& out);
// The code page 437 byte of a Unicode code point, or nothing.
std::optional<uint8_t> unicode_to_cp437(char32_t cp);

}  // namespace ulm
