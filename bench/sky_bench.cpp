// The real sky over Ulm for every eclipse of the canons (about 24,000, years
// -1999 to 3000): local circumstances from ERFA and the clock's verdict on
// each, as `ulmclock-eclipses --sky --from -1999 --to 3000` computes them.
//
// Target: under 5 s on one core.
#include <benchmark/benchmark.h>

#include <string>
#include <variant>

#include "eclipse_list/canon.h"
#include "eclipse_list/civil_time.h"
#include "sky/eclipse_map.h"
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

// The map of one eclipse at a moment within it, as the page asks for a
// new eclipse and `--geojson` prints: its features (for a solar eclipse
// the partial region, path, central line and the shadow then) and their
// GeoJSON. Target: a few milliseconds natively, so that the page draws a
// new eclipse's map within 100 ms on a slowed phone.
void eclipse_map_at(benchmark::State& state, const CivilDate& date, int minute_of_day) {
  const std::vector<RealEclipse> all = std::get<std::vector<RealEclipse>>(
      load_canons(std::string(ULM_SOURCE_DIR) + "/data/eclipse-canon"));
  const int64_t seconds = seconds_of_date(date) + minute_of_day * 60;
  size_t bytes = 0;
  for (auto _ : state) {
    const std::string json = eclipse_geojson(eclipse_map(seconds, all));
    bytes = json.size();
    benchmark::DoNotOptimize(json.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}

void BM_EclipseMapSolar20240408(benchmark::State& state) {
  eclipse_map_at(state, {2024, 4, 8}, 18 * 60 + 17);
}
BENCHMARK(BM_EclipseMapSolar20240408)->Unit(benchmark::kMillisecond);

void BM_EclipseMapLunar20221108(benchmark::State& state) {
  eclipse_map_at(state, {2022, 11, 8}, 11 * 60);
}
BENCHMARK(BM_EclipseMapLunar20221108)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ulm::bench
