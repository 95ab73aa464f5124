// Soak: the headless program fed a few hundred thousand random keys, run
// after run: random characters, special keys, Backspace and Tab mixed into
// the answers of the dialogue, with years such as 1E+38 and 99999999, months
// -3.5 and 12, days -2 and 31, times 24:00 and ab:cd, and the search run
// forwards and backwards at those moments for a bounded number of key polls.
//
// At every wait for input and every key poll the picture must hold palette
// colours only and the cursor a place on the grid. The processor time from
// one wait or poll to the next (one search step, or one answered line and
// what it draws) is measured; the slowest is printed.
#include <gtest/gtest.h>
#include <time.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "front/headless/headless.h"

namespace ulm {
namespace {

// About 900 runs and 25000 search steps: two seconds in the release build,
// some fifteen under the sanitizers.
constexpr size_t kKeys = 300'000;
constexpr uint64_t kPollsPerRun = 32;
// Far beyond any step (a search step takes well under a millisecond): only a
// step that loops for a long time, such as stepping a huge angle down by
// whole turns, would come near it.
constexpr double kStepBoundSeconds = 5.0;

using Rng = std::mt19937_64;

size_t pick(Rng& rng, size_t n) {
  return static_cast<size_t>(rng() % n);
}

template <size_t N>
const char* pick(Rng& rng, const std::array<const char*, N>& options) {
  return options[pick(rng, N)];
}

constexpr std::array<uint8_t, 13> kScanCodes = {
    kScanF1,    kScanF1 + 4, kScanF11, kScanF12,    kScanUp,     kScanDown,  kScanLeft,
    kScanRight, kScanHome,   kScanEnd, kScanPageUp, kScanInsert, kScanDelete};

// One key that is not Enter: any character, a special key, Backspace, Tab;
// characters that make numbers come more often.
Key random_key(Rng& rng) {
  switch (pick(rng, 8)) {
    case 0:
      return {0, kScanCodes[pick(rng, kScanCodes.size())]};
    case 1:
      return {kBackspace, 0};
    case 2:
      return {kTab, 0};
    case 3:
    case 4: {
      static constexpr char kNumberChars[] = "0123456789.-+Ee:,\" ";
      return {static_cast<uint8_t>(kNumberChars[pick(rng, sizeof kNumberChars - 1)]), 0};
    }
    default: {
      const auto ch = static_cast<uint8_t>(1 + pick(rng, 255));
      return {ch == kEnter ? uint8_t{'x'} : ch, 0};
    }
  }
}

class ScriptBuilder {
 public:
  explicit ScriptBuilder(Rng& rng) : rng_(rng) {}

  // An answer, sometimes after random keys (which Backspace may take back).
  void answer(std::string_view text, std::optional<uint64_t> after = std::nullopt) {
    ScriptLine line;
    line.after = after;
    if (pick(rng_, 3) == 0) {
      for (size_t n = pick(rng_, 60); n > 0; --n) line.keys.push_back(random_key(rng_));
      if (pick(rng_, 2) == 0) {
        for (size_t n = pick(rng_, 70); n > 0; --n) line.keys.push_back({kBackspace, 0});
      }
    }
    for (const char c : text) line.keys.push_back({static_cast<uint8_t>(c), 0});
    line.keys.push_back({kEnter, 0});
    keys_ += line.keys.size();
    lines_.push_back(std::move(line));
  }
  // A line of nothing but random keys.
  void junk(size_t max) {
    ScriptLine line;
    for (size_t n = pick(rng_, max); n > 0; --n) line.keys.push_back(random_key(rng_));
    line.keys.push_back({kEnter, 0});
    keys_ += line.keys.size();
    lines_.push_back(std::move(line));
  }

  std::vector<ScriptLine> take() { return std::move(lines_); }
  size_t keys() const { return keys_; }

