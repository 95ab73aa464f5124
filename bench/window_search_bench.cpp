// The search through 2024 with the SDL window presenting, against the same
// search on the in-memory screen in the same run. Needs a display (scripts/
// bench starts Xvfb for it).
//
// Targets: the window reaches at least 80 % of the in-memory steps per
// second, and still shows new pictures at the display's rate. Paced at 48
// steps a second (a day a second, --pace 48 or Page Up from 12), the
// window's search keeps that pace on the real clock within 5 %.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "front/headless/memory_backend.h"
#include "front/sdl/window_sdl.h"
#include "search_driver.h"

namespace ulm::bench {
namespace {

using Clock = std::chrono::steady_clock;

// The window, or nothing (the benchmark skipped, saying why) without a
// display.
std::unique_ptr<SdlBackend> open_window(benchmark::State& state) {
  try {
    return std::make_unique<SdlBackend>();
  } catch (const WindowUnavailable& e) {
    state.SkipWithError(e.what());
    return nullptr;
  }
}

void BM_WindowSearchYear2024(benchmark::State& state) {
  const std::unique_ptr<SdlBackend> window = open_window(state);
  if (!window) return;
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

// Five days of January 2024 (no eclipse in them) at 48 steps a second: the
// steps after the first, over the time from the first to the last.
void BM_WindowPace48(benchmark::State& state) {
  const std::unique_ptr<SdlBackend> window = open_window(state);
  if (!window) return;
  Port port(*window);
  port.set_pace(48);
  auto s = std::make_unique<Screen>();
  double steps = 0;
  Clock::duration time{};
  for (auto _ : state) {
    const auto begin = Clock::now();
    const uint64_t ran = search_span(*s, port, moment_of(1, 1, 2024), moment_of(6, 1, 2024));
    time += Clock::now() - begin;
    steps += static_cast<double>(ran - 1);
  }
  state.counters["steps_per_s"] = steps / std::chrono::duration<double>(time).count();
}
BENCHMARK(BM_WindowPace48)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace ulm::bench
