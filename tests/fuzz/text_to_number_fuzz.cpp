// The text-to-number conversion on arbitrary bytes: never NaN, and for every
// text the value a straightforward reading gives (blanks and tabs dropped
// first, then sign, digits, point, exponent; or &H, &O, &B whole numbers),
// with the decimal part converted by the C library.
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string>

#include "fuzz_support.h"

namespace ulm::fuzz {
namespace {

double reference_value(std::string_view raw) {
  std::string t;
  for (const char c : raw) {
    if (c != ' ' && c != '\t') t += c;
  }
  size_t i = 0;
  const auto at = [&](size_t k) -> char { return k < t.size() ? t[k] : '\0'; };
  if (at(0) == '&') {
    const char letter = at(1);
    const int base = (letter == 'H' || letter == 'h')   ? 16
                     : (letter == 'O' || letter == 'o') ? 8
                     : (letter == 'B' || letter == 'b') ? 2
                                                        : 0;
    if (base == 0) return 0;
    double v = 0;
    for (i = 2;; ++i) {
      const char c = at(i);
      int d = 99;
      if (c >= '0' && c <= '9') d = c - '0';
      if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
      if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
      if (d >= base) break;
      v = v * base + d;
    }
    return v;
  }
  std::string number;
  if (at(i) == '+' || at(i) == '-') number += t[i++];
  bool point = false;
  bool digits = false;
  for (;; ++i) {
    const char c = at(i);
    if (c == '.' && !point) {
      point = true;
    } else if (c >= '0' && c <= '9') {
      digits = true;
    } else {
      break;
    }
    number += c;
  }
  if (!digits) return 0;
  if (const char e = at(i); e == 'E' || e == 'e' || e == 'D' || e == 'd') {
    std::string exponent = "e";
    ++i;
    if (at(i) == '+' || at(i) == '-') exponent += t[i++];
    bool exp_digits = false;
    for (; at(i) >= '0' && at(i) <= '9'; ++i) {
      exponent += t[i];
      exp_digits = true;
    }
    if (exp_digits) number += exponent;
  }
  return std::strtod(number.c_str(), nullptr);
}

std::string hex(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%a", v);
  return buf;
}

}  // namespace
}  // namespace ulm::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const double v = ulm::text_to_number(text);
  ULM_FUZZ_CHECK(!std::isnan(v), std::string(text));
  const double ref = ulm::fuzz::reference_value(text);
  // -0 and 0 both count as 0 here.
  ULM_FUZZ_CHECK(v == ref,
                 std::string(text) + ": " + ulm::fuzz::hex(v) + " vs " + ulm::fuzz::hex(ref));
  return 0;
}
