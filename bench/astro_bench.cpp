// Cost of the hand angles near the epoch and far from it. The reduction to
// one turn used to step two turns at a time, so its cost grew with the
// distance from the epoch; it must now be the same everywhere.
#include <benchmark/benchmark.h>

#include <chrono>

#include "astro/hand_angles.h"

namespace ulm {
namespace {

constexpr double kYear = 365.25;

void BM_HandAngles(benchmark::State& state, double moment) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(moment);
    HandAngles h = hand_angles(moment);
    benchmark::DoNotOptimize(h);
  }
}
BENCHMARK_CAPTURE(BM_HandAngles, epoch, 0.0);
BENCHMARK_CAPTURE(BM_HandAngles, plus_1000_years, 1000 * kYear);
BENCHMARK_CAPTURE(BM_HandAngles, minus_1000_years, -1000 * kYear);
BENCHMARK_CAPTURE(BM_HandAngles, plus_10000_years, 10000 * kYear);
BENCHMARK_CAPTURE(BM_HandAngles, minus_10000_years, -10000 * kYear);

// Times the moments 0 and +-10,000 years alternately in one run and reports
// the ratio of the far time to the time at the epoch (target: at most 1.2).
void BM_HandAnglesFarToEpochRatio(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  constexpr int kCalls = 2000;
  const double moments[] = {0.0, 10000 * kYear, -10000 * kYear};
  Clock::duration spent[3] = {};
  for (auto _ : state) {
    for (int m = 0; m < 3; ++m) {
      const auto start = Clock::now();
      for (int i = 0; i < kCalls; ++i) {
        double moment = moments[m];
        benchmark::DoNotOptimize(moment);
        HandAngles h = hand_angles(moment);
        benchmark::DoNotOptimize(h);
      }
      spent[m] += Clock::now() - start;
    }
  }
  const double epoch = static_cast<double>(spent[0].count());
  state.counters["plus_10000y_ratio"] = static_cast<double>(spent[1].count()) / epoch;
  state.counters["minus_10000y_ratio"] = static_cast<double>(spent[2].count()) / epoch;
}
BENCHMARK(BM_HandAnglesFarToEpochRatio);

}  // namespace
}  // namespace ulm
