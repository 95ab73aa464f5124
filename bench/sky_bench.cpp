// The real sky over Ulm for every eclipse of the canons (about 24,000, years
// -1999 to 3000): local circumstances from ERFA and the clock's verdict on
// each, as `ulmclock-eclipses --sky --from -1999 --to 3000` computes them
// (target: under 5 s on one core); the answer for one moment, and the
// place's own view in it.
//
// The global circumstances of one solar eclipse (the shadow's greatest
// eclipse, its point, width and duration, P1 to P4): what the answer for a
// moment adds to the place's own. Target: under a millisecond. And the
// shadow's axis at one instant. Where a zone's legal time begins. The real
// sky's three hands at one instant.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <variant>

#include "eclipse_list/canon.h"
#include "eclipse_list/civil_time.h"
#include "sky/eclipse_map.h"
#include "sky/local_eclipse.h"
#include "sky/lunar_shadow.h"
#include "sky/place_view.h"
#include "sky/real_hands.h"
#include "sky/sky_answer.h"
#include "sky/sky_rows.h"
#include "sky/solar_shadow.h"
#include "sky/zone_clock_tzdata.h"
#include "sky/zone_time.h"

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

// The moments of the answers below: within the solar eclipse of 2024 at
// Dallas, and within the lunar eclipse of 2022 at Sydney.
constexpr Place kDallas{32.7767, -96.7970, 131};
constexpr Place kSydney{-33.8667, 151.2167, 0};
int64_t dallas_totality() {
  return seconds_of_date({2024, 4, 8}) + 18 * 3600 + 42 * 60;
}
int64_t sydney_totality() {
  return seconds_of_date({2022, 11, 8}) + 11 * 3600;
}

// The page's answer for a new moment: what the panel asks once per shown
// moment (at most four times a second during a search). Target: a few
// milliseconds natively, so that the page's, on a slow phone, stays well
// under the 250 ms between the panel's answers.
void BM_SkyAnswer(benchmark::State& state) {
  const TzdataZoneClock clock;
  const LegalTime legal("America/Chicago", clock);
  const bool solar = state.range(0) == 0;
  const SkyQuery query{solar ? dallas_totality() : sydney_totality(), solar ? kDallas : kSydney,
                       "America/Chicago"};
  for (auto _ : state) {
    const std::string json = sky_answer_json(query, canons(), legal);
    benchmark::DoNotOptimize(json.data());
  }
}
BENCHMARK(BM_SkyAnswer)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Where a zone's legal time begins, as a new zone's answer first finds it:
// from the zone's own file (Arg 0), and by the search through offsets
// alone that a database without a list of changes needs (Arg 1, the
// page's fallback for a zone the site does not list).
class OffsetsAlone : public ZoneClock {
 public:
  bool known(const std::string& zone) const override { return clock_.known(zone); }
  ZoneOffset offset(const std::string& zone, int64_t t) const override {
    return clock_.offset(zone, t);
  }

 private:
  TzdataZoneClock clock_;
};

void BM_LegalTimeSpan(benchmark::State& state) {
  const TzdataZoneClock file;
  const OffsetsAlone offsets;
  const ZoneClock& clock = state.range(0) == 0 ? static_cast<const ZoneClock&>(file) : offsets;
  for (auto _ : state) {
    const std::optional<LegalSpan> span = legal_time_span("Europe/Berlin", clock);
    benchmark::DoNotOptimize(span);
  }
}
BENCHMARK(BM_LegalTimeSpan)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The place's own view alone, the part of the answer above that draws the
// page's picture (the eclipse at the place found anew, then its discs).
void BM_PlaceView(benchmark::State& state) {
  const bool solar = state.range(0) == 0;
  const int64_t seconds = solar ? dallas_totality() : sydney_totality();
  const double moment = static_cast<double>(seconds) / 86400.0;
  const RealEclipse& eclipse = *std::min_element(
      canons().begin(), canons().end(), [&](const RealEclipse& a, const RealEclipse& b) {
        return std::abs(a.greatest - moment) < std::abs(b.greatest - moment);
      });
  const Observer observer = observer_at(solar ? kDallas : kSydney);
  for (auto _ : state) {
    const std::optional<PlaceView> view = place_view(eclipse, observer, seconds);
    benchmark::DoNotOptimize(view);
  }
}
BENCHMARK(BM_PlaceView)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_SolarGlobalOneEclipse(benchmark::State& state) {
  const std::vector<RealEclipse>& all = canons();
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
  const std::vector<RealEclipse>& all = canons();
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

// The map of an eclipse at a moment within it, as the page asks for one
// and `--geojson` prints: its features (for a solar eclipse the partial
// region, path, central line and the shadow then) and their GeoJSON. Each
// turn asks for the other of two eclipses, so that each map is a new
// eclipse's. Target: a few milliseconds natively, so that the page draws a
// new eclipse's map within 100 ms on a slowed phone.
void new_eclipse_maps(benchmark::State& state, const int64_t (&moments)[2]) {
  size_t bytes = 0;
  int turn = 0;
  for (auto _ : state) {
    const std::string json = eclipse_geojson(eclipse_map(moments[turn], canons()));
    turn = 1 - turn;
    bytes = json.size();
    benchmark::DoNotOptimize(json.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}

// 8 April 2024 at 18:17 UT and 12 August 2026 at 17:45 UT.
void BM_EclipseMapNewSolar(benchmark::State& state) {
  const int64_t moments[2] = {seconds_of_date({2024, 4, 8}) + 18 * 3600 + 17 * 60,
                              seconds_of_date({2026, 8, 12}) + 17 * 3600 + 45 * 60};
  new_eclipse_maps(state, moments);
}
BENCHMARK(BM_EclipseMapNewSolar)->Unit(benchmark::kMillisecond);

// 8 November 2022 at 11:00 UT and 14 March 2025 at 07:00 UT.
void BM_EclipseMapNewLunar(benchmark::State& state) {
  const int64_t moments[2] = {seconds_of_date({2022, 11, 8}) + 11 * 3600,
                              seconds_of_date({2025, 3, 14}) + 7 * 3600};
  new_eclipse_maps(state, moments);
}
BENCHMARK(BM_EclipseMapNewLunar)->Unit(benchmark::kMillisecond);

// The same eclipse a minute later each turn, as a paced run sweeps the
// shadow across the map: the whole eclipse's features kept, the shadow's
// computed anew. Target: well under a millisecond.
void BM_EclipseMapSweep(benchmark::State& state) {
  const int64_t start = seconds_of_date({2024, 4, 8}) + 17 * 3600;
  int minute = 0;
  for (auto _ : state) {
    const std::string json = eclipse_geojson(eclipse_map(start + minute * 60, canons()));
    minute = (minute + 1) % 120;
    benchmark::DoNotOptimize(json.data());
  }
}
BENCHMARK(BM_EclipseMapSweep)->Unit(benchmark::kMillisecond);

// The real sky's three hands at one instant, which the clock's searches ask
// at every step they show. Target: a few microseconds. The instants step
// by a prime number of minutes so that no series is asked twice alike.
void BM_RealHands(benchmark::State& state) {
  double julian_day = 2461041.5;  // 2026-01-01, 0 h UT
  for (auto _ : state) {
    benchmark::DoNotOptimize(real_hands(julian_day));
    julian_day += 37.0 / 1440.0;
  }
}
BENCHMARK(BM_RealHands)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ulm::bench
