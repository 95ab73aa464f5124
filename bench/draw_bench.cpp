// The drawing primitives at the sizes a clock display uses: a sun hand line,
// and the three filled discs (tip discs of radius 6 and 4, the hub of 10)
// that every search step draws.
#include <benchmark/benchmark.h>

#include <cmath>

#include "screen/screen.h"

namespace {

// A hand line of 194 pixels, turning a little at every iteration so that
// every octant and slope is taken.
void BM_Line194(benchmark::State& state) {
  ulm::Screen s;
  double a = 0;
  for (auto _ : state) {
    const float x = static_cast<float>(320 + 194 * std::cos(a));
    const float y = static_cast<float>(240 - 194 * std::sin(a));
    ulm::draw_line(s, 320, 240, x, y, 15);
    a += 0.0137;
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_Line194);

// A ring and its fill, as a tip disc or the hub is drawn: the fill stops at
// its own ring colour, so every iteration fills the whole disc again.
void BM_Disc(benchmark::State& state) {
  ulm::Screen s;
  const float r = static_cast<float>(state.range(0));
  int colour = 1;
  for (auto _ : state) {
    colour = colour % 15 + 1;
    ulm::draw_circle(s, 320, 43, r, colour);
    ulm::flood_fill(s, colour, colour);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_Disc)->Arg(4)->Arg(6)->Arg(10);

}  // namespace
