/*
 * Draws the clock face on blank screens and reads the result back, as pixels for lines, ring and
 * hub and as character cells for labels and header. The geometry is centred on (320, 240) with a
 * ring of radius 210. Tests that involve hands draw them before the dial, because the dial has to
 * cover them at the hub and under the labels. The time of day is a fraction of a day, and its
 * split into hour and minute is also checked directly, without drawing.
 */
#include "draw/dial.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>

#include "draw/hands.h"
#include "draw_test_support.h"

namespace ulm {
namespace {

using testing::blank_screen;

// Columns count from 1, and reading stops at the last column, so a range that runs over the edge
// gives a shorter string.
std::string row_text(const Screen& s, int row, int from_col, int count) {
  std::string text;
  for (int c = from_col; c < from_col + count && c <= kCols; ++c) {
    text += static_cast<char>(s.cell(row, c));
  }
  return text;
}

// Cells count from 1 and pixels from 0: with cells 8 wide and 16 high, row 28, column 40 covers x
// 312 to 319 and y 432 to 447.
bool in_cell(int x, int y, int row, int col) {
  return x >= kCellW * (col - 1) && x < kCellW * col && y >= kCellH * (row - 1) && y < kCellH * row;
}

// A label takes two cells, starting at its stored column. Lines beneath them are hidden, so
// samples there say nothing about the lines.
bool under_a_label(int x, int y) {
  for (const HourLabel& label : hour_labels()) {
    if (in_cell(x, y, label.row, label.col) || in_cell(x, y, label.row, label.col + 1)) return true;
  }
  return false;
}

// True when (x, y) or one of its eight neighbours has `colour`: lines and
// rings may choose either of two equally near pixels.
bool near_colour(const Screen& s, double x, double y, int colour) {
  const int cx = static_cast<int>(std::lround(x));
  const int cy = static_cast<int>(std::lround(y));
  for (int dy = -1; dy <= 1; ++dy) {
    for (int dx = -1; dx <= 1; ++dx) {
      if (s.pixel(cx + dx, cy + dy) == colour) return true;
    }
  }
  return false;
}

struct RingCase {
  // Points count anticlockwise from the right-hand end in steps of 30 degrees, which is why they
  // descend in the clockwise table. Point 1 lies at x = 320 + 210 * cos 30 = 501.87, rounded to
  // 502, and y = 240 - 105 = 135.
  int point;
  float x, y;
  const char* label;
  int row, col;
};

// The ring points and the label cells, clockwise from the top.
constexpr RingCase kRing[] = {
    {3, 320, 30, "24", 2, 40},   {2, 425, 58, "02", 4, 53},    {1, 502, 135, "04", 9, 63},
    {0, 530, 240, "06", 15, 66}, {11, 502, 345, "08", 22, 63}, {10, 425, 422, "10", 27, 53},
    {9, 320, 450, "12", 28, 40}, {8, 215, 422, "14", 27, 27},  {7, 138, 345, "16", 22, 17},
    {6, 110, 240, "18", 15, 14}, {5, 138, 135, "20", 9, 17},   {4, 215, 58, "22", 4, 27},
};

TEST(Dial, RingPointsAndLabelCells) {
  auto s = blank_screen();
  draw_dial(*s, 5, 3, 2024, 0.5, 15);
  const auto labels = hour_labels();
  for (size_t i = 0; i < std::size(kRing); ++i) {
    // Table and labels are paired by index, so hour_labels() must keep the same clockwise order,
    // starting with "24".
    const RingCase& want = kRing[i];
    SCOPED_TRACE(want.label);
    const PointF p = ring_point(want.point);
    EXPECT_EQ(p.x, want.x);
    EXPECT_EQ(p.y, want.y);
    EXPECT_STREQ(labels[i].text, want.label);
    EXPECT_EQ(labels[i].point, want.point);
    EXPECT_EQ(labels[i].row, want.row);
    EXPECT_EQ(labels[i].col, want.col);
    EXPECT_EQ(row_text(*s, want.row, want.col, 2), want.label);
  }
}

TEST(Dial, DiametersRingAndNothingElse) {
  auto s = blank_screen();
  draw_dial(*s, 5, 3, 2024, 0.5, 15);
  // Each diameter runs through the centre at a multiple of 30 degrees.
  for (int k = 0; k < 12; ++k) {
    const double theta = 30.0 * k * std::numbers::pi / 180.0;
    // The samples start outside the hub and end short of the ring at 210, so neither can stand in
    // for a missing line.
    for (int r = 20; r <= 200; r += 10) {
      const double x = 320 + r * std::cos(theta);
      const double y = 240 - r * std::sin(theta);
      if (under_a_label(static_cast<int>(x), static_cast<int>(y))) continue;
      EXPECT_TRUE(near_colour(*s, x, y, 15)) << "diameter " << k << " radius " << r;
    }
  }
  // The ring, sampled half-way between two diameters, where inside it the
  // face stays empty.
  for (int k = 0; k < 12; ++k) {
    const double theta = (30.0 * k + 15.0) * std::numbers::pi / 180.0;
    const double x = 320 + 210 * std::cos(theta);
    const double y = 240 - 210 * std::sin(theta);
    ASSERT_FALSE(under_a_label(static_cast<int>(x), static_cast<int>(y)));
    EXPECT_TRUE(near_colour(*s, x, y, 15)) << "ring at " << 30 * k + 15;
    // Even at radius 20 the sample is 20 * sin 15, about 5 pixels, from the nearest diameter, so a
    // correct line cannot touch it.
    for (int r = 20; r <= 200; r += 20) {
      EXPECT_EQ(s->pixel(static_cast<int>(std::lround(320 + r * std::cos(theta))),
                         static_cast<int>(std::lround(240 - r * std::sin(theta)))),
                0)
          << "inside at " << 30 * k + 15 << " radius " << r;
    }
  }
  // The horizontal diameter and the ring ends of the bottom one lie under no
  // label; outside the ring the face is empty.
  EXPECT_EQ(s->pixel(110, 240), 15);
  EXPECT_EQ(s->pixel(530, 240), 15);
  EXPECT_EQ(s->pixel(320, 450), 15);
  EXPECT_EQ(s->pixel(107, 240), 0);
  EXPECT_EQ(s->pixel(533, 240), 0);
  EXPECT_EQ(s->pixel(320, 453), 0);
}

TEST(Dial, HubIsSolidCyanOverHands) {
  auto s = blank_screen();
  draw_sun_hand(*s, 0, 15);
  draw_moon_hand(*s, 100, 14);
  draw_dial(*s, 5, 3, 2024, 0.5, 15);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      // Squared distances avoid rounding: 81 is radius 9 and 121 is radius 11. The band between
      // them, where the hub's outline runs, is not checked.
      const int d2 = (x - 320) * (x - 320) + (y - 240) * (y - 240);
      if (d2 <= 81) {
        EXPECT_EQ(s->pixel(x, y), kHubColour) << x << "," << y;
      } else if (d2 > 121) {
        // The fill stayed inside its ring.
        ASSERT_NE(s->pixel(x, y), kHubColour) << x << "," << y;
      }
    }
  }
  EXPECT_EQ(s->pixel(320, 228), 15);  // the sun hand beyond the hub
}

