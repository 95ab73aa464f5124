// The eclipse list over the canons' whole span, -1999 to 3000: about 88
// million search steps from the clock epoch, backwards and forwards.
//
// Target: under 5 s on one core for the whole span. The list classifies
// only the steps that may show an eclipse (the others provably do not);
// classifying every step is measured beside it for comparison.
#include <benchmark/benchmark.h>

#include "astro/search_step.h"
#include "eclipse_list/civil_time.h"
#include "eclipse_list/clock_windows.h"

namespace ulm::bench {
namespace {

void whole_span(benchmark::State& state, Scan scan) {
  const double from = moment_of_date({-1999, 1, 1});
  const double to = moment_of_date({3001, 1, 1});
  size_t windows = 0;
  for (auto _ : state) {
    const std::vector<ClockWindow> w = clock_windows(0, from, to, scan);
    windows = w.size();
    benchmark::DoNotOptimize(w.data());
  }
  state.counters["windows"] = static_cast<double>(windows);
  // Steps of half an hour in the span (0.02083333395 day each).
  state.counters["steps"] = (to - from) / step_days(0.5f);
}

void BM_EclipseListWholeSpan(benchmark::State& state) {
  whole_span(state, Scan::SkipSafely);
}
BENCHMARK(BM_EclipseListWholeSpan)->Unit(benchmark::kMillisecond);

void BM_EclipseListWholeSpanEveryStep(benchmark::State& state) {
  whole_span(state, Scan::Every);
}
BENCHMARK(BM_EclipseListWholeSpanEveryStep)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace ulm::bench
