// Page Up and Page Down during a paced search, as the window takes them:
// the next steps come at the new pace at once. Timed by the in-memory
// backend's clock, which moves only when the program sleeps, so the pace is
// counted exactly, whatever the machine's load (the pace on a real clock is
// measured by the window's benchmark, scripts/bench).
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "app/main_line.h"
#include "app/port.h"
#include "front/headless/memory_backend.h"
#include "screen/backend.h"
#include "screen/screen.h"

namespace ulm {
namespace {

// Notes the clock at every step of the search, and presses `key` at step
// `press_at`.
class StepClock : public PortListener {
 public:
  StepClock(MemoryBackend& backend, Key key, size_t press_at)
      : backend_(backend), key_(key), press_at_(press_at) {}
  void search_step(const Screen& /*screen*/) override {
    times.push_back(backend_.now());
    if (times.size() == press_at_) backend_.press(key_);
  }
  std::vector<double> times;

 private:
  MemoryBackend& backend_;
  Key key_;
  size_t press_at_;
};

TEST(PaceKeys, APaceKeyDuringTheSearchSetsThePaceOfTheNextSteps) {
  const struct {
    double pace;
    uint8_t scan;
    double then;
  } cases[] = {
      {12, kScanPageUp, 48},  // the window test's: a day a second
      {48, kScanPageDown, 12},
  };
  constexpr size_t kPressAt = 24;
  constexpr size_t kSteps = 200;  // counted before the key and after it
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.pace << " steps a second, then " << c.then);
    MemoryBackend backend("01-01-2000");
    StepClock clock(backend, Key{0, c.scan}, kPressAt);
    Port port(backend, PortOptions{.pace_keys = true}, &clock);
    port.set_pace(c.pace);
    // From 10 March 2015, 09:00, the search meets the eclipse of 20 March
    // after about 480 steps; at its prompt no key comes and the run ends.
    for (const char* line : {"", "2015", "3", "10", "09:00", "", "B", "+"}) backend.type_line(line);
    auto screen = std::make_unique<Screen>();
    open_screen(*screen, port);
    run_clock(*screen);

    ASSERT_GT(clock.times.size(), kPressAt + 2 + kSteps);
    const std::vector<double>& t = clock.times;
    // Up to step 24 at the first pace (the first two steps come at once:
    // the pace counts from the search's first picture); from the step after
    // the key on, the next. A step may fall on the next display frame: a
    // frame's slack.
    EXPECT_NEAR(t[kPressAt - 1] - t[1], (kPressAt - 2) * 1000 / c.pace, backend.frame_ms());
    EXPECT_NEAR(t[kPressAt + 1 + kSteps] - t[kPressAt + 1], kSteps * 1000 / c.then,
                backend.frame_ms());
    EXPECT_EQ(port.pace(), c.then);
  }
}

}  // namespace
}  // namespace ulm
