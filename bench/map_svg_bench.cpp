// The SVG map that `ulmclock-eclipses --at ... --map FILE.svg` writes: the
// world's land read from its text, and the picture of an eclipse's map
// (its regions and lines cut for the plane, the land, the words) once the
// map's features are computed.
//
// Target: well under the features' own few milliseconds, so that --map
// costs about what --geojson does.
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>
#include <variant>

#include "eclipse_list/canon.h"
#include "eclipse_list/civil_time.h"
#include "sky/eclipse_map.h"
#include "sky/map_svg.h"

namespace ulm::bench {
namespace {

std::string land_text() {
  std::ifstream in(std::string(ULM_SOURCE_DIR) + "/data/eclipse-canon/" + kLandFile);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void BM_ParseLand(benchmark::State& state) {
  const std::string text = land_text();
  for (auto _ : state) {
    const std::optional<Land> land = parse_land(text);
    benchmark::DoNotOptimize(land->rings.data());
  }
  state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_ParseLand)->Unit(benchmark::kMicrosecond);

void BM_EclipseSvgSolar20240408(benchmark::State& state) {
  const std::vector<RealEclipse> all = std::get<std::vector<RealEclipse>>(
      load_canons(std::string(ULM_SOURCE_DIR) + "/data/eclipse-canon"));
  const EclipseMap map = eclipse_map(seconds_of_date({2024, 4, 8}) + (18 * 60 + 17) * 60, all);
  const Land land = *parse_land(land_text());
  size_t bytes = 0;
  for (auto _ : state) {
    const std::string svg = eclipse_svg(map, land, {32.78, -96.80, 0});
    bytes = svg.size();
    benchmark::DoNotOptimize(svg.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_EclipseSvgSolar20240408)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ulm::bench
