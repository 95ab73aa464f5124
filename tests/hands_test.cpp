#include "draw/hands.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "draw_test_support.h"

namespace ulm {
namespace {

using testing::blank_screen;

int count_colour(const Screen& s, int colour) {
  int n = 0;
  for (uint8_t p : s.pixels) n += p == colour;
  return n;
}

enum class Hand { Sun, Moon };

struct HandCase {
  Hand hand;
  double angle;
  float end_x, end_y;  // where the line from the centre ends
  float tip_x, tip_y;  // centre of the tip disc
  int tip_radius;
};

constexpr HandCase kHands[] = {
    {Hand::Sun, 0, 320, 46, 320, 43, 6},
    {Hand::Sun, 90, 514, 240, 517, 240, 6},
    {Hand::Moon, 180, 320, 418, 320, 420, 4},
    {Hand::Moon, 270, 142, 240, 140, 240, 4},
};

TEST(Hands, EndPointsAndTipDiscs) {
  for (const HandCase& c : kHands) {
    SCOPED_TRACE(::testing::Message() << (c.hand == Hand::Sun ? "sun " : "moon ") << c.angle);
    auto s = blank_screen();
    PointF end, tip;
    int colour;
    if (c.hand == Hand::Sun) {
      end = sun_point(static_cast<float>(c.angle), 194);
      tip = sun_point(static_cast<float>(c.angle), 197);
      colour = 15;
      draw_sun_hand(*s, static_cast<float>(c.angle), 15);
    } else {
      end = hand_point(c.angle, 178);
      tip = hand_point(c.angle, 180);
      colour = 14;
      draw_moon_hand(*s, c.angle, 14);
    }
    EXPECT_EQ(end.x, c.end_x);
    EXPECT_EQ(end.y, c.end_y);
    EXPECT_EQ(tip.x, c.tip_x);
    EXPECT_EQ(tip.y, c.tip_y);

    // A solid disc around the tip, nothing just outside it but the line.
    const int tx = static_cast<int>(c.tip_x), ty = static_cast<int>(c.tip_y);
    const int r = c.tip_radius;
    for (int dy = -r - 2; dy <= r + 2; ++dy) {
      for (int dx = -r - 2; dx <= r + 2; ++dx) {
        const int d2 = dx * dx + dy * dy;
        const int p = s->pixel(tx + dx, ty + dy);
        if (d2 <= (r - 1) * (r - 1)) {
          EXPECT_EQ(p, colour) << dx << "," << dy;
        }
        const bool on_axis = c.end_x == c.tip_x ? dx == 0 : dy == 0;
        if (d2 >= (r + 2) * (r + 2) && !on_axis) {
          EXPECT_EQ(p, 0) << dx << "," << dy;
        }
      }
    }
    // The line from the centre to the disc, and nothing beyond the disc.
    // All four hands here point along an axis.
    const int step_x = c.tip_x > 320 ? 1 : (c.tip_x < 320 ? -1 : 0);
    const int step_y = c.tip_y > 240 ? 1 : (c.tip_y < 240 ? -1 : 0);
    const int tip_radius = c.hand == Hand::Sun ? 197 : 180;
    for (int k = 0; k <= tip_radius + r; ++k) {
      EXPECT_EQ(s->pixel(320 + step_x * k, 240 + step_y * k), colour) << "radius " << k;
    }
    const int beyond = tip_radius + r + 2;
    EXPECT_EQ(s->pixel(320 + step_x * beyond, 240 + step_y * beyond), 0);
  }
}

TEST(Hands, SunAngleTurnsInSinglePrecision) {
  // 90 - 0.0005f is not exact in single precision; the sun hand rounds it
  // there, which moves the end point by one float step compared with a
  // double-precision 90 - a (320.001678).
  EXPECT_EQ(sun_point(0.0005f, 194).x, 320.001709f);
  EXPECT_EQ(hand_point(static_cast<double>(0.0005f), 194).x, 320.001678f);
}

TEST(Hands, DragonEndPointsAtZero) {
  const auto lines = dragon_lines(0);
  const float want[4][4] = {
      {349.52f, 72.58f, 290.48f, 407.42f},
      {290.48f, 72.58f, 349.52f, 407.42f},
      {370.78f, 56.91f, 269.22f, 423.09f},
      {269.22f, 56.91f, 370.78f, 423.09f},
  };
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(::testing::Message() << "line " << i + 1);
    EXPECT_NEAR(lines[i].from.x, want[i][0], 0.006);
    EXPECT_NEAR(lines[i].from.y, want[i][1], 0.006);
    EXPECT_NEAR(lines[i].to.x, want[i][2], 0.006);
    EXPECT_NEAR(lines[i].to.y, want[i][3], 0.006);
  }
  // Each line passes through the centre.
  for (const Segment& l : lines) {
    EXPECT_NEAR((l.from.x + l.to.x) / 2, 320, 1e-3);
    EXPECT_NEAR((l.from.y + l.to.y) / 2, 240, 1e-3);
  }
}

TEST(Hands, DashedLinesStartWithAGap) {
  // Over a screen that is not empty: a dash's gaps keep what was there.
  auto s = std::make_unique<Screen>();
  clear_screen(*s);
  s->pixels.fill(1);
  draw_dragon_hand(*s, 0, 10);
  // Line 1 runs from (350, 73) down to (290, 407), line 2 from (290, 73) to
  // (350, 407), one pixel per row. Pixel k from the first end is drawn when
  // k mod 8 is 5, 6 or 7. Near either end the windows hold no other line.
  struct Window {
    int x0, x1, y0, y1;
  };
  for (const Window& w : {Window{338, 354, 73, 104}, Window{286, 302, 73, 104},
                          Window{286, 302, 376, 407}, Window{338, 354, 376, 407}}) {
    for (int y = w.y0; y <= w.y1; ++y) {
      int lit = 0;
      for (int x = w.x0; x <= w.x1; ++x) {
        const int p = s->pixel(x, y);
        ASSERT_TRUE(p == 1 || p == 10) << x << "," << y;
        lit += p == 10;
      }
      EXPECT_EQ(lit, (y - 73) % 8 >= 5 ? 1 : 0) << "x " << w.x0 << " y " << y;
    }
  }
  // The solid limits: one pixel on every row near their outer ends.
  for (int y = 57; y <= 70; ++y) {
    int lit_right = 0, lit_left = 0;
    for (int x = 358; x <= 372; ++x) lit_right += s->pixel(x, y) == 10;
    for (int x = 268; x <= 282; ++x) lit_left += s->pixel(x, y) == 10;
    EXPECT_EQ(lit_right, 1) << y;
    EXPECT_EQ(lit_left, 1) << y;
  }
  EXPECT_EQ(s->pixel(371, 56), 1);
  EXPECT_EQ(s->pixel(269, 56), 1);
}

TEST(Hands, ColourStateAndRounding) {
  auto s = blank_screen();
  s->colour = 7;
  s->row = 12;
  s->col = 34;
  draw_moon_hand(*s, 45, 13.5f);  // halves to even: 14
  EXPECT_EQ(s->colour, 7);
  draw_dragon_hand(*s, 300, 10.5f);  // 10
  EXPECT_EQ(s->colour, 7);
  EXPECT_GT(count_colour(*s, 14), 0);
  EXPECT_GT(count_colour(*s, 10), 0);
  EXPECT_EQ(count_colour(*s, 11), 0);
  EXPECT_EQ(count_colour(*s, 13), 0);
  draw_sun_hand(*s, 200, 14.5f);  // 14, and kept as the text colour
  EXPECT_EQ(s->colour, 14);
  EXPECT_EQ(count_colour(*s, 15), 0);
  EXPECT_EQ(s->row, 12);
  EXPECT_EQ(s->col, 34);
}

TEST(Hands, MoonOverSunAtTheSameAngle) {
  auto s = blank_screen();
  draw_sun_hand(*s, 0, 15);
  draw_moon_hand(*s, 0, 14);
  // Along the vertical from the centre (y 240) up: yellow line and disc
  // (radii 0..184), white line (185..190), white disc (191..203).
  for (int r = 0; r <= 203; ++r) {
    EXPECT_EQ(s->pixel(320, 240 - r), r <= 184 ? 14 : 15) << "radius " << r;
  }
  EXPECT_EQ(s->pixel(320, 240 - 204), 0);
  // The moon's fill painted the white line inside its disc.
  for (int dx = -2; dx <= 2; ++dx) EXPECT_EQ(s->pixel(320 + dx, 60), 14) << dx;
}

TEST(Hands, NonFiniteAnglesDrawNothing) {
  for (double angle : {std::nan(""), HUGE_VAL, -HUGE_VAL}) {
    auto s = blank_screen();
    s->colour = 7;
    draw_sun_hand(*s, static_cast<float>(angle), 15);
    draw_moon_hand(*s, angle, 14);
    draw_dragon_hand(*s, angle, 10);
    EXPECT_EQ(count_colour(*s, 0), kWidth * kHeight) << angle;
    EXPECT_EQ(s->colour, 15);
  }
}

}  // namespace
}  // namespace ulm
