// The line input editor fed arbitrary key streams, line after line, numeric
// and text lines mixed, starting anywhere on the grid.
//
// Input bytes: [kinds] [row] [column] [colour] then keys (a zero byte and a
// scan code make a special key). Bit k of `kinds` says whether line k (mod 8)
// is numeric. Each key is also given to an independent model of the editor;
// at Enter the program's answer must be the model's, an accepted numeric
// line must be valid by the program's own rule and convert to a finite
// float, and the echo must stand in the cells the line was typed into.
#include <bit>
#include <cstdint>
#include <cstring>

#include "fuzz_support.h"
#include "screen/text_cells.h"

namespace ulm::fuzz {
namespace {

// Where the characters of a line were echoed, as long as the line never
// made the screen scroll or row 30 start afresh: one cell after the other.
void check_echo(const Screen& s, int row, int col, const std::string& echoed, size_t max_size) {
  const int start = (row - 1) * kCols + (col - 1);
  const bool stays = row == kRows ? (col - 1) + static_cast<int>(max_size) < kCols
                                  : start + static_cast<int>(max_size) < kScrollBottom * kCols;
  if (!stays) return;
  for (size_t i = 0; i < echoed.size(); ++i) {
    const int cell = start + static_cast<int>(i);
    ULM_FUZZ_CHECK(s.cell(cell / kCols + 1, cell % kCols + 1) == static_cast<uint8_t>(echoed[i]),
                   "echo of character " + std::to_string(i) + " of '" + echoed + "'");
  }
}

// Keys from the fuzzer's bytes, each also given to the model of the line
// being typed. At Enter, before the editor takes it, the echo is checked.
class LineKeyboard : public FuzzKeyboard {
 public:
  explicit LineKeyboard(ByteReader& in) : FuzzKeyboard(in) {}

  void begin_line(bool numeric, int row, int col) {
    model_ = ReferenceEditor(numeric);
    row_ = row;
    col_ = col;
  }
  const ReferenceEditor& model() const { return model_; }

  void input_wait_begins(const Screen& s) override {
    FuzzKeyboard::input_wait_begins(s);
    ULM_FUZZ_CHECK(s.row == row_ && s.col == col_, "the input starts where the cursor stood");
  }
  std::optional<Key> wait_key(const Screen& s) override {
    check_cursor_at_wait(s);
    // The block cursor: the cell under the cursor in the text colour.
    for (int y = 0; y < kCellH; ++y) {
      for (int x = 0; x < kCellW; ++x) {
        ULM_FUZZ_CHECK(s.pixel((s.col - 1) * kCellW + x, (s.row - 1) * kCellH + y) == s.colour,
                       "block cursor");
      }
    }
    const std::optional<Key> k = next_key();
    if (!k) return k;
    if (!model_.key(*k)) check_echo(s, row_, col_, model_.line(), model_.max_size());
    return k;
  }

 private:
  ReferenceEditor model_{true};
  int row_ = 1;
  int col_ = 1;
};

}  // namespace
}  // namespace ulm::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace ulm;
  using namespace ulm::fuzz;
  ByteReader in(data, size);
  const uint8_t kinds = in.byte();
  LineKeyboard keyboard(in);
  Screen& s = fuzz_screen(keyboard);
  // Something on the screen to type over, so that echo and erasure show.
  for (int r = 1; r <= kRows; ++r) std::memset(&s.cells[(r - 1) * kCols], '.', kCols);
  s.row = 1 + in.byte() % kRows;
  s.col = 1 + in.byte() % (kCols + 1);  // column 81: a break is owed
  set_colour(s, in.byte() % 16);

  for (int n = 0; !in.empty(); ++n) {
    const bool numeric = (kinds >> (n % 8)) & 1;
    // The input begins where the owed break, if any, puts it.
    int row = s.row;
    int col = s.col;
    if (col > kCols) {
      col = 1;
      if (row < kScrollBottom) ++row;
    }
    keyboard.begin_line(numeric, row, col);
    const bool answered = runs_through(keyboard, [&] {
      if (numeric) {
        const std::optional<float> answer = input_number(s);
        if (!answer) return;
        const float value = *answer;
        const std::string& line = keyboard.model().line();
        ULM_FUZZ_CHECK(std::isfinite(value), "numeric answer not finite");
        ULM_FUZZ_CHECK(numeric_line_valid(line), "accepted line '" + line + "'");
        const ReferenceNumber ref = reference_number(line);
        ULM_FUZZ_CHECK(ref.valid, line);
        ULM_FUZZ_CHECK(std::bit_cast<uint32_t>(ref.value) == std::bit_cast<uint32_t>(value),
                       "value of '" + line + "'");
      } else {
        const std::optional<std::string> answer = input_text(s);
        if (!answer) return;
        const std::string& text = *answer;
        std::string expected = keyboard.model().line();
        if (!expected.empty() && expected.front() == '"') {
          expected.erase(0, 1);
          if (!expected.empty() && expected.back() == '"') expected.pop_back();
        }
        // The message is built only when the check fails.
        // NOLINTNEXTLINE(performance-inefficient-string-concatenation)
        ULM_FUZZ_CHECK(text == expected, "'" + text + "' != '" + expected + "'");
      }
    });
    if (!answered) {
      // The keys ran out inside a line: what was typed so far must be valid.
      if (numeric) ULM_FUZZ_CHECK(numeric_line_valid(keyboard.model().line()));
      break;
    }
    check_cursor_anywhere(s);
    ULM_FUZZ_CHECK(s.col == 1, "after Enter the cursor starts a row");
    check_pixels(s);
  }
  check_pixels(s);
  return 0;
}
