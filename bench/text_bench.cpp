// The text part of one search step: a full clear, then about a hundred
// characters of header, hour labels and eclipse label.
#include <benchmark/benchmark.h>

#include <memory>

#include "front/headless/memory_backend.h"
#include "screen/screen.h"

namespace {

// The screen is made and opened before the loop, so the timing covers the clear and the printing
// alone. The texts add up to 105 characters: 21 of title, 10 of date, 6 of time, 24 of hour labels
// and 44 of eclipse label.
void BM_ClearAndPrintStep(benchmark::State& state) {
  ulm::MemoryTerminal backend;
  auto s = std::make_unique<ulm::Screen>();
  ulm::open_screen(*s, backend);
  for (auto _ : state) {
    ulm::clear_screen(*s);
    ulm::locate(*s, 2, 2);
    ulm::print_text(*s, "Astronomische Uhr Ulm", true);
    ulm::line_break(*s);
    ulm::locate(*s, 3, 2);
    ulm::print_formatted(*s, "##", 5);
    ulm::print_text(*s, ".");
    ulm::print_formatted(*s, "##", 3);
    ulm::print_text(*s, ".");
    ulm::print_formatted(*s, "####", 2024);
    ulm::line_break(*s);
    ulm::print_formatted(*s, " ##", 13);
    ulm::print_text(*s, ":");
    ulm::print_formatted(*s, "##", 45);
    ulm::line_break(*s);
    // Twelve separate locate calls, from (2, 10) to (24, 54), make the cursor jump between labels
    // as they would around a dial.
    for (int k = 0; k < 12; ++k) {
      ulm::locate(*s, 2 + 2 * k, 10 + 4 * k);
      ulm::print_text(*s, "24", true);
    }
    ulm::print_text(*s, "Totale Sonnenfinsternis", true);
    ulm::print_text(*s, "irgendwo auf der Erde", true);
    benchmark::DoNotOptimize(s->pixels.data());
  }
}
BENCHMARK(BM_ClearAndPrintStep);

void BM_PaintOneCharacter(benchmark::State& state) {
  ulm::MemoryTerminal backend;
  auto s = std::make_unique<ulm::Screen>();
  ulm::open_screen(*s, backend);
  for (auto _ : state) {
    // Going back to the same place keeps the work equal in all iterations; without it the text
    // would move on across the screen.
    ulm::locate(*s, 10, 10);
    ulm::print_text(*s, "A");
    benchmark::DoNotOptimize(s->pixels.data());
  }
}
BENCHMARK(BM_PaintOneCharacter);

}  // namespace
