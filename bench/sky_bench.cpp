// The real sky over Ulm for every eclipse of the canons (about 24,000, years
// -1999 to 3000): local circumstances from ERFA and the clock's verdict on
// each, as `ulmclock-eclipses --sky --from -1999 --to 3000` computes them.
//
// Target: under 5 s on one core.
#include <benchmark/benchmark.h>

#include <string>
#include <variant>

#include "eclipse_list/canon.h"
#include "sky/lunar_shadow.h"
#include "sky/sky_answer.h"
#include "sky/sky_rows.h"
#include "sky/zone_clock_tzdata.h"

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

const std::vector<RealEclipse>& canons() {
  static const std::vector<RealEclipse> all = std::get<std::vector<RealEclipse>>(
      load_canons(std::string(ULM_SOURCE_DIR) + "/data/eclipse-canon"));
  return all;
}

// A lunar eclipse for the whole Earth (8 November 2022): its contacts, the
// sub-lunar points and the ring where the Moon is up. Target: under 1 ms.
void BM_LunarGlobal(benchmark::State& state) {
  const RealEclipse* eclipse = nullptr;
  for (const RealEclipse& e : canons()) {
    if (e.catalogue == "09701" && e.family == Family::Lunar) eclipse = &e;
  }
  for (auto _ : state) benchmark::DoNotOptimize(lunar_global(*eclipse).moon_up.rings.data());
}
BENCHMARK(BM_LunarGlobal)->Unit(benchmark::kMicrosecond);

// The answer the page asks for at each moment it shows, during totality at
// Dallas on 8 April 2024: the place's contacts, the global circumstances
// and the shadow's axis. Target: under 5 ms.
void BM_SkyAnswerInTotality(benchmark::State& state) {
  const TzdataZoneClock clock;
  const LegalTime legal("America/Chicago", clock);
  // 2024-04-08T18:42Z in seconds from the clock epoch (2015-03-20T09:45Z).
  const SkyQuery query{285'757'020, {32.78, -96.80, 130}, "America/Chicago"};
  for (auto _ : state) benchmark::DoNotOptimize(sky_answer_json(query, canons(), legal).size());
}
BENCHMARK(BM_SkyAnswerInTotality)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ulm::bench