 private:
  Rng& rng_;
  std::vector<ScriptLine> lines_;
  size_t keys_ = 0;
};

constexpr std::array<const char*, 11> kYears = {"1E+38", "-1E+38", "99999999",     "3E+7",
                                                "-3E+7", "1E+12",  "2015",         "-500",
                                                "",      "0",      "3.4028235E+38"};
constexpr std::array<const char*, 8> kMonths = {"-3.5", "12", "13", "3", "", "0.5", "-1E+38", "9"};
constexpr std::array<const char*, 8> kDays = {"-2", "31", "32", "20", "", "10.5", "-1E+38", "4"};
constexpr std::array<const char*, 10> kTimes = {"24:00", "ab:cd", "09:45", "21",    "24:30",
                                                "9:3",   "13:15", "",      "03:15", "-1:00"};
constexpr std::array<const char*, 5> kDirections = {"+", "-", "+", "-", "x"};
constexpr std::array<const char*, 6> kSearchAnswers = {"", "", "B", "S", "x", "s"};

// One run of the program: the dialogue, mostly in order, then lines typed
// while the search runs (Enter after some polls) and answers to its prompts.
std::vector<ScriptLine> random_script(Rng& rng, size_t& keys) {
  ScriptBuilder b(rng);
  if (pick(rng, 4) == 0) b.junk(200);  // the introduction's numeric input
  b.answer("");
  for (int cycle = 0, cycles = 1 + static_cast<int>(pick(rng, 2)); cycle < cycles; ++cycle) {
    b.answer(pick(rng, kYears));
    b.answer(pick(rng, kMonths));
    b.answer(pick(rng, kDays));
    b.answer(pick(rng, kTimes));
    if (pick(rng, 4) == 0) b.answer(pick(rng, kTimes));  // asked again after a refusal
    b.answer(pick(rng, 20) == 0 ? "S" : "");             // start prompt
    b.answer(cycle + 1 < cycles ? "N" : "B");            // choice prompt
  }
  b.answer(pick(rng, kDirections));
  for (size_t n = pick(rng, 8); n > 0; --n) {
    if (pick(rng, 3) == 0) {
      b.junk(80);
    } else {
      b.answer(pick(rng, kSearchAnswers), pick(rng, kPollsPerRun / 2));
    }
  }
  b.answer("S");
  keys += b.keys();
  return b.take();
}

struct Soak {
  size_t runs = 0;
  size_t keys = 0;
  uint64_t waits = 0;
  uint64_t polls = 0;
  size_t broken = 0;
  double slowest = 0;
  size_t slowest_run = 0;
  size_t over_a_millisecond = 0;
  double last = 0;

  // The processor time of this thread: a step is measured by the work it
  // does, not by how long the machine had other things to run meanwhile.
  static double now() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
  }

  // Palette colours only, the cursor on the grid (column 81 only between
  // two pieces of output, never at a wait for input).
  void check(const Screen& s, int max_col) {
    uint64_t any = 0;
    for (size_t i = 0; i < s.pixels.size(); i += 8) {
      uint64_t eight;
      std::memcpy(&eight, s.pixels.data() + i, sizeof eight);
      any |= eight;
    }
    if ((any & 0xF0F0F0F0F0F0F0F0u) != 0 || s.colour > 15 || s.row < 1 || s.row > kRows ||
        s.col < 1 || s.col > max_col) {
      ++broken;
    }
  }
  void step_ends() {
    // The first step of a run also allocates and clears a new screen, and
    // the memory system's cost of that is no step of the program.
    if (last < 0) return;
    const double seconds = now() - last;
    if (seconds > slowest) {
      slowest = seconds;
      slowest_run = runs;
    }
    if (seconds > 1e-3) ++over_a_millisecond;
  }
};

TEST(Soak, RandomKeysNeverBreakTheClock) {
  Rng rng(20240509);
  Soak soak;
  const SnapshotSink at_wait = [&](const Screen& s, uint64_t) {
    soak.step_ends();
    ++soak.waits;
    soak.check(s, kCols);
    soak.last = Soak::now();
  };
  const PollSink at_poll = [&](const Screen& s) {
    soak.step_ends();
    ++soak.polls;
    soak.check(s, kCols + 1);
    soak.last = Soak::now();
  };
  const auto start = std::chrono::steady_clock::now();
  while (soak.keys < kKeys) {
    std::vector<ScriptLine> script = random_script(rng, soak.keys);
    const char* date = pick(rng, 10) == 0 ? "13-45-0000" : "05-09-2024";
    soak.last = -1;
    const HeadlessResult result =
        run_headless(date, std::move(script), kPollsPerRun, at_wait, at_poll);
    // Ended by the script, by the program's own end, or by the bound on polls.
    EXPECT_TRUE(result.status == 0 || result.status == 3) << "run " << soak.runs;
    ++soak.runs;
  }
  const double total =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf(
      "soak: %zu runs, %zu keys, %llu waits for input, %llu search steps in %.1f s; "
      "slowest step %.3f ms (run %zu), %zu steps over 1 ms\n",
      soak.runs, soak.keys, static_cast<unsigned long long>(soak.waits),
      static_cast<unsigned long long>(soak.polls), total, soak.slowest * 1e3, soak.slowest_run,
      soak.over_a_millisecond);
  EXPECT_EQ(soak.broken, 0u);
  EXPECT_GT(soak.polls, 0u);
  EXPECT_LT(soak.slowest, kStepBoundSeconds);
}

}  // namespace
}  // namespace ulm
