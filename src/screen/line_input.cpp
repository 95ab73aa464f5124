// The keyboard: the line input with its two kinds, the key poll, the local
// date and the ending screen.
#include <charconv>
#include <vector>

#include "portable/portable.h"
#include "screen/screen.h"
#include "screen/text_cells.h"

namespace ulm {

namespace {

// Longest line the input accepts; further keys are refused like invalid ones.
constexpr size_t kMaxLine = 255;

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

// The parts of a numeric line: [-] digits [. digits] [E [sign] digits].
struct NumericShape {
  bool well_formed = false;
  size_t mantissa_digits = 0;
  size_t mantissa_end = 0;  // where the exponent, if any, begins
  size_t exponent_digits = 0;
  bool point = false;
};

NumericShape numeric_shape(std::string_view line) {
  NumericShape shape;
  const size_t n = line.size();
  size_t i = 0;
  if (i < n && line[i] == '-') ++i;
  const size_t int_start = i;
  while (i < n && is_digit(line[i])) ++i;
  const size_t int_digits = i - int_start;
  // A leading 0 may only stand alone in front of the point (or the end).
  if (int_digits > 1 && line[int_start] == '0') return shape;
  size_t frac_digits = 0;
  if (i < n && line[i] == '.') {
    shape.point = true;
    ++i;
    const size_t frac_start = i;
    while (i < n && is_digit(line[i])) ++i;
    frac_digits = i - frac_start;
  }
  shape.mantissa_digits = int_digits + frac_digits;
  shape.mantissa_end = i;
  if (i < n && (line[i] == 'E' || line[i] == 'e')) {
    if (shape.mantissa_digits == 0) return shape;
    ++i;
    if (i < n && (line[i] == '+' || line[i] == '-')) ++i;
    if (i < n && line[i] == '0') return shape;  // no leading 0 in the exponent
    const size_t exp_start = i;
    while (i < n && is_digit(line[i])) ++i;
    shape.exponent_digits = i - exp_start;
  }
  shape.well_formed = i == n;
  return shape;
}

// The nearest float of the digits in `line`; false when it is out of the
// single-precision range (too large, or non-zero but too small to show).
bool nearest_float(std::string_view line, float& value) {
  const auto res = from_chars(line.data(), line.data() + line.size(), value);
  return res.ec == std::errc{};
}

// A text line may hold a comma only inside a text that begins with a double
// quote, and nothing may follow the closing quote.
bool text_line_valid(std::string_view line) {
  if (!line.empty() && line.front() == '"') {
    const size_t close = line.find('"', 1);
    return close == std::string_view::npos || close == line.size() - 1;
  }
  return line.find(',') == std::string_view::npos;
}

// One line being typed at the cursor. Each character remembers the cell it
// was echoed to, so that Backspace can erase it after the line has wrapped
// and the screen has scrolled; row 0 marks a character no longer on screen.
class LineEditor {
 public:
  LineEditor(Screen& s, bool numeric, const InputWake* wake = nullptr)
      : s_(s), numeric_(numeric), wake_(wake) {}

  // The line typed; nothing when the program has to end instead.
  std::optional<std::string> run() {
    if (run({}) != LineEnd::Entered) return std::nullopt;
    return line_;
  }

  // Echoes `typed` as if typed, then takes keys until Enter, the wake or
  // the end; line() is then the text typed.
  LineEnd run(std::string_view typed) {
    // A screen that was never opened has no keyboard: nothing can be typed.
    if (s_.terminal == nullptr) return LineEnd::Ended;
    Terminal& terminal = *s_.terminal;
    keep_cursor_on_grid(s_);
    // A prompt that ended in column 80 owes its break; the input position
    // is the start of the next row.
    if (s_.col > kCols) break_line();
    for (const char c : typed) append(c);
    // The picture the wait begins with shows the cursor, as the user sees it.
    show_cursor();
    terminal.input_wait_begins(s_);
    for (;;) {
      std::optional<Key> typed_key;
      if (wake_ != nullptr) {
        const std::optional<double> wait_ms = (*wake_)();
        if (!wait_ms) {
          hide_cursor();
          return LineEnd::Woken;
        }
        typed_key = terminal.wait_key_for(s_, *wait_ms);
        if (!typed_key && !terminal.end()) continue;
      } else {
        typed_key = terminal.wait_key(s_);
      }
      if (!typed_key) return LineEnd::Ended;
      const Key key = *typed_key;
      hide_cursor();
      if (key.ch == kEnter) {
        if (!wrapped_) line_break(s_);
        return LineEnd::Entered;
      }
      if (key.ch == kBackspace) {
        erase_last();
      } else if (key.ch == kTab) {
        for (size_t n = 8 - line_.size() % 8; n > 0; --n) {
          if (!append(' ')) break;
        }
      } else if (key.ch >= 0x20) {  // special keys and control characters do nothing
        append(static_cast<char>(key.ch));
      }
      show_cursor();
    }
  }

  const std::string& line() const { return line_; }

