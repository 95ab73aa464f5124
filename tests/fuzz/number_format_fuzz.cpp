// The number item and the "#" field on arbitrary floats and doubles (NaN,
// infinities, subnormals, the largest values) and arbitrary templates, then
// both printed at an arbitrary cursor position.
//
// Input bytes: 4 bytes of a float, 8 of a double, row, column, colour, then
// the template (at most 40 bytes).
#include <cstring>
#include <string>

#include "fuzz_support.h"

namespace ulm::fuzz {
namespace {

bool is_digits(std::string_view t) {
  if (t.empty()) return false;
  for (const char c : t) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// A blank or "-", the number, a blank. The number reads back as the value
// rounded to 7 significant digits, in plain notation without a 0 before the
// point and without trailing zeros, or with "E", a sign and two or more
// exponent digits.
void check_number_item(float value) {
  const std::string item = number_item_text(value);
  ULM_FUZZ_CHECK(item.size() >= 3 && item.size() <= 15, "'" + item + "'");
  ULM_FUZZ_CHECK(item.front() == (value < 0 ? '-' : ' '), "'" + item + "'");
  ULM_FUZZ_CHECK(item.back() == ' ', "'" + item + "'");
  if (!std::isfinite(value)) return;
  const std::string body = item.substr(1, item.size() - 2);
  const size_t e = body.find('E');
  const std::string mantissa = body.substr(0, e);
  if (e != std::string::npos) {
    const std::string exponent = body.substr(e + 1);
    ULM_FUZZ_CHECK(exponent.size() >= 3 && (exponent[0] == '+' || exponent[0] == '-') &&
                       is_digits(exponent.substr(1)),
                   "'" + item + "'");
  }
  const size_t point = mantissa.find('.');
  if (point != std::string::npos) {
    ULM_FUZZ_CHECK(mantissa.back() != '0' && mantissa.back() != '.', "'" + item + "'");
    ULM_FUZZ_CHECK(mantissa.find('.', point + 1) == std::string::npos, "'" + item + "'");
  }
  if (mantissa != "0") ULM_FUZZ_CHECK(mantissa[0] != '0', "'" + item + "'");
  size_t digits = 0;
  for (const char c : mantissa) digits += c >= '0' && c <= '9';
  ULM_FUZZ_CHECK(digits >= 1 && digits <= 7, "'" + item + "'");
  char seven[32];
  std::snprintf(seven, sizeof seven, "%.6e", static_cast<double>(value));
  const double expected = std::strtod(seven, nullptr);
  const double shown = std::strtod((item.substr(0, 1) == "-" ? "-" + body : body).c_str(), nullptr);
  ULM_FUZZ_CHECK(shown == expected, "'" + item + "' for " + seven);
}

// The template's text with its first run of "#" replaced by the number:
// right-aligned in as many places, or wider with "%" in front when it does
// not fit. A value that is no number never fits: it always has the marker.
void check_formatted(std::string_view templ, double value) {
  const std::string out = formatted_field_text(templ, value);
  const size_t start = templ.find('#');
  if (start == std::string_view::npos) {
    ULM_FUZZ_CHECK(out == templ, "'" + out + "'");
    return;
  }
  size_t end = start;
  while (end < templ.size() && templ[end] == '#') ++end;
  const size_t width = end - start;
  const size_t tail = templ.size() - end;
  ULM_FUZZ_CHECK(out.size() >= templ.size(), "'" + out + "'");
  ULM_FUZZ_CHECK(out.compare(0, start, templ.substr(0, start)) == 0, "'" + out + "'");
  ULM_FUZZ_CHECK(out.compare(out.size() - tail, tail, templ.substr(end)) == 0, "'" + out + "'");
  const std::string field = out.substr(start, out.size() - tail - start);
  const bool widened = field.size() > width;
  if (!std::isfinite(value)) {
    // No digits can fit: the marker always stands, right-aligned in the
    // places when they are more than its text.
    const size_t mark = field.find_first_not_of(' ');
    ULM_FUZZ_CHECK(
        mark != std::string::npos && field[mark] == '%' && (mark == 0 || field.size() == width),
        "'" + out + "'");
    return;
  }
  ULM_FUZZ_CHECK((field[0] == '%') == widened, "'" + out + "'");
  ULM_FUZZ_CHECK(widened || field.size() == width, "'" + out + "'");
  std::string number = field.substr(widened ? 1 : field.find_first_not_of(' '));
  ULM_FUZZ_CHECK(!widened || number.size() > width, "'" + out + "' widened without need");
  const bool negative = number[0] == '-';
  ULM_FUZZ_CHECK(is_digits(negative ? number.substr(1) : number), "'" + out + "'");
  ULM_FUZZ_CHECK(number == "0" || number[negative ? 1 : 0] != '0', "'" + out + "'");
  ULM_FUZZ_CHECK(std::strtod(number.c_str(), nullptr) == std::round(value), "'" + out + "'");
}

}  // namespace
}  // namespace ulm::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace ulm;
  using namespace ulm::fuzz;
  ByteReader in(data, size);
  float f = 0;
  double d = 0;
  const std::string_view fb = in.bytes(sizeof f);
  std::memcpy(&f, fb.data(), fb.size());
  const std::string_view db = in.bytes(sizeof d);
  std::memcpy(&d, db.data(), db.size());
  const int row = in.byte();
  const int col = in.byte();
  const int colour = in.byte();
  const std::string_view templ = in.bytes(40);

  check_number_item(f);
  check_formatted(templ, d);
  check_formatted(templ, f);

  FuzzKeyboard keyboard(in);
  Screen& s = fuzz_screen(keyboard);
  set_colour(s, colour - 64);  // out of range both ways, held to the palette
  locate(s, row % 33 - 1, col % 84 - 1);
  if (col & 0x80) s.col = kCols + 1;  // a break owed by the last line
  print_number(s, f);
  check_cursor_anywhere(s);
  print_formatted(s, templ, d);
  check_cursor_anywhere(s);
  print_formatted(s, templ, f);
  check_cursor_anywhere(s);
  check_pixels(s);
  return 0;
}
