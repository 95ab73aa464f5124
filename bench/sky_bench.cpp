// The real sky over Ulm for every eclipse of the canons (about 24,000, years
// -1999 to 3000): local circumstances from ERFA and the clock's verdict on
// each, as `ulmclock-eclipses --sky --from -1999 --to 3000` computes them.
//
// Target: under 5 s on one core.
#include <benchmark/benchmark.h>

#include <string>
#include <variant>

#include "eclipse_list/canon.h"
#include "sky/sky_rows.h"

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

}  // namespace
}  // namespace ulm::bench
