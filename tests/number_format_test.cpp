// Numbers printed and read: the number item, the "#" field and the
// text-to-number conversion.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "screen/screen.h"

namespace ulm {
namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr double kInfD = std::numeric_limits<double>::infinity();

TEST(NumberItem, SevenSignificantDigitsPlainOrScientific) {
  const struct {
    float value;
    const char* text;
  } cases[] = {
      {2024, " 2024 "},
      {5, " 5 "},
      {0, " 0 "},
      {-0.0f, " 0 "},
      {-44, "-44 "},
      {0.5f, " .5 "},
      {-0.5f, "-.5 "},
      {1.0f / 3, " .3333333 "},
      {2.0f / 3, " .6666667 "},
      {-2.75f, "-2.75 "},
      {0.1f, " .1 "},  // 0.100000001 to seven digits
      {1234567, " 1234567 "},
      {1234567.5f, " 1234568 "},  // rounded to seven digits
      {1000000, " 1000000 "},
      // An exponent above 6 goes scientific.
      {12345678, " 1.234568E+07 "},
      {10000000, " 1E+07 "},
      {-16777216, "-1.677722E+07 "},
      // Up to seven places behind the point stay plain ...
      {0.0001f, " .0001 "},
      {1e-7f, " .0000001 "},
      {0.05f, " .05 "},
      // ... more go scientific.
      {1e-8f, " 1E-08 "},
      {1.5e-7f, " 1.5E-07 "},
      {1.0f / 70, " 1.428571E-02 "},
      {std::numeric_limits<float>::max(), " 3.402823E+38 "},
      {std::numeric_limits<float>::denorm_min(), " 1.401298E-45 "},
      // Not a number at all: something readable rather than garbage.
      {kInf, " INF "},
      {-kInf, "-INF "},
      {std::numeric_limits<float>::quiet_NaN(), " NAN "},
  };
  for (const auto& c : cases) EXPECT_EQ(number_item_text(c.value), c.text) << c.value;
}

TEST(FormattedField, TemplatesRoundAlignAndMarkOverflow) {
  const struct {
    const char* templ;
    double value;
    const char* text;
  } cases[] = {
      // The years of the date line.
      {"####", 2024, "2024"},
      {"####", 800, " 800"},
      {"####", 0, "   0"},
      {"####", -44, " -44"},
      {"####", -500, "-500"},
      {"####", -1000, "%-1000"},
      {"####", 12345, "%12345"},
      // Day and month.
      {"##", 5, " 5"},
      {"##", 3, " 3"},
      {"##", 31, "31"},
      {"##", 12, "12"},
      {"##", 123, "%123"},
      // Hour and minute of the time line.
      {" ##", 0, "  0"},
      {" ##", 1, "  1"},
      {" ##", 13, " 13"},
      {" ##", 24, " 24"},
      {"##", 0, " 0"},
      {"##", 9, " 9"},
      {"##", 57, "57"},
      // Halves go away from zero; a value rounding to 0 has no minus.
      {"##", 2.5, " 3"},
      {"##", -2.5, "-3"},
      {"##", 0.5, " 1"},
      {"##", 2.4999, " 2"},
      {"##", -0.4, " 0"},
      {"##", -9.5, "%-10"},
      // Other template characters stand as they are.
      {"#:", 7, "7:"},
      {"no field", 7, "no field"},
      // A single-precision 1e38 shows every digit it has.
      {"####", static_cast<double>(1e38f), "%99999996802856924650656260769173209088"},
      {"####", kInfD, "%INF"},
      {"####", -kInfD, "%-INF"},
      {" ##", std::numeric_limits<double>::quiet_NaN(), " %NAN"},
      // A value that is no number keeps the marker and, in a wide field,
      // the field's width.
      {"######", std::numeric_limits<double>::quiet_NaN(), "  %NAN"},
      {"#####:", kInfD, " %INF:"},
      {"######", -kInfD, " %-INF"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(formatted_field_text(c.templ, c.value), c.text) << c.templ << " " << c.value;
  }
}

TEST(FormattedField, TheLargestDoubleShowsAll309Digits) {
  const std::string text = formatted_field_text("##", std::numeric_limits<double>::max());
  ASSERT_EQ(text.size(), 310u);
  EXPECT_EQ(text.substr(0, 5), "%1797");
  EXPECT_EQ(text.find_first_not_of("0123456789", 1), std::string::npos);
}

TEST(TextToNumber, ReadsTheLeadingNumber) {
  const struct {
    const char* text;
    double value;
  } cases[] = {
      {"2024", 2024},
      {"05", 5},
      {"  12", 12},
      {"1 2", 12},  // blanks are skipped wherever they stand
      {"\t-3.5", -3.5},
      {"- 3 . 5", -3.5},
      {"+7", 7},
      {".5", 0.5},
      {"0.1", 0.1},  // in double precision
      {"16777217", 16777217},
      {"1.2.3", 1.2},
      {"1e3", 1000},
      {"1E+3", 1000},
      {"1D3", 1000},
      {"2.5d-1", 0.25},
      {"2E", 2},
      {"2E+", 2},
      {"1e3e4", 1000},
      {"21h30", 21},
      {"21:30:00", 21},
      {"ab", 0},
      {"", 0},
      {"-", 0},
      {".", 0},
      {"E5", 0},
      {"&HFF", 255},
      {"&hff", 255},
      {"& H 1 0", 16},
      {"&O17", 15},
      {"&o778", 63},
      {"&B101", 5},
      {"&b1012", 5},
      {"&H", 0},
      {"&X1", 0},
      {"&", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(text_to_number(c.text), c.value) << c.text;
}

TEST(TextToNumber, HugeAndLongInputStaysBoundedAndExact) {
  EXPECT_EQ(text_to_number("1e400"), kInfD);
  EXPECT_EQ(text_to_number("-1D400"), -kInfD);
  EXPECT_EQ(text_to_number("1e-400"), 0);
  EXPECT_EQ(text_to_number("1e99999999999999999999999"), kInfD);
  EXPECT_EQ(text_to_number("1e-99999999999999999999999"), 0);
  EXPECT_EQ(text_to_number("&H" + std::string(300, 'F')), kInfD);
  EXPECT_EQ(text_to_number(std::string(100000, '9')), kInfD);
  EXPECT_EQ(text_to_number("0." + std::string(100000, '0') + "1"), 0);
  EXPECT_EQ(text_to_number(std::string(100000, '0') + "42"), 42);
  EXPECT_EQ(text_to_number("1" + std::string(400, '0') + "e-400"), 1);
  // 2^53 + 1 lies halfway between two doubles; a non-zero digit far behind
  // decides for the upper one.
  const std::string halfway = "9007199254740993.";
  EXPECT_EQ(text_to_number(halfway), 9007199254740992.0);
  EXPECT_EQ(text_to_number(halfway + std::string(2000, '0') + "1"), 9007199254740994.0);
  EXPECT_EQ(text_to_number(halfway + std::string(2000, '0')), 9007199254740992.0);
}

}  // namespace
}  // namespace ulm
