// The search's pace: the ladder that Page Up and Page Down climb and the
// page offers, the paces the command line takes, and the schedule that
// keeps a pace whether or not the display keeps up.
#include "app/pace.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

namespace ulm {
namespace {

TEST(PaceLadder, RisesToNoLimit) {
  const auto ladder = pace_ladder();
  ASSERT_GE(ladder.size(), 2u);
  for (size_t i = 1; i + 1 < ladder.size(); ++i) EXPECT_GT(ladder[i].steps, ladder[i - 1].steps);
  EXPECT_EQ(ladder.back().steps, 0);
  EXPECT_EQ(ladder.back().unit, PaceUnit::Unlimited);
  // Each rung shows what it says: a day is 48 half-hour steps.
  constexpr double kStepsPer[] = {2, 48, 7 * 48, 365.25 / 12 * 48, 365.25 * 48};
  for (const PaceRung& rung : ladder.first(ladder.size() - 1)) {
    EXPECT_EQ(rung.steps, rung.count * kStepsPer[static_cast<int>(rung.unit)])
        << pace_unit_name(rung.unit);
  }
}

// The manual lists the ladder once, for the window and the page alike.
TEST(PaceLadder, TheManualListsIt) {
  std::ifstream in(std::string(ULM_SOURCE_DIR) + "/data/ulmclock.1");
  std::stringstream text;
  text << in.rdbuf();
  const std::string manual = text.str();
  const size_t from = manual.find(".SH PACE");
  const size_t to = manual.find(".SH", from + 1);
  ASSERT_NE(from, std::string::npos);
  const std::string section = manual.substr(from, to - from);
  for (const PaceRung& rung : pace_ladder()) {
    const std::string steps = rung.steps > 0 ? std::to_string(static_cast<int>(rung.steps)) : "max";
    const size_t at = section.find(steps + "  ");
    ASSERT_NE(at, std::string::npos) << steps;
    EXPECT_TRUE(section[at - 1] == ' ' || section[at - 1] == '\n') << steps;
  }
}

TEST(PaceLadder, PageUpAndDownClimbIt) {
  const struct {
    double pace;
    bool faster;
    double next;
  } cases[] = {
      {12, true, 48},    {48, false, 12},  {2, false, 2},     // the slowest stays
      {0, true, 0},                                           // no limit stays
      {0, false, 17532}, {17532, true, 0}, {100, true, 336},  // between two rungs
      {100, false, 48},  {0.5, true, 2},   {1e6, false, 17532},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(next_pace(c.pace, c.faster), c.next) << c.pace << (c.faster ? " up" : " down");
  }
}

TEST(ParsePace, TakesWhatItCanKeep) {
  const struct {
    std::string_view text;
    std::optional<double> pace;
  } cases[] = {
      {"48", 48},
      {"max", 0},
      {"0.5", 0.5},
      {".5", 0.5},
      {"5.", 5},
      {"1000000", 1e6},
      {"0.0002778", 0.0002778},
      {"1e-10", std::nullopt},  // a step every 317 years
      {"0.0002777", std::nullopt},
      {"1000001", std::nullopt},
      {"0", std::nullopt},
      {"-48", std::nullopt},
      {"inf", std::nullopt},
      {"nan", std::nullopt},
      {"48x", std::nullopt},
      {"", std::nullopt},
      {" 48", std::nullopt},
      {"MAX", std::nullopt},
      // Only the written form of the help and the page's address.
      {"1e3", std::nullopt},
      {"1e2", std::nullopt},
      {"0x10", std::nullopt},
      {"+48", std::nullopt},
      {"48 ", std::nullopt},
      {"4.8.1", std::nullopt},
      {".", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(parse_pace(c.text), c.pace) << c.text;
}

// A search on a display that shows a picture every `display_ms`, paced for
// a display of `frame_ms` (the page assumes 60 frames a second whatever the
// browser draws): a step shown on a frame of its own waits for the first
// frame at or after its due time; the others are drawn in `draw_ms` and,
// when early, wait until due. Counts the steps taken in `seconds`, and how
// many had frames of their own.
struct SearchRun {
  int steps = 0;
  int own_frames = 0;
};
SearchRun run_search(double pace, double frame_ms, double display_ms, double seconds) {
  constexpr double kDrawMs = 0.05;
  PaceSchedule schedule;
  SearchRun run;
  double now = 1000;
  const double end = now + seconds * 1000;
  while (now < end) {
    now += kDrawMs;
    const PaceSchedule::Step step = schedule.step(now, pace, frame_ms);
    ++run.steps;
    if (step.own_frame) {
      ++run.own_frames;
      now = std::ceil(std::max(now, step.due) / display_ms) * display_ms;
    } else {
      now = std::max(now, step.due);
    }
  }
  return run;
}

TEST(PaceSchedule, HoldsThePaceWhateverTheDisplayDraws) {
  constexpr double k60 = 1000.0 / 60;
  const struct {
    double pace;
    double frame_ms;
    double display_ms;
    int own_frames;  // at least
  } cases[] = {
      {48, k60, k60, 48 * 10},  // the display follows: every step on a frame
      {12, k60, k60, 12 * 10},
      {48, k60, 1000.0 / 30, 25 * 10},  // fewer frames than steps (WebKit at 2x)
      {48, k60, 1000.0 / 24, 20 * 10},
      {48, 1000.0 / 30, 1000.0 / 30, 0},  // a display known to be slower
      {336, k60, k60, 0},                 // more steps than frames: the latest shows
      {17532, k60, k60, 0},
  };
  for (const auto& c : cases) {
    const SearchRun run = run_search(c.pace, c.frame_ms, c.display_ms, 10);
    EXPECT_NEAR(run.steps, c.pace * 10, 2 + c.pace * 10 * 0.001)
        << c.pace << " steps/s at " << 1000 / c.display_ms << " frames/s";
    EXPECT_GE(run.own_frames, c.own_frames) << c.pace << " at " << 1000 / c.display_ms;
    EXPECT_LE(run.own_frames, std::min(c.pace, 1000 / c.display_ms) * 10 + 1) << c.pace;
  }
}

TEST(PaceSchedule, RestartsAfterAPromptAndAfterALongStall) {
  PaceSchedule schedule;
  const double interval = 1000.0 / 48;
  EXPECT_EQ(schedule.step(5000, 48, 16).due, 5000);
  EXPECT_DOUBLE_EQ(schedule.step(5001, 48, 16).due, 5000 + interval);
  // A short stall is made up by steps without a wait.
  const PaceSchedule::Step late = schedule.step(5500, 48, 16);
  EXPECT_DOUBLE_EQ(late.due, 5000 + 2 * interval);
  EXPECT_FALSE(late.own_frame);
  // A long one (a hidden page) starts anew.
  EXPECT_EQ(schedule.step(9000, 48, 16).due, 9000);
  schedule.restart();
  EXPECT_EQ(schedule.step(9001, 48, 16).due, 9001);
}

TEST(FrameGate, OnePictureAFrame) {
  FrameGate gate;
  EXPECT_TRUE(gate.due(0));
  gate.shown(100, 16);
  EXPECT_FALSE(gate.due(115.9));
  EXPECT_TRUE(gate.due(116));
}

}  // namespace
}  // namespace ulm
