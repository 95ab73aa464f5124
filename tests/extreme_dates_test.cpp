// Years far outside -47000 to 41000, as the entry takes them (up to the
// single-precision range), end to end: what the date line shows, that every
// hand stays on the dial and is drawn whole, and that the search still steps.
//
// Beyond about 9E+35 the Julian day overflows to infinity and the moment is
// no number at all; below that the single-precision calendar steps round the
// day number to thousands of days, so day and month come out as whatever the
// arithmetic gives, but the year always shows whole, with "%" when it does
// not fit its four places.
#include <gtest/gtest.h>

#include <cmath>

#include "app_test_support.h"
#include "astro/calendar.h"
#include "astro/hand_angles.h"
#include "astro/narrow.h"
#include "draw/dial.h"
#include "draw/hands.h"

namespace ulm::testing {
namespace {

struct ExtremeCase {
  const char* year;
  const char* month;      // "" keeps the default (5)
  const char* day;        // "" keeps the default (9)
  const char* date_line;  // row 3 of the first display
};

// Row 3 from column 1, as the first display shows it after "13:00 GMT".
constexpr ExtremeCase kCases[] = {
    {"1E+38", "", "", " %NAN.%NAN.%NAN"},
    {"-1E+38", "", "", " %NAN.%NAN.%NAN"},
    {"3.4028235E+38", "", "", " %NAN.%NAN.%NAN"},
    {"1E+38", "-1E+38", "", " %NAN.%NAN.%NAN"},  // +inf and -inf: the moment is NaN
    {"99999999", "", "", "  0.-1.%100000000"},
    {"3E+7", "", "", "  0.-1.%30000000"},
    {"-3E+7", "", "", "  0.-1.%-30000000"},
    {"1E+12", "", "", "  0.-1.%999999864832"},  // the search no longer moves the moment
    {"-1E+12", "", "", "  0.-1.%-999999864832"},
    {"2015", "", "-1E+38", "  0.-1.%-273790702290524870898280871002898432"},
    {"50000", "-3.5", "-2", " 13. 8.%49999"},
    {"-50000", "12", "31", " 31.12.%-50000"},
};

double entered_moment(float day, float month, float year, double hours) {
  return (std::floor(date_to_julian_day(day, month, year)) + hours / 24) - kClockEpoch;
}

double distance_from_centre(int x, int y) {
  return std::hypot(x - kDialCentreX, y - kDialCentreY);
}

// The clock picture of one display: palette colours only; the moon hand
// (yellow), the dragon hand (green) and the hub (cyan) all within the dial;
// the hub filled; the moon's and the sun's tip discs filled at their angles.
void expect_sound_clock(const Screen& s, const HandAngles& angles) {
  int yellow = 0, green = 0, off_dial = 0, bad = 0;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const uint8_t p = s.pixel(x, y);
      bad += p > 15;
      yellow += p == 14;
      green += p == 10;
      if ((p == 14 || p == 10 || p == 3) && distance_from_centre(x, y) > 204) ++off_dial;
    }
  }
  EXPECT_EQ(bad, 0);
  EXPECT_EQ(off_dial, 0) << "hand pixels off the dial";
  EXPECT_GE(yellow, 30) << "moon hand missing";  // the dial's lines may cover its line
  EXPECT_GE(green, 300) << "dragon hand missing";
  for (int dy = -7; dy <= 7; ++dy) {
    for (int dx = -7; dx <= 7; ++dx) {
      if (dx * dx + dy * dy > 49) continue;
      const uint8_t p = s.pixel(kDialCentreX + dx, kDialCentreY + dy);
      EXPECT_TRUE(p == kHubColour || p == 10) << "hub not filled at " << dx << "," << dy;
    }
  }
  // The tip discs, where no text cell (the header, an hour label) covers
  // them with its black background.
  const auto disc_filled = [&](PointF c, int radius, const char* hand) {
    const int cx = round_half_away(c.x), cy = round_half_away(c.y);
    int lit = 0, all = 0;
    for (int dy = -radius + 1; dy < radius; ++dy) {
      for (int dx = -radius + 1; dx < radius; ++dx) {
        const int x = cx + dx, y = cy + dy;
        if (dx * dx + dy * dy >= radius * radius) continue;
        if (s.cell(y / kCellH + 1, x / kCellW + 1) != ' ') continue;
        ++all;
        lit += s.pixel(x, y) != 0;
      }
    }
    EXPECT_EQ(lit, all) << hand << " tip disc not filled";
  };
  disc_filled(sun_point(narrow_to_float(angles.sun), 197), 6, "sun");
  disc_filled(hand_point(angles.moon, 180), 4, "moon");
}

