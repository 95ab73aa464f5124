// The pictures of consecutive search steps, held against digests recorded
// from the program. Every step of these runs, eclipse labels included, has to
// come out pixel for pixel the same; a change to a drawing primitive, the
// dial, the hands or the text that alters one pixel of one step shows here.
// A deliberate change of the picture has to record the digests anew.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>

#include "app/dialogue.h"
#include "astro/calendar.h"
#include "astro/hand_angles.h"
#include "front/headless/memory_backend.h"

namespace ulm {
namespace {

// 64-bit FNV-1a, continued over each picture in turn.
uint64_t add_to_digest(uint64_t h, const uint8_t* data, size_t size) {
  for (size_t i = 0; i < size; ++i) {
    h ^= data[i];
    h *= 0x100000001B3ull;
  }
  return h;
}

struct StepRun {
  float day, month, year;
  float step;  // hours per search step
  uint64_t digest;
};

// 200 steps each: from 20 March 2015 onwards through its partial solar
// eclipse, backwards from 29 September 2015 through a total lunar eclipse and
// a change of month, and at far dates in both directions.
constexpr StepRun kRuns[] = {
    {20, 3, 2015, 0.5f, 0xFFF4C6F8179ECD40},  {29, 9, 2015, -0.5f, 0xB3658931F4033076},
    {1, 1, 1000, 0.5f, 0xF811DBAA1B9AB630},   {1, 1, 12015, 0.5f, 0x23776720602355CF},
    {1, 1, -7985, -0.5f, 0x220DC0889D80BD45},
};
constexpr int kSteps = 200;

TEST(SearchPictures, EveryStepAsRecorded) {
  for (const StepRun& r : kRuns) {
    MemoryTerminal backend;
    auto s = std::make_unique<Screen>();
    open_screen(*s, backend);
    RunState state;
    state.search_step = r.step;
    state.moment = std::floor(date_to_julian_day(r.day, r.month, r.year)) - kClockEpoch;
    uint64_t digest = 0xCBF29CE484222325ull;
    int eclipses = 0;
    for (int i = 0; i < kSteps; ++i) {
      state.moment = state.moment + static_cast<double>(state.search_step / 24.0f);
      eclipses += show_moment(*s, state, Display::SearchStep) != EclipseKind::NoEclipse;
      digest = add_to_digest(digest, s->pixels.data(), s->pixels.size());
      digest = add_to_digest(digest, s->cells.data(), s->cells.size());
    }
    EXPECT_EQ(digest, r.digest) << std::hex << "0x" << digest << std::dec << " from " << r.day
                                << "." << r.month << "." << r.year << ", " << eclipses
                                << " steps with an eclipse";
  }
}

}  // namespace
}  // namespace ulm
