// The real sky's layer: drawn over a copy, never into the clock's picture,
// the same pixels whatever lies beneath, and each real hand where its clock
// hand's disc would stand.
#include "draw/real_sky_layer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "draw/clock.h"
#include "draw/hands.h"
#include "draw_test_support.h"

namespace ulm {
namespace {

using testing::blank_screen;

// The clock of 8 April 2024, 18:17 GMT as its hands stand then (near the
// eclipse: sun, moon and node line close together), with real hands a few
// degrees off each.
ClockPicture april_clock() {
  ClockPicture p;
  p.day = 8;
  p.month = 4;
  p.year = 2024;
  p.day_fraction = (18 * 60 + 17) / 1440.0;
  p.sun_angle = 274.25;
  p.moon_angle = 271.5;
  p.dragon_angle = 265.0;
  return p;
}
constexpr HandAngles kReal = {276.0, 262.0, 280.0};

int count_colour(const Screen& s, int colour) {
  int n = 0;
  for (const uint8_t p : s.pixels) n += p == colour ? 1 : 0;
  return n;
}

TEST(RealSkyLayer, DrawnOverACopyWithTheSamePixelsWhateverLiesBeneath) {
  auto clock = blank_screen();
  draw_picture(*clock, april_clock(), EclipseKind::NoEclipse, Display::First);
  const auto before = clock->pixels;

  auto layered = blank_screen();
  draw_real_sky_picture(*clock, kReal, *layered);
  EXPECT_EQ(clock->pixels, before) << "the clock's own picture was drawn into";

  // The layer alone, on an empty screen: every pixel it sets has the same
  // colour in the layered picture, every other one is the clock's.
  auto alone = blank_screen();
  draw_real_sky(*alone, kReal);
  int layer_pixels = 0;
  for (size_t i = 0; i < alone->pixels.size(); ++i) {
    const uint8_t want = alone->pixels[i] != 0 ? alone->pixels[i] : before[i];
    ASSERT_EQ(layered->pixels[i], want) << "pixel " << i % kWidth << ", " << i / kWidth;
    layer_pixels += alone->pixels[i] != 0 ? 1 : 0;
  }
  EXPECT_GT(layer_pixels, 200);
}

// Each real body is a ring around the point where its hand's disc would
// stand, and the node line runs through the centre along the real node
// line, both ways.
TEST(RealSkyLayer, EachRealHandWhereItsClockHandWouldStand) {
  for (const double angle : {0.0, 45.0, 146.25, 270.0, 359.5}) {
    SCOPED_TRACE(angle);
    auto s = blank_screen();
    draw_real_sky(*s, {angle, angle + 180.0, angle});
    // The rings' far sides, just beyond each disc's radius, along the hand.
    const PointF sun = hand_point(angle, kSunTip + kRealSunRing);
    const PointF moon = hand_point(angle + 180.0, kMoonTip + kRealMoonRing);
    auto near = [&](PointF p, int colour) {
      for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
          const int x = static_cast<int>(std::lround(p.x)) + dx;
          const int y = static_cast<int>(std::lround(p.y)) + dy;
          if (s->pixel(x, y) == colour) return true;
        }
      }
      return false;
    };
    EXPECT_TRUE(near(sun, kRealSunColour));
    EXPECT_TRUE(near(moon, kRealMoonColour));
    // Nothing at the ring's centre: hollow, the hand's disc shows inside.
    EXPECT_FALSE(near(hand_point(angle, kSunTip), kRealSunColour));
    // The node line reaches both ends.
    EXPECT_TRUE(near(hand_point(angle, kRealNodeReach - 2), kRealDragonColour) ||
                near(hand_point(angle, kRealNodeReach - 4), kRealDragonColour));
    EXPECT_TRUE(near(hand_point(angle + 180.0, kRealNodeReach - 2), kRealDragonColour) ||
                near(hand_point(angle + 180.0, kRealNodeReach - 4), kRealDragonColour));
  }
}

TEST(RealSkyLayer, ANonFiniteHandIsLeftOut) {
  constexpr double nan = std::numeric_limits<double>::quiet_NaN();
  constexpr double inf = std::numeric_limits<double>::infinity();
  auto s = blank_screen();
  draw_real_sky(*s, {nan, 90.0, inf});
  EXPECT_EQ(count_colour(*s, kRealSunColour), 0);
  EXPECT_GT(count_colour(*s, kRealMoonColour), 0);
  EXPECT_EQ(count_colour(*s, kRealDragonColour), 0);
}

TEST(RealSkyLayer, FollowsTheMomentOnTheScreen) {
  auto s = blank_screen();
  EXPECT_FALSE(shown_julian_day(*s));
  s->where.moment = ShownMoment{2024, 4, 8, 18.0 + 17.0 / 60, 2460409.26180556, 18, 17};
  EXPECT_EQ(shown_julian_day(*s), 2460409.26180556);
}

}  // namespace
}  // namespace ulm
