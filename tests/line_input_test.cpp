// The keyboard: numeric line validity, the line input driven by scripted
// keys, the key poll, the local date and the ending screen.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "front/headless/memory_backend.h"
#include "screen/screen.h"
#include "screen/text_dump.h"
#include "screen_fixture.h"

namespace ulm {
namespace {

TEST(NumericLine, AcceptsNumbersAndThePrefixesOfNumbers) {
  for (const char* line : {"",          "-",         "0",         "-0",          "5",
                           "2024",      "-44",       "0.5",       "0.",          ".5",
                           ".",         "-.",        "-.5",       "1.5",         "123456789012",
                           "12345678.", "1234.5678", ".12345678", "-0.1234567",  "1E",
                           "1e",        "1E-",       "1E+",       "1E5",         "1e-5",
                           "2.5E+3",    "0E5",       "1E+38",     "3.402823E38", "-3.4028235E+38",
                           "1E-45",     "1.4E-45"}) {
    EXPECT_TRUE(numeric_line_valid(line)) << line;
  }
}

TEST(NumericLine, RefusesWhatCanNotBecomeAValidNumber) {
  const struct {
    const char* line;
    const char* rule;
  } cases[] = {
      {"+", "leading plus"},
      {"+5", "leading plus"},
      {" ", "blank"},
      {" 5", "blank"},
      {"5 ", "blank"},
      {"a", "letter"},
      {"5x", "letter"},
      {"E5", "exponent without digits before it"},
      {".E5", "exponent without digits before it"},
      {"-E", "exponent without digits before it"},
      {"05", "leading 0 before a digit"},
      {"00", "leading 0 before a digit"},
      {"-05", "leading 0 before a digit"},
      {"00.5", "leading 0 before a digit"},
      {"1.2.3", "second point"},
      {"..", "second point"},
      {"1E0", "leading 0 in the exponent"},
      {"1E05", "leading 0 in the exponent"},
      {"1E-05", "leading 0 in the exponent"},
      {"1EE", "second exponent"},
      {"1E5E", "second exponent"},
      {"1E5.", "point in the exponent"},
      {"--5", "second minus"},
      {"5-", "minus behind digits"},
      {"1,5", "comma"},
      {"1.23456789", "nine digits with a point"},
      {"123456789.", "nine digits with a point"},
      {"-0.12345678", "nine digits with a point"},
      {"1E+39", "too large"},
      {"4E38", "too large"},
      {"340282400000000000000000000000000000000", "too large"},
      {"1E-46", "too small to be told from 0"},
  };
  for (const auto& c : cases) EXPECT_FALSE(numeric_line_valid(c.line)) << c.line << ": " << c.rule;
}

TEST(NumericLine, ValueIsTheNearestFloat) {
  const struct {
    const char* line;
    float value;
  } cases[] = {
      {"", 0},
      {"-", 0},
      {".", 0},
      {"-.", 0},
      {"5", 5},
      {"-2.5", -2.5f},
      {"0.1", 0.1f},
      {"16777217", 16777216.0f},  // halfway: to even
      {"16777219", 16777220.0f},
      {"1E", 1},
      {"1E-", 1},
      {"2.5E+3", 2500},
      {"3.4028235E38", std::numeric_limits<float>::max()},
      {"1E-45", std::numeric_limits<float>::denorm_min()},
  };
  for (const auto& c : cases) EXPECT_EQ(numeric_line_value(c.line), c.value) << c.line;
}

// A screen with its scripted keyboard.
class LineInput : public testing::ScreenFixture {
 protected:
  bool cell_pixels_are(int r, int c, uint8_t colour) const {
    for (int y = (r - 1) * kCellH; y < r * kCellH; ++y) {
      for (int x = (c - 1) * kCellW; x < c * kCellW; ++x) {
        if (s.pixel(x, y) != colour) return false;
      }
    }
    return true;
  }
};

TEST_F(LineInput, EchoesTheAnswerAndEndsWithALineBreak) {
  locate(s, 5, 1);
  print_text(s, "Jahr? ");
  backend.type_line("-44");
  EXPECT_EQ(input_number(s), -44.0f);
  EXPECT_EQ(row(5), "Jahr? -44");
  expect_cursor(6, 1);
  EXPECT_EQ(backend.input_waits(), 1u);
  EXPECT_EQ(backend.pending(), 0u);

  print_text(s, "Zeit? ");
  backend.type_line("21:30");
  EXPECT_EQ(input_text(s), "21:30");
  EXPECT_EQ(row(6), "Zeit? 21:30");
  expect_cursor(7, 1);

  backend.type_line("");
  EXPECT_EQ(input_text(s), "");
  // The script has run out: the wait ends the program.
  EXPECT_EQ(input_number(s), std::nullopt);
}

// A line typed at a prompt, edited on the way: what the line input gives,
// the rows it leaves and where the cursor ends.
struct EditCase {
  const char* name;
  int row, col;                     // where the prompt begins
  const char* prompt;               // printed there first
  std::string keys;                 // typed, then Enter
  std::optional<std::string> text;  // input_text's answer; none: a number, input_number's
  float number;
  std::vector<std::pair<int, std::string>> rows;  // rows of the text dump after
  int cursor_row = 0;                             // 0: not checked
  int cursor_col = 0;
  const char* above = nullptr;  // printed first on the row above the prompt
};

void PrintTo(const EditCase& c, std::ostream* out) {
  *out << c.name;
}

class LineEdit : public testing::ScreenFixture, public ::testing::WithParamInterface<EditCase> {};

TEST_P(LineEdit, GivesTheLineAndLeavesItsRows) {
  const EditCase& c = GetParam();
  if (c.above != nullptr) {
    locate(s, c.row - 1, 1);
    print_text(s, c.above);
  }
  locate(s, c.row, c.col);
  print_text(s, c.prompt);
  backend.type_line(c.keys);
  if (c.text) {
    EXPECT_EQ(input_text(s), *c.text);
  } else {
    EXPECT_EQ(input_number(s), c.number);
  }
  for (const auto& [r, want] : c.rows) EXPECT_EQ(row(r), want) << "row " << r;
  if (c.cursor_row != 0) expect_cursor(c.cursor_row, c.cursor_col);
}

// Each on a fresh screen. (Unformatted: a case a row or two.)
std::vector<EditCase> edits() {
  // clang-format off
  return {
      // A digit after a leading 0, letters, blanks, "+" and "," are all
      // dropped, and leave no trace.
      {"RefusedKeysLeaveNoTrace", 1, 1, "", "05a +,.7x", std::nullopt, 0.7f, {{1, "0.7"}}},
      {"TheNinthDigitWithAPointIsRefused", 1, 1, "", "1.234567891", std::nullopt, 1.2345678f,
       {{1, "1.2345678"}}},
      {"ADigitThatWouldLeaveTheRangeIsRefused", 1, 1, "", "4E38", std::nullopt, 4e3f, {{1, "4E3"}}},
      // The prompt survives a Backspace on the empty line.
      {"BackspaceDeletesTheLastCharacterAndItsCell", 1, 1, "? ", "\b123\b\b9", std::nullopt, 19.0f,
       {{1, "? 19"}}},
      // The input starts in column 79; Q ends in column 80: Enter takes
      // that row's break, no second one.
      {"BackspaceFollowsTheLineBackAcrossAWrap", 3, 75, "ab? ", "xyz\b\bQ", "xQ", 0,
       {{3, std::string(74, ' ') + "ab? xQ"}, {4, ""}}, 4, 1},
      // Input from column 73: a..h fill 73..80, i and j wrap and scroll;
      // Backspace takes j, i and h, and the cursor back up to row 28: one
      // scroll only.
      {"BackspaceStillFindsItsCellsAfterTheLineScrolled", 29, 70, "P? ", "abcdefghij\b\b\bZ",
       "abcdefgZ", 0, {{28, std::string(69, ' ') + "P? abcdefgZ"}, {29, ""}}, 29, 1},
      // Input from column 78: d, e, f land on the cleared row 30.
      {"ALineOnRow30WrapsWithinThatRow", 30, 75, "X? ", "abcdef\b\b\b\b\bZ", "aZ", 0,
       {{29, "bleibt"}, {30, ""}}, 30, 1, "bleibt"},
      // 255 characters take rows 1..4.
      {"TheLineStopsGrowingAt255Characters", 1, 1, "", std::string(300, 'x'), std::string(255, 'x'),
       0, {}, 5, 1},
      {"TabFillsToTheNextMultipleOfEightCharacters", 1, 1, "", "\tab\tc\t",
       "        ab      c       ", 0, {}},
      // A blank is not valid in a number.
      {"TabIsNoBlankInANumber", 1, 1, "", "1\t2", std::nullopt, 12.0f, {}},
  };
  // clang-format on
}

INSTANTIATE_TEST_SUITE_P(LineInput, LineEdit, ::testing::ValuesIn(edits()),
                         [](const ::testing::TestParamInfo<EditCase>& p) {
                           return std::string(p.param.name);
                         });

TEST_F(LineInput, SpecialKeysAndControlCharactersAreIgnored) {
  backend.type("1");
  for (const uint8_t scan : {kScanLeft, kScanDelete, kScanF1, kScanHome})
    backend.press(Key{0, scan});
  backend.type("\x1b\x01\n2\r");
  EXPECT_EQ(input_number(s), 12.0f);
  EXPECT_EQ(row(1), "12");
}

// The window's Ctrl+A .. Ctrl+Z: control characters 1 .. 26. Those that are
// no editing key (Backspace 8, Tab 9, Enter 13) are never typed.
TEST_F(LineInput, CtrlLettersAreNotTypedIntoAText) {
  std::string typed = "a";
  for (char c = 1; c <= 26; ++c) {
    if (c != kBackspace && c != kTab && c != kEnter) typed += c;
  }
  backend.type(typed + "b\r");
  EXPECT_EQ(input_text(s), "ab");
  EXPECT_EQ(row(1), "ab");
}

TEST_F(LineInput, CommaOnlyInsideAQuotedText) {
  const struct {
    const char* keys;
    const char* value;
    const char* echo;
  } cases[] = {
      {"a,b", "ab", "ab"},
      {"\"a,b\"", "a,b", "\"a,b\""},
      {"\"a,b", "a,b", "\"a,b"},
      {"\"S\"x,", "S", "\"S\""},  // nothing after the closing quote
      {"x\"a,b\"", "x\"ab\"", "x\"ab\""},
      {"\"", "", "\""},
  };
  int r = 1;
  for (const auto& c : cases) {
    backend.type_line(c.keys);
    EXPECT_EQ(input_text(s), c.value) << c.keys;
    EXPECT_EQ(row(r++), c.echo) << c.keys;
  }
}

// Keeps the screen as it looks at each wait for a key.
class RecordingBackend : public MemoryTerminal {
 public:
  std::optional<Key> wait_key(const Screen& screen) override {
    seen.push_back(std::make_unique<Screen>(screen));
    return MemoryTerminal::wait_key(screen);
  }
  std::vector<std::unique_ptr<Screen>> seen;
};

TEST(LineInputCursor, ASteadyBlockInTheTextColourThatLeavesNoTrace) {
  RecordingBackend backend;
  auto s = std::make_unique<Screen>();
  open_screen(*s, backend);
  set_colour(*s, 14);
  locate(*s, 2, 1);
  print_text(*s, "? ");
  s->pixel(8 * 2 + 3, 16 + 7) = 9;  // graphics under the input position
  backend.type_line("7");
  EXPECT_EQ(input_number(*s), 7.0f);

  ASSERT_EQ(backend.seen.size(), 2u);
  // First wait: the block on column 3, the cells unchanged.
  for (int y = 16; y < 32; ++y) {
    for (int x = 16; x < 24; ++x) ASSERT_EQ(backend.seen[0]->pixel(x, y), 14) << x << " " << y;
  }
  EXPECT_EQ(backend.seen[0]->cell(2, 3), ' ');
  // Second wait: the 7 in column 3, the block on column 4.
  EXPECT_EQ(backend.seen[1]->cell(2, 3), '7');
  EXPECT_EQ(backend.seen[1]->pixel(8 * 3, 16), 14);
  EXPECT_EQ(backend.seen[1]->pixel(8 * 3 + 7, 31), 14);
  // After Enter the block is gone and what was under it is back.
  EXPECT_EQ(s->pixel(8 * 3, 16), 0);
  EXPECT_EQ(s->pixel(8 * 3 + 7, 31), 0);

  // Enter alone: the graphics under the block are back untouched.
  locate(*s, 5, 1);
  s->pixel(3, 4 * 16 + 5) = 9;
  backend.type_line("");
  EXPECT_EQ(input_number(*s), 0.0f);
  EXPECT_EQ(s->pixel(3, 4 * 16 + 5), 9);
  EXPECT_EQ(s->cell(5, 1), ' ');
}

TEST_F(LineInput, AnswerOnRow29ScrollsTheScreenByOneRow) {
  locate(s, 1, 1);
  print_text(s, "erste Zeile");
  locate(s, 30, 1);
  print_text(s, "unten");
  s.pixel(320, 450) = 15;  // the bottom of the dial ring, in row 29
  locate(s, 29, 2);
  print_text(s, "S = STOP, ENTER = weiter? ");
  backend.type_line("s");
  EXPECT_EQ(input_text(s), "s");
  EXPECT_EQ(row(1), "");
  EXPECT_EQ(row(28), " S = STOP, ENTER = weiter? s");
  EXPECT_EQ(row(29), "");
  EXPECT_EQ(row(30), "unten");
  EXPECT_EQ(s.pixel(320, 434), 15);
  EXPECT_EQ(s.pixel(320, 450), 0);
  expect_cursor(29, 1);
}

TEST_F(LineInput, APromptEndingInColumn80StartsTheAnswerOnTheNextRow) {
  locate(s, 1, 71);
  print_text(s, "Antwort? ");
  print_text(s, " ");
  expect_cursor(1, 81);
  backend.type_line("ja");
  EXPECT_EQ(input_text(s), "ja");
  EXPECT_EQ(row(2), "ja");
  expect_cursor(3, 1);

  locate(s, 5, 71);
  print_text(s, "Antwort?? ");
  backend.type_line("");
  EXPECT_EQ(input_text(s), "");
  expect_cursor(6, 1);  // one break, not two
}

TEST_F(LineInput, LongStrangeKeySequencesLeaveTheScreenUsable) {
  // Random mixes of everything a keyboard gives, from every awkward start.
  const std::string alphabet = "0123456789-+.eE,\" aZ\b\b\b\t\x1b\x84";
  std::mt19937 rng(2024);
  const int starts[][2] = {{1, 1}, {1, 79}, {29, 2}, {29, 80}, {30, 1}, {30, 78}};
  for (const auto& start : starts) {
    for (const bool numeric : {true, false}) {
      SCOPED_TRACE(::testing::Message() << start[0] << "," << start[1] << " numeric " << numeric);
      locate(s, start[0], start[1]);
      for (int k = 0; k < 3000; ++k) {
        const size_t pick = rng() % (alphabet.size() + 2);
        if (pick < alphabet.size()) {
          backend.type(std::string(1, alphabet[pick]));
        } else {
          backend.press(Key{0, static_cast<uint8_t>(rng() % 256)});
        }
      }
      backend.type_line("");
      if (numeric) {
        EXPECT_TRUE(std::isfinite(input_number(s).value_or(NAN)));
      } else {
        EXPECT_LE(input_text(s).value_or(std::string(256, 'x')).size(), 255u);
      }
      EXPECT_EQ(s.col, 1);
      EXPECT_GE(s.row, 1);
      EXPECT_LE(s.row, kRows);
    }
  }
}

TEST_F(LineInput, PollReturnsOneKeyWithoutWaiting) {
  EXPECT_EQ(poll_key(s), "");
  backend.type("x\r");
  backend.press(Key{0, kScanF1});
  EXPECT_EQ(poll_key(s), "x");
  EXPECT_EQ(poll_key(s), "\r");
  EXPECT_EQ(poll_key(s), std::string({'\0', static_cast<char>(kScanF1)}));
  EXPECT_EQ(poll_key(s), "");
  EXPECT_EQ(backend.polls(), 5u);
  EXPECT_EQ(backend.input_waits(), 0u);
}

TEST(LocalDate, ComesFromTheBackend) {
  auto s = std::make_unique<Screen>();
  MemoryTerminal dated("05-09-2024");
  open_screen(*s, dated);
  EXPECT_EQ(local_date_text(*s), "05-09-2024");
  MemoryTerminal undated(std::nullopt);
  open_screen(*s, undated);
  EXPECT_EQ(local_date_text(*s), std::nullopt);
}

// A user who presses a key once the ending screen shows.
class PatientUser : public MemoryTerminal {
 public:
  void input_wait_begins(const Screen& screen) override {
    MemoryTerminal::input_wait_begins(screen);
    press(Key{'q', 0});
  }
};

TEST(EndingScreen, ShowsItsLineOnRow30AndWaitsForAFreshKey) {
  PatientUser user;
  auto s = std::make_unique<Screen>();
  open_screen(*s, user);
  locate(*s, 29, 1);
  print_text(*s, "Finsternis");
  locate(*s, 30, 1);
  print_text(*s, std::string(80, '#'));
  locate(*s, 4, 4);
  user.type("abc");  // typed before the screen shows: discarded
  ending_screen(*s);
  EXPECT_EQ(user.input_waits(), 1u);
  EXPECT_EQ(user.pending(), 0u);
  const std::string text = screen_text(*s);
  EXPECT_EQ(text.substr(text.rfind('\n', text.size() - 2) + 1), "Press any key to continue\n");
  EXPECT_NE(text.find("Finsternis\n"), std::string::npos);
  EXPECT_EQ(s->row, 30);
  EXPECT_EQ(s->col, 26);
}

TEST(EndingScreen, KeysTypedBeforeItDoNotEndIt) {
  MemoryTerminal backend;
  auto s = std::make_unique<Screen>();
  open_screen(*s, backend);
  backend.type("xyz");
  // With the early keys gone the script has nothing left: the wait ends
  // the program instead of returning.
  ending_screen(*s);
  EXPECT_EQ(end_status(*s), 0);
  EXPECT_EQ(backend.end(), 0);
  EXPECT_EQ(backend.pending(), 0u);
}

}  // namespace
}  // namespace ulm
