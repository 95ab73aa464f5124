// The whole clock face for a handful of moments, drawn in the display's order
// and compared pixel by pixel with pictures that were checked by eye.
//
// ULM_UPDATE_REFERENCES=1 rewrites the pictures in tests/reference/ instead
// of comparing; look at every changed one before keeping it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "astro/hand_angles.h"
#include "astro/narrow.h"
#include "draw/dial.h"
#include "draw/hands.h"
#include "screen/png.h"

namespace ulm {
namespace {

// The clock day scale counts from 0 h GMT of this Julian day minus a half,
// and the epoch lies 9 h 45 min into that civil day.
constexpr double kEpochDayScale = 2457101.40625;
constexpr double kEpochDayStart = 0.40625;

// Days from the epoch for a date's Julian day of 0 h and a GMT time.
double moment_of(double julian_day, double hours) {
  return std::floor(julian_day) + hours / 24 - kEpochDayScale;
}

struct Picture {
  const char* name;
  double moment;
  float day, month, year;  // the civil date of the moment
};

const Picture kPictures[] = {
    // The epoch: new moon inside the zone, a partial solar eclipse.
    {"new_moon_2015_03_20_0945", moment_of(2457101.5, 9.75), 20, 3, 2015},
    // Full moon a fortnight later.
    {"full_moon_2015_04_04_0315", moment_of(2457116.5, 3.25), 4, 4, 2015},
    // The sun hand at "24" and at "12".
    {"midnight_2015_03_20_0000", moment_of(2457101.5, 0), 20, 3, 2015},
    {"noon_2015_03_20_1200", moment_of(2457101.5, 12), 20, 3, 2015},
};

struct Angles {
  double sun, moon, dragon;
};

// The clock as one display draws it: sun, moon, dial, dragon, each over what
// lies beneath, on a cleared screen.
void draw_clock(Screen& s, Angles a, float day, float month, float year, double time) {
  clear_screen(s);
  draw_sun_hand(s, narrow_to_float(a.sun), 15);
  draw_moon_hand(s, a.moon, 14);
  draw_dial(s, day, month, year, time, 15);
  draw_dragon_hand(s, a.dragon, 10);
}

void draw_picture(Screen& s, const Picture& p) {
  const HandAngles h = hand_angles(p.moment);
  // The time of day as a search step hands it to the dial.
  const double days = p.moment + kEpochDayStart;
  draw_clock(s, {h.sun, h.moon, h.dragon}, p.day, p.month, p.year, days - std::floor(days));
}

std::string reference_path(const Picture& p) {
  return std::string(ULM_SOURCE_DIR) + "/tests/reference/" + p.name + ".png";
}

bool updating_references() {
  const char* flag = std::getenv("ULM_UPDATE_REFERENCES");
  return flag != nullptr && std::string(flag) == "1";
}

TEST(ClockPicture, MatchesReferences) {
  for (const Picture& p : kPictures) {
    SCOPED_TRACE(p.name);
    auto s = std::make_unique<Screen>();
    draw_picture(*s, p);
    const std::string path = reference_path(p);
    if (updating_references()) {
      ASSERT_TRUE(write_png(*s, path)) << path;
      continue;
    }
    const auto reference = read_png_indices(path);
    ASSERT_TRUE(reference) << "cannot read " << path;
    ASSERT_EQ(reference->size(), s->pixels.size());
    int differing = 0;
    int first = -1;
    for (size_t i = 0; i < s->pixels.size(); ++i) {
      if ((*reference)[i] != s->pixels[i]) {
        if (first < 0) first = static_cast<int>(i);
        ++differing;
      }
    }
    EXPECT_EQ(differing, 0) << "first at x " << first % kWidth << ", y " << first / kWidth;
  }
}

// Inside the hub ring, after the whole drawing order, only cyan remains, and
// the dragon's green where its lines cross the hub.
TEST(ClockPicture, HubIsCyanButForTheDragon) {
  const Angles cases[] = {
      {0, 0, 0}, {0, 0, 90}, {90, 270, 45}, {180, 180, 180}, {333.3, 12.7, 201.9}, {360, 0, 359.5},
  };
  for (const Angles& a : cases) {
    SCOPED_TRACE(::testing::Message() << a.sun << " " << a.moon << " " << a.dragon);
    auto clock = std::make_unique<Screen>();
    draw_clock(*clock, a, 1, 1, 2000, 0.5);
    auto dragon = std::make_unique<Screen>();
    clear_screen(*dragon);
    draw_dragon_hand(*dragon, a.dragon, 10);
    int green = 0;
    for (int y = 240 - 9; y <= 240 + 9; ++y) {
      for (int x = 320 - 9; x <= 320 + 9; ++x) {
        if ((x - 320) * (x - 320) + (y - 240) * (y - 240) > 81) continue;
        const int want = dragon->pixel(x, y) == 10 ? 10 : kHubColour;
        EXPECT_EQ(clock->pixel(x, y), want) << x << "," << y;
        green += want == 10;
      }
    }
    EXPECT_GT(green, 0);
  }
}

}  // namespace
}  // namespace ulm