TEST(Dial, HeaderAndStateLeftBehind) {
  auto s = blank_screen();
  // A colour other than the dial's, so that the 15 expected afterwards must have been set by
  // draw_dial.
  s->colour = 7;
  draw_dial(*s, 5, 3, 2024, 13.75 / 24, 15);
  EXPECT_EQ(s->row, 5);
  EXPECT_EQ(s->col, 1);
  EXPECT_EQ(s->colour, 15);
  EXPECT_EQ(s->last.x, 320);
  EXPECT_EQ(s->last.y, 240);

  // The credit line from column 2 within column 28, clear of the ring.
  const std::string credit = kCreditLine;
  ASSERT_LE(credit.size(), 27u);
  // Reads columns 1 to 39, stopping just before the "24" label at column 40 of the same row.
  EXPECT_EQ(row_text(*s, 2, 1, 39), " " + credit + std::string(38 - credit.size(), ' '));
  EXPECT_EQ(row_text(*s, 3, 1, 12), "  5. 3.2024 ");
  EXPECT_EQ(row_text(*s, 4, 1, 8), " 13:45  ");
  // Header text is in the dial's colour.
  bool any_lit = false;
  // These pixels are the cell at row 2, column 2, which holds the first character of the credit
  // line.
  for (int y = 16; y < 32; ++y) {
    for (int x = 8; x < 16; ++x) any_lit = any_lit || s->pixel(x, y) == 15;
  }
  EXPECT_TRUE(any_lit);
}

TEST(Dial, ColourRoundsHalfToEven) {
  const struct {
    float colour;
    // Rounding halves upwards would give 15 for 14.5 and 13 for 12.5. Both the colour left in the
    // state and a ring pixel must agree.
    int index;
  } cases[] = {{14.5f, 14}, {13.5f, 14}, {12.5f, 12}, {15.4f, 15}, {2.4f, 2}};
  for (const auto& c : cases) {
    auto s = blank_screen();
    draw_dial(*s, 1, 1, 2000, 0, c.colour);
    EXPECT_EQ(s->colour, c.index) << c.colour;
    EXPECT_EQ(s->pixel(110, 240), c.index) << c.colour;
  }
}

