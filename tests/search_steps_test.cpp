// The search's cheap step against the full drawing: after every step the
// screen SearchSteps leaves is the one show_moment draws on a cleared screen
// (pixels, text cells and which of them are the picture's, cursor, text
// colour, last point), and both give the same eclipse and state. Also when
// the steps are not half hours, so that the sun hand stands at a new place
// at nearly every step and the places it keeps are forgotten again and
// again.
#include "draw/search_steps.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include "app/dialogue.h"
#include "astro/search_step.h"
#include "front/headless/memory_backend.h"
#include "portable/portable.h"

namespace ulm {
namespace {

bool same_float(float a, float b) {
  return bit_cast<uint32_t>(a) == bit_cast<uint32_t>(b);
}

// Where two screens first differ, or "" when they do not.
std::string first_difference(const Screen& a, const Screen& b) {
  for (size_t i = 0; i < a.pixels.size(); ++i) {
    if (a.pixels[i] != b.pixels[i]) {
      return "pixel (" + std::to_string(i % kWidth) + ", " + std::to_string(i / kWidth) + ")";
    }
  }
  if (a.cells != b.cells) return "text cells";
  if (a.picture_text != b.picture_text) return "the picture's text cells";
  if (a.row != b.row || a.col != b.col) return "cursor";
  if (a.colour != b.colour) return "text colour";
  if (!same_float(a.last.x, b.last.x) || !same_float(a.last.y, b.last.y)) return "last point";
  return "";
}

TEST(SearchSteps, EveryStepIsTheFullDrawing) {
  struct Run {
    const char* what;
    double moment;  // days from the clock epoch
    double step;    // days
    int steps;
  };
  const Run runs[] = {
      {"half hours forwards from the clock epoch", -1, step_days(0.5f), 500},
      {"half hours backwards from the year 1000", -370000, step_days(-0.5f), 300},
      {"steps of about 31 minutes, the sun hand never twice at one place", 100, 0.0217, 450},
      {"a moment that is no finite number, drawn in full", HUGE_VAL, 0, 3},
  };
  for (const Run& run : runs) {
    MemoryTerminal cheap_terminal;
    MemoryTerminal full_terminal;
    auto cheap = std::make_unique<Screen>();
    auto full = std::make_unique<Screen>();
    open_screen(*cheap, cheap_terminal);
    open_screen(*full, full_terminal);
    SearchSteps steps;
    RunState a;
    a.search_step = run.step > 0 ? 0.5f : -0.5f;
    a.moment = run.moment;
    RunState b = a;
    for (int i = 0; i < run.steps; ++i) {
      a.moment += run.step;
      b.moment = a.moment;
      const EclipseKind kind = show_search_step(*cheap, a, steps);
      ASSERT_EQ(kind, show_moment(*full, b, Display::SearchStep)) << run.what << ", step " << i;
      ASSERT_EQ(first_difference(*cheap, *full), "") << run.what << ", step " << i;
      ASSERT_EQ(a.moon_angle, b.moon_angle) << run.what << ", step " << i;
      ASSERT_EQ(bit_cast<uint64_t>(a.day_fraction), bit_cast<uint64_t>(b.day_fraction))
          << run.what << ", step " << i;
      // The front ends are told the same moment (a moment that is no number
      // is never equal to itself).
      if (std::isfinite(a.moment)) {
        ASSERT_TRUE(cheap_terminal.where() == full_terminal.where()) << run.what << ", step " << i;
      }
    }
  }
}

}  // namespace
}  // namespace ulm
