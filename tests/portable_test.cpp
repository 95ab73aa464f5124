// The replacements of std::bit_cast, floating from_chars and fixed to_chars
// that the WebAssembly build uses. Each case is checked through the names the
// program calls (the standard library natively, the replacements in the
// WebAssembly build) and through the replacements directly, so the native
// run proves that the replacements agree with the standard library.
#include "portable/portable.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <type_traits>

namespace ulm {
namespace {

struct FloatCase {
  const char* text;
  std::errc ec;
  size_t used;    // characters read
  uint32_t bits;  // the value; on an error the value must stay untouched
};

constexpr uint32_t kUntouched = 0xDEADBEEF;

// Rounding halves to even, subnormals (kept), underflow and overflow (out of
// range), negative zero, and where the number's text ends.
constexpr FloatCase kFloatCases[] = {
    {"0.1", std::errc{}, 3, 0x3DCCCCCD},
    {"16777217", std::errc{}, 8, 0x4B800000},  // halfway: to even
    {"16777219", std::errc{}, 8, 0x4B800002},
    {"-0", std::errc{}, 2, 0x80000000},
    {"0e-99", std::errc{}, 5, 0x00000000},
    {"3.4028235e38", std::errc{}, 12, 0x7F7FFFFF},
    {"3.4028236e38", std::errc::result_out_of_range, 12, kUntouched},
    {"1e39", std::errc::result_out_of_range, 4, kUntouched},
    {"1.17549435e-38", std::errc{}, 14, 0x00800000},
    {"1e-40", std::errc{}, 5, 0x000116C2},
    {"1.4e-45", std::errc{}, 7, 0x00000001},
    {"0.7e-45", std::errc::result_out_of_range, 7, kUntouched},
    {"-1e-50", std::errc::result_out_of_range, 6, kUntouched},
    {".5", std::errc{}, 2, 0x3F000000},
    {"5.", std::errc{}, 2, 0x40A00000},
    {"12E+2", std::errc{}, 5, 0x44960000},
    {"1e", std::errc{}, 1, 0x3F800000},
    {"1e+", std::errc{}, 1, 0x3F800000},
    {"2.5x", std::errc{}, 3, 0x40200000},
    {"1-2", std::errc{}, 1, 0x3F800000},
    {".", std::errc::invalid_argument, 0, kUntouched},
    {"-", std::errc::invalid_argument, 0, kUntouched},
    {"+1", std::errc::invalid_argument, 0, kUntouched},
    {" 1", std::errc::invalid_argument, 0, kUntouched},
};

template <class T, class Parse>
void check_parse(const char* text, Parse parse, std::errc ec, size_t used, T want, T untouched) {
  T value = untouched;
  const auto res = parse(text, text + std::strlen(text), value);
  EXPECT_EQ(res.ec, ec) << text;
  EXPECT_EQ(static_cast<size_t>(res.ptr - text), used) << text;
  // Bit for bit: -0 against 0 and subnormals count.
  using Bits = std::conditional_t<sizeof(T) == 4, uint32_t, uint64_t>;
  EXPECT_EQ(bit_cast<Bits>(value), bit_cast<Bits>(want))
      << text << ": got " << value << ", want " << want;
}

TEST(Portable, FloatFromChars) {
  for (const FloatCase& c : kFloatCases) {
    const float want = bit_cast<float>(c.bits);
    const float untouched = bit_cast<float>(kUntouched);
    check_parse<float>(
        c.text, [](const char* f, const char* l, auto& v) { return ulm::from_chars(f, l, v); },
        c.ec, c.used, want, untouched);
    check_parse<float>(
        c.text, [](const char* f, const char* l, auto& v) { return fallback::from_chars(f, l, v); },
        c.ec, c.used, want, untouched);
  }
}

struct DoubleCase {
  const char* text;
  std::errc ec;
  uint64_t bits;
};

constexpr uint64_t kUntouchedDouble = 0xDEADBEEFDEADBEEF;

constexpr DoubleCase kDoubleCases[] = {
    {"9007199254740993", std::errc{}, 0x4340000000000000},  // 2^53 + 1: to even
    {"9007199254740995", std::errc{}, 0x4340000000000002},
    {"1e23", std::errc{}, 0x44B52D02C7E14AF6},
    {"-0", std::errc{}, 0x8000000000000000},
    {"1.7976931348623157e308", std::errc{}, 0x7FEFFFFFFFFFFFFF},
    {"17976931348623158e292", std::errc{}, 0x7FEFFFFFFFFFFFFF},
    {"1e309", std::errc::result_out_of_range, kUntouchedDouble},
    {"2.2250738585072011e-308", std::errc{}, 0x000FFFFFFFFFFFFF},
    {"1e-320", std::errc{}, 0x00000000000007E8},
    {"3e-324", std::errc{}, 0x0000000000000001},
    {"2e-324", std::errc::result_out_of_range, kUntouchedDouble},
    {"1e-400", std::errc::result_out_of_range, kUntouchedDouble},
    {"000000000000000000000000000001e-5", std::errc{}, 0x3EE4F8B588E368F1},
};

TEST(Portable, DoubleFromChars) {
  for (const DoubleCase& c : kDoubleCases) {
    const double want = bit_cast<double>(c.bits);
    const double untouched = bit_cast<double>(kUntouchedDouble);
    const size_t used = std::strlen(c.text);
    check_parse<double>(
        c.text, [](const char* f, const char* l, auto& v) { return ulm::from_chars(f, l, v); },
        c.ec, used, want, untouched);
    check_parse<double>(
        c.text, [](const char* f, const char* l, auto& v) { return fallback::from_chars(f, l, v); },
        c.ec, used, want, untouched);
  }
}

struct FixedCase {
  double value;
  std::string text;
};

// Whole numbers as the formatted fields print them, from 2^53 on too, where
// the exact digits and not zero-padded shortest digits are right; fractions
// and subnormals with the fewest places that read back.
const FixedCase kFixedCases[] = {
    {0.0, "0"},
    {-0.0, "-0"},
    {2024.0, "2024"},
    {-1e15, "-1000000000000000"},
    {9007199254740992.0, "9007199254740992"},
    {9007199254740994.0, "9007199254740994"},
    {1e23, "99999999999999991611392"},
    {9223372036854775808.0, "9223372036854775808"},
    {123456789012345678.0, "123456789012345680"},
    {DBL_MAX,
     "1797693134862315708145274237317043567980705675258449965989174768031572607800285387605895"
     "5863276687817154045895351438246423432132688946418276846754670353751698604991057655128207"
     "6245490090389328944075868508455133942304583236903222948165808559332123348274797826204144"
     "723168738177180919299881250404026184124858368"},
    {0.5, "0.5"},
    {0.1, "0.1"},
    {-2.675, "-2.675"},
    {1.0 / 3.0, "0.3333333333333333"},
    {std::numeric_limits<double>::denorm_min(), "0." + std::string(323, '0') + "5"},
    {std::numeric_limits<double>::infinity(), "inf"},
    {-std::numeric_limits<double>::infinity(), "-inf"},
};

TEST(Portable, FixedToChars) {
  for (const FixedCase& c : kFixedCases) {
    for (const bool replacement : {false, true}) {
      char buf[400];
      const auto res = replacement ? fallback::to_chars_fixed(buf, buf + sizeof buf, c.value)
                                   : to_chars_fixed(buf, buf + sizeof buf, c.value);
      ASSERT_EQ(res.ec, std::errc{}) << c.text;
      EXPECT_EQ(std::string(buf, res.ptr), c.text) << (replacement ? "replacement" : "program");
    }
  }
  // Too little room is an error, as with std::to_chars.
  char small[4];
  EXPECT_EQ(fallback::to_chars_fixed(small, small + sizeof small, 12345.0).ec,
            std::errc::value_too_large);
}

TEST(Portable, BitCastKeepsEveryBit) {
  EXPECT_EQ(bit_cast<uint64_t>(-0.0), 0x8000000000000000u);
  EXPECT_EQ(bit_cast<uint32_t>(std::numeric_limits<float>::denorm_min()), 1u);
  EXPECT_EQ(bit_cast<double>(uint64_t{0x7FF0000000000000}),
            std::numeric_limits<double>::infinity());
  EXPECT_EQ(fallback::bit_cast<uint64_t>(1e23), 0x44B52D02C7E14AF6u);
  static_assert(fallback::bit_cast<uint32_t>(1.0f) == 0x3F800000u);
}

}  // namespace
}  // namespace ulm
