// Shared by the fuzz targets: turning fuzzer bytes into key presses, the
// keyboard and the screen a run types on and draws on, the checks every
// target makes on the screen, and small reference models that the program's
// own code is compared against.
#pragma once

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "screen/screen.h"

namespace ulm::fuzz {

// A broken invariant stops the run with a message; libFuzzer keeps the input.
[[noreturn]] inline void fail(const char* what, const std::string& detail = {}) {
  std::fprintf(stderr, "invariant broken: %s %s\n", what, detail.c_str());
  std::abort();
}

#define ULM_FUZZ_CHECK(cond, ...)                                     \
  do {                                                                \
    if (!(cond)) ::ulm::fuzz::fail(#cond __VA_OPT__(, ) __VA_ARGS__); \
  } while (0)

// Reads the fuzzer's bytes front to back; past the end every read gives 0.
class ByteReader {
 public:
  ByteReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  bool empty() const { return pos_ >= size_; }
  size_t left() const { return empty() ? 0 : size_ - pos_; }
  uint8_t byte() { return empty() ? 0 : data_[pos_++]; }
  std::string_view bytes(size_t n) {
    n = std::min(n, left());
    const std::string_view out(reinterpret_cast<const char*>(data_ + pos_), n);
    pos_ += n;
    return out;
  }
  // The next key: a zero byte introduces a special key whose scan code is
  // the byte after it; every other byte is a typed character.
  std::optional<Key> key() {
    if (empty()) return std::nullopt;
    const uint8_t ch = byte();
    if (ch != 0) return Key{ch, 0};
    return Key{0, byte()};
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
};

// The text cursor at a wait for input: a whole cell of the grid. Column 81,
// the owed break of a line that ended in column 80, is settled before any
// input begins, so it never shows at a wait.
inline void check_cursor_at_wait(const Screen& s) {
  ULM_FUZZ_CHECK(s.row >= 1 && s.row <= kRows, "row " + std::to_string(s.row));
  ULM_FUZZ_CHECK(s.col >= 1 && s.col <= kCols, "col " + std::to_string(s.col));
}

// Between pieces of output the cursor may also stand in column 81.
inline void check_cursor_anywhere(const Screen& s) {
  ULM_FUZZ_CHECK(s.row >= 1 && s.row <= kRows, "row " + std::to_string(s.row));
  ULM_FUZZ_CHECK(s.col >= 1 && s.col <= kCols + 1, "col " + std::to_string(s.col));
}

// Every pixel is a palette index and every colour one too.
inline void check_pixels(const Screen& s) {
  // Eight pixels at a time: this runs at every wait for input.
  uint64_t any = 0;
  for (size_t i = 0; i < s.pixels.size(); i += 8) {
    uint64_t eight;
    std::memcpy(&eight, s.pixels.data() + i, sizeof eight);
    any |= eight;
  }
  ULM_FUZZ_CHECK((any & 0xF0F0F0F0F0F0F0F0u) == 0, "a pixel outside the palette");
  ULM_FUZZ_CHECK(s.colour <= 15, "text colour " + std::to_string(s.colour));
}

// ---- The keyboard and the screen of a run ---------------------------------

// A keyboard that types the fuzzer's keys (ByteReader::key) and checks the
// screen at every wait for input. When the keys run out, the program ends.
// The search's key poll finds none, and the local date is `date`.
class FuzzKeyboard : public Terminal {
 public:
  explicit FuzzKeyboard(ByteReader& in, std::optional<std::string> date = std::nullopt)
      : in_(in), date_(std::move(date)) {}

  void input_wait_begins(const Screen& s) override {
    check_cursor_at_wait(s);
    check_pixels(s);
  }
  std::optional<Key> wait_key(const Screen& s) override {
    check_cursor_at_wait(s);
    return next_key();
  }
  std::optional<Key> poll_key(const Screen&) override { return std::nullopt; }
  void discard_keys() override {}
  std::optional<std::string> local_date() override { return date_; }
  // The fuzzed runs choose their moment by the dialogue: no system clock.
  std::optional<int64_t> utc_ms() override { return std::nullopt; }
  std::optional<Key> wait_key_for(const Screen& s, double) override { return wait_key(s); }
  std::optional<int> end() const override { return end_; }

 protected:
  // The next key; the end of the program when there is none.
  std::optional<Key> next_key() {
    const std::optional<Key> k = in_.key();
    if (!k) end_program(0);
    return k;
  }
  void end_program(int status) { end_ = status; }
  ByteReader& in_;

 private:
  std::optional<std::string> date_;
  std::optional<int> end_;
};

// Runs `part` of the program; false when the program ended in it (the keys
// ran out, or a bound of the target was reached).
template <typename Part>
bool runs_through(const Terminal& keyboard, Part part) {
  part();
  return !keyboard.end();
}

// The screen a run draws on, opened afresh on `keyboard`: one for the whole
// process, since it is too big for the stack and a new one for every input
// would cost more than most runs.
inline Screen& fuzz_screen(Terminal& keyboard) {
  static const auto screen = std::make_unique<Screen>();
  open_screen(*screen, keyboard);
  return *screen;
}

// ---- Reference models of the line input ----------------------------------

// The numeric rules written out afresh: [-] digits [. digits] [E|e [+|-]
// digits], no leading 0 before another digit, none at the start of the
// exponent, at most 8 digits when there is a point, and a magnitude in the
// single-precision range. An exponent still without digits, and a line
// without any digit ("", "-", ".", "-."), are lines being typed and valid.
struct ReferenceNumber {
  bool valid = false;
  float value = 0;
};

inline ReferenceNumber reference_number(std::string_view line) {
  ReferenceNumber out;
  size_t i = 0;
  const size_t n = line.size();
  auto digit = [&](size_t k) { return k < n && line[k] >= '0' && line[k] <= '9'; };
  if (i < n && line[i] == '-') ++i;
  const size_t int_start = i;
  while (digit(i)) ++i;
  if (i - int_start >= 2 && line[int_start] == '0') return out;
  size_t digits = i - int_start;
  bool point = false;
  bool nonzero = false;
  for (size_t k = int_start; k < i; ++k) nonzero |= line[k] != '0';
  if (i < n && line[i] == '.') {
    point = true;
    ++i;
    const size_t frac_start = i;
    while (digit(i)) ++i;
    digits += i - frac_start;
    for (size_t k = frac_start; k < i; ++k) nonzero |= line[k] != '0';
  }
  const size_t mantissa_end = i;
  size_t exp_digits = 0;
  if (i < n && (line[i] == 'E' || line[i] == 'e')) {
    if (digits == 0) return out;
    ++i;
    if (i < n && (line[i] == '+' || line[i] == '-')) ++i;
    if (i < n && line[i] == '0') return out;
    const size_t exp_start = i;
    while (digit(i)) ++i;
    exp_digits = i - exp_start;
  }
  if (i != n) return out;
  if (point && digits > 8) return out;
  if (digits == 0) {
    out.valid = true;
    return out;
  }
  const std::string number(exp_digits == 0 ? line.substr(0, mantissa_end) : line);
  errno = 0;
  const float v = std::strtof(number.c_str(), nullptr);
  // Beyond the largest float, or a non-zero number that rounds to 0: out of
  // range. Subnormal values are in range.
  if (std::isinf(v) || (v == 0 && nonzero)) return out;
  out.valid = true;
  out.value = v;
  return out;
}

// A text line may hold a comma only inside a text that begins with a double
// quote, and nothing may follow the closing quote.
inline bool reference_text_valid(std::string_view line) {
  if (!line.empty() && line[0] == '"') {
    const size_t close = line.find('"', 1);
    return close == std::string_view::npos || close + 1 == line.size();
  }
  return line.find(',') == std::string_view::npos;
}

// The editor as a user sees it: Enter ends, Backspace takes the last
// character back, Tab adds blanks up to the next multiple of 8, special keys
// and control characters do nothing, and a character that would make the
// line invalid (or longer than 255) is dropped again.
class ReferenceEditor {
 public:
  explicit ReferenceEditor(bool numeric) : numeric_(numeric) {}
  // False when the key ends the line.
  bool key(Key k) {
    if (k.ch == kEnter) return false;
    if (k.ch == kBackspace) {
      if (!line_.empty()) line_.pop_back();
    } else if (k.ch == kTab) {
      for (size_t n = 8 - line_.size() % 8; n > 0; --n) {
        if (!append(' ')) break;
      }
    } else if (k.ch >= 0x20) {
      append(static_cast<char>(k.ch));
    }
    max_size_ = std::max(max_size_, line_.size());
    return true;
  }
  const std::string& line() const { return line_; }
  size_t max_size() const { return max_size_; }

 private:
  bool append(char c) {
    if (line_.size() >= 255) return false;
    std::string next = line_ + c;
    const bool ok = numeric_ ? reference_number(next).valid : reference_text_valid(next);
    if (ok) line_ = std::move(next);
    return ok;
  }

  bool numeric_;
  std::string line_;
  size_t max_size_ = 0;
};

}  // namespace ulm::fuzz