TEST(Dial, DateFields) {
  // Day and month are padded to two characters and the year to four. A year that needs five, such
  // as -1000 or 12345, is printed in full behind a percent sign, while -500 just fits.
  const struct {
    float day, month, year;
    const char* row;  // from column 2
  } cases[] = {
      {5, 3, 2024, " 5. 3.2024"},    {31, 12, 2024, "31.12.2024"},  {1, 1, 800, " 1. 1. 800"},
      {1, 1, 0, " 1. 1.   0"},       {1, 1, -44, " 1. 1. -44"},     {1, 1, -500, " 1. 1.-500"},
      {1, 1, -1000, " 1. 1.%-1000"}, {1, 1, 12345, " 1. 1.%12345"},
  };
  for (const auto& c : cases) {
    auto s = blank_screen();
    draw_dial(*s, c.day, c.month, c.year, 0, 15);
    const std::string want = c.row;
    // One column more than the expected text is read, so a stray character after the year would
    // show.
    EXPECT_EQ(row_text(*s, 3, 2, static_cast<int>(want.size()) + 1), want + " ") << c.year;
    EXPECT_EQ(s->cell(3, 1), ' ');
  }
}

TEST(Dial, TimeLineRows) {
  // 777 minutes are 12 h 57 min. A second early must still show 57, so the time is rounded to the
  // minute, not cut off, and the end of the day reads 24: 0 instead of wrapping to zero.
  const struct {
    double time;
    const char* row;  // from column 1
  } cases[] = {
      {0.0, "  0: 0"},
      {69.0 / 1440, "  1: 9"},
      {(777.0 - 1.0 / 60) / 1440, " 12:57"},  // a second early
      {(777.0 + 1.0 / 60) / 1440, " 12:57"},  // a second late
      {1.0, " 24: 0"},
      {1.0 - 0.3 / 86400, " 24: 0"},  // a fraction of a second before midnight
  };
  for (const auto& c : cases) {
    auto s = blank_screen();
    draw_dial(*s, 1, 1, 2000, c.time, 15);
    EXPECT_EQ(row_text(*s, 4, 1, 7), std::string(c.row) + " ") << c.time;
  }
}

TEST(Dial, EveryMinuteWithinASecond) {
  for (int m = 0; m <= 1440; ++m) {
    for (double seconds : {-1.0, -0.5, 0.0, 0.5, 1.0}) {
      const double time = m / 1440.0 + seconds / 86400.0;
      // Skips only the two early offsets at minute 0. At m = 60, one second early is 3599 s and
      // must give 1:00, so rounding has to carry into the hour.
      if (time < 0) continue;
      const DialTime t = dial_time(time);
      ASSERT_EQ(t.hour, m / 60) << m << " " << seconds;
      ASSERT_EQ(t.minute, m % 60) << m << " " << seconds;
    }
  }
}

TEST(Dial, BrokenTimesStayDefined) {
  // Converting a double beyond the range of int64_t is undefined in C++, so the hour has to be
  // limited to 10^12 either way first. A NaN counts as 0:00.
  const struct {
    double time;
    int64_t hour, minute;
  } cases[] = {
      {std::nan(""), 0, 0},
      {HUGE_VAL, 1'000'000'000'000, 0},
      {-HUGE_VAL, -1'000'000'000'000, 0},
      {1e300, 1'000'000'000'000, 0},
  };
  for (const auto& c : cases) {
    const DialTime t = dial_time(c.time);
    EXPECT_EQ(t.hour, c.hour) << c.time;
    EXPECT_EQ(t.minute, c.minute) << c.time;
    auto s = blank_screen();
    draw_dial(*s, 1, 1, 2000, c.time, 15);
    EXPECT_EQ(s->row, 5);
    EXPECT_EQ(s->col, 1);
  }
}

TEST(Dial, LabelTwelveCoversTheSunsTip) {
  // Two faces that differ only in the sun hand: equal pixels under the label show that its cells
  // overwrite their background too, not just the strokes of the digits.
  auto with_sun = blank_screen();
  draw_sun_hand(*with_sun, 180, 15);
  draw_dial(*with_sun, 1, 1, 2000, 0.5, 15);
  auto without = blank_screen();
  draw_dial(*without, 1, 1, 2000, 0.5, 15);
  // The tip disc (centre (320, 437), radius 6) under the cells of "12"
  // (x 312..327, y 432..447) shows only the label.
  for (int y = 432; y <= 447; ++y) {
    for (int x = 312; x <= 327; ++x) {
      ASSERT_EQ(with_sun->pixel(x, y), without->pixel(x, y)) << x << "," << y;
    }
  }
  // Its top row, above the cells, stays white.
  EXPECT_EQ(with_sun->pixel(320, 431), 15);
  EXPECT_EQ(without->pixel(320, 431), 15);  // the vertical diameter
  // The disc reaches up to y = 437 - 6 = 431. Since the diameter already lights x = 320 there,
  // only a neighbouring pixel can show that the disc was drawn.
  EXPECT_TRUE(with_sun->pixel(319, 431) == 15 || with_sun->pixel(321, 431) == 15);
  EXPECT_EQ(without->pixel(319, 431), 0);
  EXPECT_EQ(without->pixel(321, 431), 0);
}

}  // namespace
}  // namespace ulm
