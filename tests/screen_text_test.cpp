// The text grid: glyph painting, the printing rules, scrolling, the text
// dump and code page 437.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "front/headless/memory_backend.h"
#include "screen/screen.h"
#include "screen/text_dump.h"
#include "screen_fixture.h"

namespace ulm {
namespace {

class ScreenText : public testing::ScreenFixture {
 protected:
  // Every pixel of text row r in colour 0?
  bool row_pixels_blank(int r) const {
    for (int y = (r - 1) * kCellH; y < r * kCellH; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        if (s.pixel(x, y) != 0) return false;
      }
    }
    return true;
  }
};

TEST_F(ScreenText, OpenAndClearGiveABlankScreenWithTheCursorHome) {
  EXPECT_EQ(s.terminal, &backend);
  EXPECT_EQ(s.colour, 15);
  expect_cursor(1, 1);
  EXPECT_EQ(screen_text(s), std::string(kRows, '\n'));

  set_colour(s, 4);
  print_text(s, "Uhr", true);
  s.pixel(600, 470) = 9;
  clear_screen(s);
  expect_cursor(1, 1);
  EXPECT_EQ(s.colour, 4);  // the colour survives a clear
  EXPECT_EQ(screen_text(s), std::string(kRows, '\n'));
  for (uint8_t p : s.pixels) ASSERT_EQ(p, 0);
}

TEST_F(ScreenText, ACharacterIsPaintedOpaqueInTheTextColour) {
  // Graphics under the cell are covered: glyph bits in the colour, the rest 0.
  for (int y = 16; y < 32; ++y) {
    for (int x = 16; x < 24; ++x) s.pixel(x, y) = 5;
  }
  for (const uint8_t ch : {uint8_t{'A'}, uint8_t{0x84}, uint8_t{0xDB}}) {
    set_colour(s, 14);
    locate(s, 2, 3);
    print_text(s, std::string(1, static_cast<char>(ch)));
    EXPECT_EQ(s.cell(2, 3), ch);
    for (int y = 0; y < kCellH; ++y) {
      for (int x = 0; x < kCellW; ++x) {
        const bool ink = kFont[ch][y] & (0x80 >> x);
        ASSERT_EQ(s.pixel(16 + x, 16 + y), ink ? 14 : 0)
            << "char " << int(ch) << " x " << x << " y " << y;
      }
    }
  }
  // Neighbouring cells are untouched.
  EXPECT_TRUE(row_pixels_blank(1));
  EXPECT_TRUE(row_pixels_blank(3));
}

TEST_F(ScreenText, ColourAndCursorPositionAreClampedIntoRange) {
  set_colour(s, 99);
  EXPECT_EQ(s.colour, 15);
  set_colour(s, -3);
  EXPECT_EQ(s.colour, 0);
  locate(s, 0, 200);
  expect_cursor(1, 80);
  locate(s, 45, -7);
  expect_cursor(30, 1);
}

// One printed piece from a start position: where it lands and where the
// cursor ends.
struct PieceCase {
  const char* name;
  int col;     // start column on row 1
  int length;  // characters of the piece
  bool newline;
  std::string row1;  // expected text of rows 1 and 2
  std::string row2;
  int end_row;
  int end_col;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const PieceCase& c, std::ostream* out) {
  *out << c.name;
}

class PrintPiece : public ScreenText, public ::testing::WithParamInterface<PieceCase> {};

TEST_P(PrintPiece, LandsWhereTheRulesSay) {
  const PieceCase& c = GetParam();
  // Letters a, b, c, ... so that each character's place shows.
  std::string text;
  for (int i = 0; i < c.length; ++i) text += static_cast<char>('a' + i % 26);
  locate(s, 1, c.col);
  print_text(s, text, c.newline);
  EXPECT_EQ(row(1), c.row1);
  EXPECT_EQ(row(2), c.row2);
  expect_cursor(c.end_row, c.end_col);
}

const std::string kAlphabet80 = [] {
  std::string t;
  for (int i = 0; i < 80; ++i) t += static_cast<char>('a' + i % 26);
  return t;
}();
const std::string kBlank70 = std::string(70, ' ');

INSTANTIATE_TEST_SUITE_P(
    Rules, PrintPiece,
    ::testing::Values(PieceCase{"fits", 5, 3, false, "    abc", "", 1, 8},
                      PieceCase{"fits_with_break", 5, 3, true, "    abc", "", 2, 1},
                      // Ends exactly in column 80: the break is owed, not taken.
                      PieceCase{"ends_in_80", 71, 10, false, kBlank70 + "abcdefghij", "", 1, 81},
                      // ... and taken once when the line break follows.
                      PieceCase{"ends_in_80_with_break", 71, 10, true, kBlank70 + "abcdefghij", "",
                                2, 1},
                      // One column too many: the whole piece moves to the next row.
                      PieceCase{"moved_whole", 72, 10, false, "", "abcdefghij", 2, 11},
                      // From column 1 nothing can move: the text wraps.
                      PieceCase{"wraps_from_column_1", 1, 85, false, kAlphabet80, "cdefg", 2, 6},
                      PieceCase{"exactly_80_from_column_1", 1, 80, false, kAlphabet80, "", 1, 81},
                      PieceCase{"empty_piece_never_moves", 80, 0, false, "", "", 1, 80}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(ScreenText, AnOwedBreakIsTakenBeforeTheNextPieceOfAnyKind) {
  struct Next {
    const char* name;
    void (*print)(Screen&);
    const char* row2;
    int end_col;
  };
  const Next nexts[] = {
      {"text", [](Screen& sc) { print_text(sc, "x"); }, "x", 2},
      {"number", [](Screen& sc) { print_number(sc, 7); }, " 7", 4},
      {"field", [](Screen& sc) { print_formatted(sc, "##", 7); }, " 7", 3},
      {"advance", [](Screen& sc) { advance_to_column(sc, 10); }, "", 10},
      {"break", [](Screen& sc) { line_break(sc); }, "", 1},
  };
  for (const Next& n : nexts) {
    SCOPED_TRACE(n.name);
    clear_screen(s);
    locate(s, 1, 76);
    print_text(s, "vwxyz");
    expect_cursor(1, 81);
    n.print(s);
    EXPECT_EQ(row(1), std::string(75, ' ') + "vwxyz");
    EXPECT_EQ(row(2), n.row2);
    expect_cursor(2, n.end_col);
  }
}

TEST_F(ScreenText, NumberItemsAndFieldsMoveWholeToTheNextRow) {
  locate(s, 1, 76);
  print_number(s, 2024);  // " 2024 " needs columns 76..81
  EXPECT_EQ(row(1), "");
  EXPECT_EQ(row(2), " 2024");
  expect_cursor(2, 7);

  locate(s, 4, 77);
  print_formatted(s, "####", 2024);  // fits in 77..80
  EXPECT_EQ(row(4), std::string(76, ' ') + "2024");
  locate(s, 6, 78);
  print_formatted(s, "####", 2024);
  EXPECT_EQ(row(6), "");
  EXPECT_EQ(row(7), "2024");
}

TEST_F(ScreenText, AdvanceToColumnPaintsBlanksOrGoesToTheNextRow) {
  for (int x = 0; x < kWidth; ++x) s.pixel(x, 8) = 3;  // graphics across row 1
  locate(s, 1, 3);
  advance_to_column(s, 10);
  expect_cursor(1, 10);
  // The blanks cover columns 3..9, and nothing else.
  EXPECT_EQ(s.pixel(8 * 2 - 1, 8), 3);
  for (int x = 8 * 2; x < 8 * 9; ++x) EXPECT_EQ(s.pixel(x, 8), 0) << x;
  EXPECT_EQ(s.pixel(8 * 9, 8), 3);

  advance_to_column(s, 10);  // already there: nothing
  expect_cursor(1, 10);
  locate(s, 1, 12);
  advance_to_column(s, 10);
  expect_cursor(2, 10);
  EXPECT_EQ(s.pixel(8 * 11, 8), 3);  // nothing painted on the way
}

TEST_F(ScreenText, ABreakBelowRow29ScrollsTextAndGraphicsOfRows2To29) {
  for (int r = 1; r <= kRows; ++r) {
    locate(s, r, 1);
    print_text(s, "row " + std::to_string(r));
  }
  s.pixel(300, 16 + 5) = 9;    // graphics in row 2
  s.pixel(301, 448 + 3) = 10;  // in row 29
  s.pixel(302, 464 + 1) = 11;  // in row 30
  locate(s, 29, 20);
  line_break(s);
  expect_cursor(29, 1);
  EXPECT_EQ(row(1), "row 2");
  EXPECT_EQ(row(27), "row 28");
  EXPECT_EQ(row(28), "row 29");
  EXPECT_EQ(row(29), "");
  EXPECT_EQ(row(30), "row 30");
  EXPECT_TRUE(row_pixels_blank(29));
  EXPECT_EQ(s.pixel(300, 5), 9);
  EXPECT_EQ(s.pixel(301, 432 + 3), 10);
  EXPECT_EQ(s.pixel(302, 464 + 1), 11);  // row 30 never moves

  // A text that wraps on row 29 scrolls as well.
  locate(s, 29, 1);
  print_text(s, std::string(82, 'q'));
  EXPECT_EQ(row(28), std::string(80, 'q'));
  EXPECT_EQ(row(29), "qq");
  EXPECT_EQ(row(27), "row 29");
  expect_cursor(29, 3);
}

TEST_F(ScreenText, Row30NeverScrollsABreakThereStartsItAfresh) {
  locate(s, 29, 1);
  print_text(s, "above");
  locate(s, 30, 5);
  print_text(s, "unten", true);
  expect_cursor(30, 1);
  EXPECT_EQ(row(30), "");
  EXPECT_TRUE(row_pixels_blank(30));
  EXPECT_EQ(row(29), "above");

  locate(s, 30, 1);
  print_text(s, std::string(80, 'a') + "bcd");
  EXPECT_EQ(row(30), "bcd");
  EXPECT_EQ(row(29), "above");
  expect_cursor(30, 4);
}

TEST_F(ScreenText, TheTextDumpIsUtf8WithTrailingBlanksRemoved) {
  locate(s, 2, 3);
  print_text(s, "360\xA7 gr\x9An f\x98r \x84\x94\x81   ");
  locate(s, 3, 80);
  print_text(s, "\xDB");
  const std::string text = screen_text(s);
  EXPECT_EQ(text, "\n  360º grÜn fÿr äöü\n" + std::string(79, ' ') + "█\n" + std::string(27, '\n'));
}

TEST(Cp437, KnownCharactersConvertBothWays) {
  const struct {
    uint8_t ch;
    const char* utf8;
    char32_t cp;
  } cases[] = {{'A', "A", U'A'},  {0x84, "ä", U'ä'},      {0x94, "ö", U'ö'}, {0x81, "ü", U'ü'},
               {0x9A, "Ü", U'Ü'}, {0x98, "ÿ", U'ÿ'},      {0xA7, "º", U'º'}, {0xF8, "°", U'°'},
               {0xE1, "ß", U'ß'}, {0xDB, "█", U'█'},      {0x7F, "⌂", U'⌂'}, {0x01, "☺", U'☺'},
               {0x1B, "←", U'←'}, {0xFF, "\u00A0", 0xA0}, {0xE6, "µ", U'µ'}};
  for (const auto& c : cases) {
    std::string out;
    cp437_to_utf8(c.ch, out);
    EXPECT_EQ(out, c.utf8) << int(c.ch);
    EXPECT_EQ(unicode_to_cp437(c.cp), c.ch) << int(c.ch);
  }
}

TEST(Cp437, EveryDisplayedFormLeadsBackToItsByte) {
  for (int ch = 1; ch < 256; ++ch) {
    std::string out;
    cp437_to_utf8(static_cast<uint8_t>(ch), out);
    // Decode the one UTF-8 sequence.
    const auto* u = reinterpret_cast<const unsigned char*>(out.data());
    char32_t cp = u[0];
    if (out.size() == 2) cp = (u[0] & 0x1Fu) << 6 | (u[1] & 0x3Fu);
    if (out.size() == 3) cp = (u[0] & 0x0Fu) << 12 | (u[1] & 0x3Fu) << 6 | (u[2] & 0x3Fu);
    EXPECT_EQ(unicode_to_cp437(cp), ch) << ch;
  }
  std::string nul;
  cp437_to_utf8(0, nul);
  EXPECT_EQ(nul, " ");
}

TEST(Cp437, ControlCharactersAndForeignCharactersHaveNoByte) {
  for (const char32_t cp : {char32_t{0}, char32_t{9}, char32_t{13}, char32_t{27}, char32_t{0x7F},
                            char32_t{0x85}, U'€', U'ő', char32_t{0x1F600}}) {
    EXPECT_EQ(unicode_to_cp437(cp), std::nullopt) << static_cast<uint32_t>(cp);
  }
  EXPECT_EQ(unicode_to_cp437(U'β'), 0xE1);  // the look-alike of ß
}

}  // namespace
}  // namespace ulm
