// The search through 2024 with the SDL window presenting, against the same
// search on the in-memory screen in the same run. Needs a display (scripts/
// bench starts Xvfb for it).
//
// Targets: the window reaches at least 80 % of the in-memory steps per
// second, and still shows new pictures at the display's rate.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "front/headless/memory_backend.h"
#include "front/sdl/window_sdl.h"
#include "search_driver.h"

namespace ulm::bench {
namespace {

void BM_WindowSearchYear2024(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  std::unique_ptr<SdlBackend> window;
  try {
    window = std::make_unique<SdlBackend>();
  } catch (const WindowUnavailable& e) {
    state.SkipWithError(e.what());
    return;
  }
  Port window_port(*window);
  MemoryTerminal memory;
  auto s = std::make_unique<Screen>();

  Clock::duration memory_time{};
  Clock::duration window_time{};
  uint64_t memory_steps = 0;
  uint64_t window_steps = 0;
  uint64_t frames = 0;  // presented while the window's search ran
  for (auto _ : state) {
    auto begin = Clock::now();
    memory_steps += search_2024(*s, memory);
    memory_time += Clock::now() - begin;

    const uint64_t frames_before = window->frames_presented();
    begin = Clock::now();
    window_steps += search_2024(*s, window_port);
    window_time += Clock::now() - begin;
    frames += window->frames_presented() - frames_before;
  }
  const auto seconds = [](Clock::duration d) { return std::chrono::duration<double>(d).count(); };
  const double memory_rate = static_cast<double>(memory_steps) / seconds(memory_time);
  const double window_rate = static_cast<double>(window_steps) / seconds(window_time);
  state.counters["memory_steps_per_s"] = memory_rate;
  state.counters["window_steps_per_s"] = window_rate;
  state.counters["window_share"] = window_rate / memory_rate;
  state.counters["window_s_per_year"] =
      seconds(window_time) / static_cast<double>(state.iterations());
  state.counters["frames_per_s"] = static_cast<double>(frames) / seconds(window_time);
}
BENCHMARK(BM_WindowSearchYear2024)->Unit(benchmark::kMillisecond)->MinTime(4.0);

}  // namespace
}  // namespace ulm::bench