// From the introduction through the search in one direction; the first
// display's picture is checked at the choice prompt, every step's at its key
// poll.
ScriptRun run_extreme(const ExtremeCase& c, const char* direction, uint64_t max_polls,
                      double first_moment, const PollSink& on_step) {
  const std::string script =
      std::string("\n") + c.year + "\n" + c.month + "\n" + c.day + "\n\n\nB\n" + direction + "\n";
  auto parsed = parse_script(script);
  ScriptRun run;
  const SnapshotSink sink = [&](const Screen& s, uint64_t n) {
    run.screens.push_back(screen_text(s));
    if (n == 7) expect_sound_clock(s, hand_angles(first_moment));
  };
  run.result = run_headless("05-09-2024", std::get<std::vector<ScriptLine>>(parsed), max_polls,
                            sink, on_step);
  return run;
}

float typed(const char* answer, float default_value) {
  return *answer ? std::strtof(answer, nullptr) : default_value;
}

// A moment that is no number shows no eclipse, so a search there steps on
// (standing still) until Enter pauses it, like a clock that has no direction.
TEST(ExtremeDates, NoEclipseAtAMomentThatIsNoNumber) {
  for (const char* year : {"1E+38", "-1E+38"}) {
    SCOPED_TRACE(year);
    const ScriptRun run = run_script(std::string("\n") + year + "\n\n\n\n\nB\n+\n{after 3}\nS\n");
    ASSERT_EQ(run.screens.size(), 10u);
    EXPECT_EQ(run.row(7, 6), "");  // no label in the first display
    EXPECT_EQ(run.row(7, 7), "");
    // Enter after three steps pauses the search: nothing was found on the way.
    EXPECT_EQ(run.row(9, 29), " B = bewegen, S = Stop          ?");
    EXPECT_EQ(run.row(9, 3), " %NAN.%NAN.%NAN");
    EXPECT_EQ(run.row(9, 4), "  0: 0                    22                        02");
    EXPECT_EQ(run.row(9, 5), "");
    EXPECT_EQ(run.last_row(30), "Press any key to continue");
  }
}

// The first display shows the year whole and a sound clock; every search
// step, forwards and backwards, returns to the key poll (the run ends on the
// bound of polls, not at a prompt) and draws a sound clock too.
TEST(ExtremeDates, FirstDisplayAndSearchStepsDrawASoundClock) {
  constexpr uint64_t kSteps = 4;
  for (const ExtremeCase& c : kCases) {
    for (const float step : {0.5f, -0.5f}) {
      SCOPED_TRACE(std::string(c.year) + " " + c.month + " " + c.day + (step > 0 ? " +" : " -"));
      const double first =
          entered_moment(typed(c.day, 9), typed(c.month, 5), typed(c.year, 2024), 13);
      double moment = first;
      const PollSink on_step = [&](const Screen& s) {
        moment = moment + static_cast<double>(step / 24.0f);
        expect_sound_clock(s, hand_angles(moment));
      };
      const ScriptRun run = run_extreme(c, step > 0 ? "+" : "-", kSteps, first, on_step);
      // Introduction, four questions, start prompt, choice prompt, direction.
      ASSERT_EQ(run.screens.size(), 8u);
      EXPECT_EQ(run.row(7, 3), c.date_line);
      EXPECT_EQ(run.row(7, 4).substr(0, 6), " 13: 0");
      EXPECT_EQ(run.result.status, 3);
      EXPECT_EQ(run.result.polls, kSteps);
    }
  }
}

}  // namespace
}  // namespace ulm::testing
