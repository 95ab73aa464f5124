// The eclipse search's speed on the in-memory screen.
//
// One search step (show_moment in its search variant and the key poll, the
// moment advancing half an hour at a time) near 2015 and at far dates, where
// the hand angles are reduced from much larger values; clearing the whole
// surface once, the floor a step is measured against; and a search through
// the whole of 2024, answering Enter at every found prompt.
//
// Targets: a step at most 25 us near 2015, far dates within 1.2 times that,
// a step at most 2 whole-surface clears, the year in under 0.5 s. With the
// real sky's hands laid over each step's picture (a copy of it, the layer
// drawn over the copy), the picture costs at most one more whole-surface
// clear a step; the real hands' angles are timed beside it.
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <memory>

#include "app/dialogue.h"
#include "astro/search_step.h"
#include "draw/real_sky_layer.h"
#include "draw/search_steps.h"
#include "front/headless/memory_backend.h"
#include "search_driver.h"
#include "sky/real_hands.h"

namespace ulm::bench {
namespace {

struct Start {
  const char* name;
  float year;
};
constexpr std::array<Start, 4> kStarts = {
    {{"near_2015", 2015}, {"year_1000", 1000}, {"year_12015", 12015}, {"year_minus_7985", -7985}}};

// A screen searching forwards from 1 January of a year.
struct Searcher {
  explicit Searcher(float year) : s(std::make_unique<Screen>()) {
    open_screen(*s, backend);
    run.search_step = 0.5f;
    run.moment = moment_of(1, 1, year);
  }

  // What run_search does for a step that finds no eclipse; a found eclipse
  // is drawn with its label but not asked about.
  void step() {
    run.moment = next_search_moment(run.moment, run.search_step);
    benchmark::DoNotOptimize(show_search_step(*s, run, steps));
    benchmark::DoNotOptimize(poll_key(*s));
  }

