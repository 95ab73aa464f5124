// Three pieces of the standard library that the WebAssembly build's libc++
// (emscripten 3.1.6) lacks: std::bit_cast, floating-point std::from_chars
// and std::to_chars of a double in fixed notation.
//
// The program calls them through the names below. A native build forwards
// to the standard library; the WebAssembly build uses the replacements in
// `ulm::fallback`, which give the same bits and the same texts:
// - from_chars: the C library's correctly rounded strtof/strtod on exactly
//   the characters from_chars would read (optional "-", digits, optional
//   point and digits, optional exponent), with from_chars' verdicts: a
//   result that overflows to infinity, or a non-zero text that rounds to
//   zero, is out of range and leaves the value untouched; subnormal results
//   are kept.
// - to_chars fixed: the shortest text that reads back as the value, and of
//   texts that short the one closest to the value. For a whole number that
//   is printf's "%.0f", the exact digits: from 2^53 on, the shortest digits
//   padded with zeros are just as long but further from the value (1e23 is
//   99999999999999991611392, not 1 and 23 zeros).
#pragma once

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <system_error>

namespace ulm {

namespace fallback {

template <class To, class From>
constexpr To bit_cast(const From& from) noexcept {
  static_assert(sizeof(To) == sizeof(From));
  return __builtin_bit_cast(To, from);
}

// The end of the decimal number from_chars reads at `first`; `first` when
// there is none. `nonzero` tells whether a digit of the mantissa is not 0.
inline const char* decimal_end(const char* first, const char* last, bool& nonzero) {
  const auto digit = [](char c) { return c >= '0' && c <= '9'; };
  const char* p = first;
  nonzero = false;
  if (p != last && *p == '-') ++p;
  size_t digits = 0;
  for (; p != last && digit(*p); ++p, ++digits) nonzero |= *p != '0';
  if (p != last && *p == '.') {
    ++p;
    for (; p != last && digit(*p); ++p, ++digits) nonzero |= *p != '0';
  }
  if (digits == 0) return first;
  if (p != last && (*p == 'e' || *p == 'E')) {
    const char* q = p + 1;
    if (q != last && (*q == '+' || *q == '-')) ++q;
    if (q != last && digit(*q)) {
      while (q != last && digit(*q)) ++q;
      p = q;
    }
  }
  return p;
}

template <class T>
std::from_chars_result from_chars(const char* first, const char* last, T& value) {
  bool nonzero = false;
  const char* end = decimal_end(first, last, nonzero);
  if (end == first) return {first, std::errc::invalid_argument};
  const std::string text(first, end);
  T parsed;
  if constexpr (sizeof(T) == sizeof(float)) {
    parsed = std::strtof(text.c_str(), nullptr);
  } else {
    parsed = std::strtod(text.c_str(), nullptr);
  }
  if (std::isinf(parsed) || (parsed == 0 && nonzero)) return {end, std::errc::result_out_of_range};
  value = parsed;
  return {end, std::errc{}};
}

// The fewest places behind the point that read back as the value; "%.*f"
// rounds correctly, so among texts of that length it is the closest.
inline std::to_chars_result to_chars_fixed(char* first, char* last, double value) {
  char text[400];  // a double needs at most 309 digits before the point, 341 after
  int length = 0;
  if (std::isnan(value)) {
    length = std::snprintf(text, sizeof text, std::signbit(value) ? "-nan" : "nan");
  } else if (std::isinf(value)) {
    length = std::snprintf(text, sizeof text, value < 0 ? "-inf" : "inf");
  } else {
    for (int places = 0;; ++places) {
      length = std::snprintf(text, sizeof text, "%.*f", places, value);
      if (std::strtod(text, nullptr) == value) break;
    }
  }
  if (length > last - first) return {last, std::errc::value_too_large};
  for (int i = 0; i < length; ++i) first[i] = text[i];
  return {first + length, std::errc{}};
}

}  // namespace fallback

#ifdef __EMSCRIPTEN__
using fallback::bit_cast;
inline std::from_chars_result from_chars(const char* first, const char* last, float& value) {
  return fallback::from_chars(first, last, value);
}
inline std::from_chars_result from_chars(const char* first, const char* last, double& value) {
  return fallback::from_chars(first, last, value);
}
inline std::to_chars_result to_chars_fixed(char* first, char* last, double value) {
  return fallback::to_chars_fixed(first, last, value);
}
#else
using std::bit_cast;
inline std::from_chars_result from_chars(const char* first, const char* last, float& value) {
  return std::from_chars(first, last, value);
}
inline std::from_chars_result from_chars(const char* first, const char* last, double& value) {
  return std::from_chars(first, last, value);
}
inline std::to_chars_result to_chars_fixed(char* first, char* last, double value) {
  return std::to_chars(first, last, value, std::chars_format::fixed);
}
#endif

}  // namespace ulm