 private:
  struct Pos {
    int row;
    int col;
  };

  bool valid(std::string_view line) const {
    if (!numeric_) return text_line_valid(line);
    return numeric_line_valid(line);
  }

  bool append(char c) {
    if (line_.size() >= kMaxLine) return false;
    line_ += c;
    if (!valid(line_)) {
      line_.pop_back();
      return false;
    }
    paint_char(s_, s_.row, s_.col, static_cast<uint8_t>(c));
    pos_.push_back({s_.row, s_.col});
    ++s_.col;
    wrapped_ = false;
    // Wrap at once rather than owing the break, so the cursor has a cell.
    if (s_.col > kCols) break_line();
    return true;
  }

  void erase_last() {
    if (line_.empty()) return;
    line_.pop_back();
    const Pos p = pos_.back();
    pos_.pop_back();
    if (p.row < 1) return;  // scrolled away or cleared: nothing to erase
    blank_cell(s_, p.row, p.col);
    s_.row = p.row;
    s_.col = p.col;
    wrapped_ = false;
  }

  // A line break that keeps the echoed positions in step with the screen.
  void break_line() {
    if (s_.row == kScrollBottom) {
      for (Pos& p : pos_) {
        if (p.row >= 1 && p.row <= kScrollBottom) --p.row;
      }
    } else if (s_.row == kRows) {
      for (Pos& p : pos_) {
        if (p.row == kRows) p.row = 0;
      }
    }
    line_break(s_);
    wrapped_ = true;
  }

  void show_cursor() {
    under_cursor_ = save_cell(s_, s_.row, s_.col);
    fill_cell(s_, s_.row, s_.col, s_.colour);
  }
  void hide_cursor() { restore_cell(s_, s_.row, s_.col, under_cursor_); }

  Screen& s_;
  bool numeric_;
  const InputWake* wake_;
  std::string line_;
  std::vector<Pos> pos_;
  bool wrapped_ = false;  // the cursor sits at column 1 after a break the line made
  CellPixels under_cursor_{};
};

}  // namespace

bool numeric_line_valid(std::string_view line) {
  const NumericShape shape = numeric_shape(line);
  if (!shape.well_formed) return false;
  if (shape.point && shape.mantissa_digits > 8) return false;
  if (shape.mantissa_digits == 0) return true;  // "", "-", ".", "-."
  float v = 0;
  return nearest_float(line, v);
}

float numeric_line_value(std::string_view line) {
  const NumericShape shape = numeric_shape(line);
  if (shape.mantissa_digits == 0) return 0;
  // An exponent still being typed ("1E", "1E-") counts as none.
  const std::string_view number =
      shape.exponent_digits == 0 ? line.substr(0, shape.mantissa_end) : line;
  float v = 0;
  if (!nearest_float(number, v)) return 0;
  return v;
}

std::optional<float> input_number(Screen& s) {
  const std::optional<std::string> line = LineEditor(s, true).run();
  if (!line) return std::nullopt;
  return numeric_line_value(*line);
}

namespace {

// A text line's quotes are not part of its answer.
void drop_quotes(std::string& line) {
  if (!line.empty() && line.front() == '"') {
    line.erase(0, 1);
    if (!line.empty() && line.back() == '"') line.pop_back();
  }
}

}  // namespace

std::optional<std::string> input_text(Screen& s) {
  std::optional<std::string> line = LineEditor(s, false).run();
  if (line) drop_quotes(*line);
  return line;
}

LineEnd input_text_waking(Screen& s, std::string& line, const InputWake& wake) {
  LineEditor editor(s, false, &wake);
  const LineEnd end = editor.run(line);
  line = editor.line();
  if (end == LineEnd::Entered) drop_quotes(line);
  return end;
}

std::optional<std::string> poll_key(Screen& s) {
  if (s.terminal == nullptr) return std::nullopt;
  const std::optional<Key> key = s.terminal->poll_key(s);
  if (!key) {
    if (s.terminal->end()) return std::nullopt;
    return std::string();
  }
  if (key->ch != 0) return std::string(1, static_cast<char>(key->ch));
  return std::string{'\0', static_cast<char>(key->scan)};
}

std::optional<std::string> local_date_text(Screen& s) {
  if (s.terminal == nullptr) return std::nullopt;
  return s.terminal->local_date();
}

std::optional<int64_t> system_clock_ms(Screen& s) {
  if (s.terminal == nullptr) return std::nullopt;
  return s.terminal->utc_ms();
}

int end_status(const Screen& s) {
  if (s.terminal == nullptr) return 1;
  return s.terminal->end().value_or(0);
}

void ending_screen(Screen& s) {
  if (s.terminal == nullptr) return;
  Terminal& terminal = *s.terminal;
  locate(s, kRows, 1);
  line_break(s);  // on row 30 a break clears the row and keeps the cursor there
  print_text(s, "Press any key to continue");
  terminal.discard_keys();
  terminal.input_wait_begins(s);
  terminal.wait_key(s);
}

}  // namespace ulm
