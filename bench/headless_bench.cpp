// A long key script typed by the headless program: the run's time should
// grow with the script's lines (each a prompt), not with their square, as it
// did when the port copied the recorded script at every wait. The lines are
// "{BS}{BS}" and Enter, so that the recorded script grows by ten bytes a
// line; the snapshots are not written.
#include <benchmark/benchmark.h>

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "app/key_script.h"
#include "front/headless/headless.h"

namespace {

void BM_HeadlessScriptLines(benchmark::State& state) {
  const auto lines = static_cast<size_t>(state.range(0));
  std::string text;
  for (size_t i = 0; i < lines; ++i) text += "{BS}{BS}\n";
  const auto parsed = ulm::parse_script(text);
  const auto& script = std::get<std::vector<ulm::ScriptLine>>(parsed);
  for (auto _ : state) {
    const ulm::HeadlessResult result = ulm::run_headless(
        "05-09-2024", script, ulm::kDefaultMaxPolls, {}, {}, std::nullopt, lines + 1);
    benchmark::DoNotOptimize(result.snapshots);
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_HeadlessScriptLines)
    ->RangeMultiplier(4)
    ->Range(6'250, 100'000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

}  // namespace
