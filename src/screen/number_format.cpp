// Numbers as the dialogue prints and reads them: the number item, the "#"
// template field and the text-to-number conversion.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include "portable/portable.h"
#include "screen/screen.h"

namespace ulm {

namespace {

// Significant digits kept when reading a decimal number. Any decimal string
// rounds to the same double as its first 767 significant digits followed by
// a marker for "something non-zero came after", so longer input costs no
// more time and loses nothing.
constexpr size_t kMaxSignificant = 800;
// Exponents beyond this are infinite or zero for every mantissa we keep.
constexpr long long kExponentCap = 100000;

bool is_digit(int c) {
  return c >= '0' && c <= '9';
}

// The base named by the letter after "&", or 0.
int radix_of(int letter) {
  switch (letter) {
    case 'H':
    case 'h':
      return 16;
    case 'O':
    case 'o':
      return 8;
    case 'B':
    case 'b':
      return 2;
    default:
      return 0;
  }
}

// The value of a hexadecimal digit, or 99 for anything else.
int digit_value(int c) {
  if (is_digit(c)) return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return 99;
}

}  // namespace

std::string number_item_text(float value) {
  if (std::isnan(value)) return " NAN ";
  if (std::isinf(value)) return value > 0 ? " INF " : "-INF ";
  if (value == 0) return " 0 ";  // -0 included
  std::string out(1, value < 0 ? '-' : ' ');

  // Seven significant digits, rounded from the exact binary value.
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.6e", std::fabs(static_cast<double>(value)));
  std::string digits;
  digits += buf[0];
  digits.append(buf + 2, 6);
  const int exp = std::atoi(buf + 9);
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  const int n = static_cast<int>(digits.size());
  const int places = std::max(0, n - 1 - exp);  // digits needed behind the point

  if (exp <= 6 && places <= 7) {
    if (exp >= 0) {
      const int whole = exp + 1;
      out.append(digits, 0, static_cast<size_t>(std::min(n, whole)));
      if (n < whole) out.append(static_cast<size_t>(whole - n), '0');
      if (n > whole) out.append(".").append(digits, static_cast<size_t>(whole));
    } else {
      out += '.';
      out.append(static_cast<size_t>(-exp - 1), '0');
      out += digits;
    }
  } else {
    out += digits[0];
    if (n > 1) out.append(".").append(digits, 1);
    char e[16];
    std::snprintf(e, sizeof e, "E%c%02d", exp < 0 ? '-' : '+', std::abs(exp));
    out += e;
  }
  out += ' ';
  return out;
}

std::string formatted_field_text(std::string_view templ, double value) {
  const size_t start = templ.find('#');
  if (start == std::string_view::npos) return std::string(templ);
  size_t end = start;
  while (end < templ.size() && templ[end] == '#') ++end;
  const size_t width = end - start;

  std::string number;
  if (!std::isfinite(value)) {
    // No digits that could fit: the "%" marker always stands, and the text
    // is right-aligned in the places like a number, so that the field is
    // never narrower than its template.
    number = std::isnan(value) ? "%NAN" : value > 0 ? "%INF" : "%-INF";
    if (number.size() < width) number.insert(0, width - number.size(), ' ');
  } else {
    double r = std::round(value);  // halves away from zero
    if (r == 0) r = 0;             // a value that rounds to zero shows no minus
    // Every digit of the whole number, however large (up to 309 of them).
    // One below 2^53 is an integer exactly, and those digits are its own:
    // written as an integer, which is all the dial's date and time need at
    // every search step.
    char buf[400];
    const double magnitude = std::fabs(r);
    const auto res = magnitude < 0x1p53
                         ? std::to_chars(buf, buf + sizeof buf, static_cast<uint64_t>(magnitude))
                         : to_chars_fixed(buf, buf + sizeof buf, magnitude);
    number.assign(buf, res.ptr);
    if (r < 0) number.insert(0, 1, '-');
    if (number.size() <= width) {
      number.insert(0, width - number.size(), ' ');
    } else {
      number.insert(0, 1, '%');
    }
  }

  std::string out(templ.substr(0, start));
  out += number;
  out += templ.substr(end);
  return out;
}

double text_to_number(std::string_view text) {
  size_t i = 0;
  // The next character that is not a blank or a tab, or -1 at the end.
  auto peek = [&]() -> int {
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    return i < text.size() ? static_cast<unsigned char>(text[i]) : -1;
  };

  if (peek() == '&') {
    ++i;
    const int base = radix_of(peek());
    if (base == 0) return 0;
    ++i;
    double v = 0;
    for (int d = digit_value(peek()); d < base; d = digit_value(peek())) {
      v = v * base + d;
      ++i;
    }
    return v;
  }

  bool negative = false;
  if (const int c = peek(); c == '+' || c == '-') {
    negative = c == '-';
    ++i;
  }
  // The value is mantissa * 10^scale, the mantissa without leading zeros.
  std::string mantissa;
  long long scale = 0;
  bool dropped_nonzero = false;
  bool point = false;
  for (;;) {
    const int c = peek();
    if (c == '.' && !point) {
      point = true;
    } else if (is_digit(c)) {
      if (mantissa.empty() && c == '0') {
        if (point) --scale;
      } else if (mantissa.size() < kMaxSignificant) {
        mantissa += static_cast<char>(c);
        if (point) --scale;
      } else {
        dropped_nonzero |= c != '0';
        if (!point) ++scale;
      }
    } else {
      break;
    }
    ++i;
  }
  long long exponent = 0;
  if (const int c = peek(); c == 'E' || c == 'e' || c == 'D' || c == 'd') {
    ++i;
    bool exp_negative = false;
    if (const int s = peek(); s == '+' || s == '-') {
      exp_negative = s == '-';
      ++i;
    }
    for (int d = peek(); is_digit(d); d = peek()) {
      exponent = std::min(exponent * 10 + (d - '0'), kExponentCap);
      ++i;
    }
    if (exp_negative) exponent = -exponent;
  }
  if (mantissa.empty()) return 0;
  if (dropped_nonzero) {
    mantissa += '1';
    --scale;
  }
  scale = std::clamp(scale + exponent, -kExponentCap, kExponentCap);
  const std::string digits = mantissa + "e" + std::to_string(scale);
  double v = 0;
  const auto res = from_chars(digits.data(), digits.data() + digits.size(), v);
  if (res.ec == std::errc::result_out_of_range) {
    // Too large or too small for a double: infinity or zero.
    v = scale + static_cast<long long>(mantissa.size()) > 0
            ? std::numeric_limits<double>::infinity()
            : 0.0;
  }
  return negative ? -v : v;
}

}  // namespace ulm
