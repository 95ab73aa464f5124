// The hands of the clock at given moments.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "astro/calendar.h"
#include "astro/eclipse.h"
#include "astro/hand_angles.h"

namespace ulm {
namespace {

// The moment as the main line forms it: the Julian day of 0 h rounded down
// to the clock day scale, plus the GMT time of day, minus the epoch.
double moment_of(float day, float month, float year, double hours) {
  return (std::floor(date_to_julian_day(day, month, year)) + hours / 24) - kClockEpoch;
}

struct AngleCase {
  const char* what;
  double moment;
  double sun, moon, dragon;
  double tolerance;  // the reference values are given to this precision
};

TEST(HandAngles, ReferenceMoments) {
  const AngleCase cases[] = {
      {"epoch 20.3.2015 09:45", moment_of(20, 3, 2015, 9.75), 146.25, 146.25, 133.25, 0},
      {"20.3.2015 0:00", moment_of(20, 3, 2015, 0), 360, 4.952492, 346.578068, 5e-7},
      {"20.3.2015 13:00", moment_of(20, 3, 2015, 13), 194.99999994, 193.349169, 182.140644, 5e-7},
      {"4.4.2015 03:15", moment_of(4, 4, 2015, 3.25), 48.74999994, 229.190411, 51.047732, 5e-7},
      {"1.1.2000 12:00", moment_of(1, 1, 2000, 12), 180, 242.854867, 155.589667, 5e-7},
      {"1.1.1000 0:00", moment_of(1, 1, 1000, 0), 0, 162.861742, 74.236090, 5e-7},
  };
  for (const AngleCase& c : cases) {
    SCOPED_TRACE(c.what);
    const HandAngles h = hand_angles(c.moment);
    EXPECT_NEAR(h.sun, c.sun, c.tolerance / 50);  // the sun is given to 8 decimals
    EXPECT_NEAR(h.moon, c.moon, c.tolerance);
    EXPECT_NEAR(h.dragon, c.dragon, c.tolerance);
  }
  EXPECT_EQ(moment_of(20, 3, 2015, 0), -0.40625);
  EXPECT_EQ(moment_of(1, 1, 2000, 12), -5556.90625);
  EXPECT_EQ(moment_of(1, 1, 1000, 0), -370799.40625);
  EXPECT_NEAR(moment_of(4, 4, 2015, 3.25), 14.7291667, 1e-7);
}

// At 0 h GMT the raw sun angle is a whole multiple of 360, whose settled
// reduction is 360 for an even number of turns (and zero) and 0 for an odd
// one.
TEST(HandAngles, SunAtMidnightIsExactlyZeroOrFullCircle) {
  struct Case {
    double moment, sun;
  };
  const Case cases[] = {{-0.40625, 360}, {0.59375, 0},  {1.59375, 360},
                        {2.59375, 0},    {-1.40625, 0}, {-2.40625, 0}};
  for (const Case& c : cases) EXPECT_EQ(hand_angles(c.moment).sun, c.sun) << c.moment;
}

// The sun hand shows the GMT time of day, 15 degrees an hour, on every date.
TEST(HandAngles, SunShowsTheTimeOfDay) {
  std::mt19937_64 rng(1500);
  for (int i = 0; i < 20000; ++i) {
    const float year = static_cast<float>(-4000 + static_cast<int>(rng() % 10001));
    const float month = static_cast<float>(1 + rng() % 12);
    const float day = static_cast<float>(1 + rng() % 28);
    const double hours = static_cast<double>(rng() % 1440) / 60;
    const double sun = hand_angles(moment_of(day, month, year, hours)).sun;
    if (hours == 0) {
      EXPECT_TRUE(sun == 0 || sun == 360) << sun;
    } else {
      ASSERT_NEAR(sun, 15 * hours, 1e-6) << day << "." << month << "." << year << " " << hours;
    }
  }
}

// A typed year such as 1E+38 carries infinite or enormous values through
// the whole chain; every step must stay defined and bounded in time.
TEST(HandAngles, ExtremeMomentsGiveSoundAngles) {
  constexpr double kInf = std::numeric_limits<double>::infinity();
  const double moments[] = {moment_of(1, 1, 1e38f, 13),
                            moment_of(1, 3, -1e38f, 13),
                            moment_of(1, 1e38f, 2015, 0),
                            moment_of(1, 1, -1e38f, 0),
                            1e300,
                            -1e300,
                            std::numeric_limits<double>::max(),
                            0x1p60,
                            -0x1p60,
                            kInf,
                            -kInf,
                            std::numeric_limits<double>::quiet_NaN()};
  for (double moment : moments) {
    SCOPED_TRACE(moment);
    const HandAngles h = hand_angles(moment);
    for (double a : {h.sun, h.moon, h.dragon}) {
      EXPECT_GE(a, -0x1p-16);
      EXPECT_LE(a, 360 + 0x1p-16);
    }
    (void)eclipse_kind(h.sun, h.moon, h.dragon);
    const double day_number = std::floor(moment + 0.40625) + 2457101.5;
    (void)julian_day_to_date(day_number);
  }
}

}  // namespace
}  // namespace ulm