  MemoryTerminal backend;
  std::unique_ptr<Screen> s;
  RunState run;
  SearchSteps steps;
};

void BM_SearchStep(benchmark::State& state) {
  const Start& start = kStarts[static_cast<size_t>(state.range(0))];
  state.SetLabel(start.name);
  Searcher searcher(start.year);
  for (auto _ : state) searcher.step();
}
BENCHMARK(BM_SearchStep)->DenseRange(0, kStarts.size() - 1)->Unit(benchmark::kMicrosecond);

// Makes every pixel of the surface one that clearing has to reset.
void cover_surface(Screen& s) {
  s.pixels.fill(15);
}

void BM_ClearWholeSurface(benchmark::State& state) {
  MemoryTerminal backend;
  auto s = std::make_unique<Screen>();
  open_screen(*s, backend);
  for (auto _ : state) {
    cover_surface(*s);
    const auto begin = std::chrono::steady_clock::now();
    clear_screen(*s);
    benchmark::DoNotOptimize(s->pixels.data());
    state.SetIterationTime(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count());
  }
}
BENCHMARK(BM_ClearWholeSurface)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Times steps at every start and whole-surface clears alternately in one run,
// so that the ratios do not depend on what else the machine did in between:
// microseconds per step near 2015, far dates against near 2015, and a step
// in whole-surface clears.
void BM_SearchStepSummary(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  constexpr int kBatch = 200;
  std::array<std::unique_ptr<Searcher>, kStarts.size()> searchers;
  for (size_t i = 0; i < kStarts.size(); ++i) {
    searchers[i] = std::make_unique<Searcher>(kStarts[i].year);
  }
  MemoryTerminal backend;
  auto cleared = std::make_unique<Screen>();
  open_screen(*cleared, backend);

  std::array<Clock::duration, kStarts.size()> step_time{};
  Clock::duration clear_time{};
  for (auto _ : state) {
    for (size_t i = 0; i < kStarts.size(); ++i) {
      const auto begin = Clock::now();
      for (int n = 0; n < kBatch; ++n) searchers[i]->step();
      step_time[i] += Clock::now() - begin;
    }
    for (int n = 0; n < kBatch; ++n) {
      cover_surface(*cleared);
      const auto begin = Clock::now();
      clear_screen(*cleared);
      benchmark::DoNotOptimize(cleared->pixels.data());
      clear_time += Clock::now() - begin;
    }
  }
  const double batches = static_cast<double>(state.iterations()) * kBatch;
  auto us = [&](Clock::duration d) {
    return std::chrono::duration<double, std::micro>(d).count() / batches;
  };
  const double near = us(step_time[0]);
  state.counters["step_us"] = near;
  state.counters["clear_us"] = us(clear_time);
  state.counters["clears_per_step"] = near / us(clear_time);
  for (size_t i = 1; i < kStarts.size(); ++i) {
    state.counters[std::string(kStarts[i].name) + "_ratio"] = us(step_time[i]) / near;
  }
}
BENCHMARK(BM_SearchStepSummary)->Unit(benchmark::kMillisecond);

// A search near 2015 with the real sky's layer and without, alternately in
// one run: the step alone; the step with its layered picture (the copy and
// the layer drawn over it, at angles worked out beforehand); the real hands'
// angles for the step's moment; a whole-surface clear and a whole-surface
// copy. The layer's cost is told in clears and in copies.
void BM_SearchStepRealSky(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  constexpr int kBatch = 200;
  Searcher plain(2015);
  Searcher layered_search(2015);
  auto layered = std::make_unique<Screen>();
  MemoryTerminal backend;
  auto cleared = std::make_unique<Screen>();
  open_screen(*cleared, backend);
  const HandAngles hands = real_hands(2457102.0);

  auto copied = std::make_unique<Screen>();
  Clock::duration plain_time{}, layered_time{}, hands_time{}, clear_time{}, copy_time{};
  for (auto _ : state) {
    auto begin = Clock::now();
    for (int n = 0; n < kBatch; ++n) plain.step();
    plain_time += Clock::now() - begin;

    begin = Clock::now();
    for (int n = 0; n < kBatch; ++n) {
      layered_search.step();
      draw_real_sky_picture(*layered_search.s, hands, *layered);
      benchmark::DoNotOptimize(layered->pixels.data());
    }
    layered_time += Clock::now() - begin;

    begin = Clock::now();
    for (int n = 0; n < kBatch; ++n) {
      benchmark::DoNotOptimize(real_hands(2457102.0 + n / 48.0));
    }
    hands_time += Clock::now() - begin;

    for (int n = 0; n < kBatch; ++n) {
      cover_surface(*cleared);
      begin = Clock::now();
      clear_screen(*cleared);
      benchmark::DoNotOptimize(cleared->pixels.data());
      clear_time += Clock::now() - begin;
    }
    begin = Clock::now();
    for (int n = 0; n < kBatch; ++n) {
      copied->pixels = plain.s->pixels;
      benchmark::DoNotOptimize(copied->pixels.data());
    }
    copy_time += Clock::now() - begin;
  }
  const double batches = static_cast<double>(state.iterations()) * kBatch;
  auto us = [&](Clock::duration d) {
    return std::chrono::duration<double, std::micro>(d).count() / batches;
  };
  const double layer = us(layered_time) - us(plain_time);
  state.counters["step_us"] = us(plain_time);
  state.counters["layered_step_us"] = us(layered_time);
  state.counters["layer_clears"] = layer / us(clear_time);
  state.counters["layer_copies"] = layer / us(copy_time);
  state.counters["real_hands_us"] = us(hands_time);
  state.counters["clear_us"] = us(clear_time);
  state.counters["copy_us"] = us(copy_time);
}
BENCHMARK(BM_SearchStepRealSky)->Unit(benchmark::kMillisecond);

// The real run_search through 2024: one iteration is the whole year.
void BM_SearchYear2024(benchmark::State& state) {
  MemoryTerminal backend;
  auto s = std::make_unique<Screen>();
  uint64_t steps = 0;
  for (auto _ : state) steps = search_2024(*s, backend);
  state.counters["steps"] = static_cast<double>(steps);
  state.counters["steps_per_s"] =
      benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_SearchYear2024)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
}  // namespace ulm::bench
