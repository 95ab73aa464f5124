// The real sky over Ulm for every eclipse of the canons (about 24,000, years
// -1999 to 3000): local circumstances from ERFA and the clock's verdict on
// each, as `ulmclock-eclipses --sky --from -1999 --to 3000` computes them.
// Target: under 5 s on one core.
//
// The global circumstances of one solar eclipse (the shadow's greatest
// eclipse, its point, width and duration, P1 to P4): what the answer for a
// moment adds to the place's own. Target: under a millisecond. And the
// shadow's axis at one instant.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <variant>

#include "eclipse_list/canon.h"
#include "sky/local_eclipse.h"
#include "sky/sky_rows.h"
#include "sky/solar_shadow.h"

namespace ulm::bench {
namespace {

void BM_SkyOverUlmWholeCanon(benchmark::State& state) {
  const std::vector<RealEclipse> all = std::get<std::vector<RealEclipse>>(
      load_canons(std::string(ULM_SOURCE_DIR) + "/data/eclipse-canon"));
  for (auto _ : state) {
    const std::vector<SkyRow> rows = sky_rows(all, kUlmTownHall);
    benchmark::DoNotOptimize(rows.data());
  }
  state.counters["eclipses"] = static_cast<double>(all.size());
}
BENCHMARK(BM_SkyOverUlmWholeCanon)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_SolarGlobalOneEclipse(benchmark::State& state) {
  const std::vector<RealEclipse> all = std::get<std::vector<RealEclipse>>(
      load_canons(std::string(ULM_SOURCE_DIR) + "/data/eclipse-canon"));
  // 8 April 2024, total.
  const auto eclipse = std::find_if(all.begin(), all.end(), [](const RealEclipse& e) {
    return e.family == Family::Solar && e.catalogue == "09561";
  });
  for (auto _ : state) {
    const SolarGlobal g = solar_global(*eclipse);
    benchmark::DoNotOptimize(g.greatest);
  }
}
BENCHMARK(BM_SolarGlobalOneEclipse)->Unit(benchmark::kMicrosecond);

// The shadow's axis at one instant, what a map of the shadow's course asks
// for at every step.
void BM_ShadowAxisOneInstant(benchmark::State& state) {
  const std::vector<RealEclipse> all = std::get<std::vector<RealEclipse>>(
      load_canons(std::string(ULM_SOURCE_DIR) + "/data/eclipse-canon"));
  const auto eclipse = std::find_if(all.begin(), all.end(), [](const RealEclipse& e) {
    return e.family == Family::Solar && e.catalogue == "09561";
  });
  const SkySpan span = eclipse_span(*eclipse);
  double hours = -1;
  for (auto _ : state) {
    const ShadowAxis axis = shadow_axis(span, hours);
    benchmark::DoNotOptimize(axis.gamma);
    hours = hours > 1 ? -1 : hours + 0.01;
  }
}
BENCHMARK(BM_ShadowAxisOneInstant)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ulm::bench
