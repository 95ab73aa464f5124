// The flood fill of the graphics layer: from the last point through edge
// neighbours (left, right, up, down), every reached pixel that is not of the
// border colour becomes the fill colour; border pixels stop it.
//
// A scan-line fill with an explicit stack. Each row span is painted with a
// marker value that no palette index has, so that pixels already painted are
// told apart from pixels that merely had the fill colour before; the spans
// are switched to the fill colour at the end. The stack and the span list
// are kept between calls: the search mode fills three discs per step.
#include <cmath>
#include <cstdint>
#include <vector>

#include "screen/screen.h"

namespace ulm {

namespace {

constexpr uint8_t kMarked = 0xFF;

struct Span {
  int y;
  int x0;
  int x1;
};

struct Seed {
  int x;
  int y;
};

}  // namespace

void flood_fill(Screen& s, int fill, int border) {
  const int sx = round_half_even(s.last.x);
  const int sy = round_half_even(s.last.y);
  if (sx < 0 || sx >= kWidth || sy < 0 || sy >= kHeight) return;

  // A pixel is open when it is neither a border nor already painted.
  auto open = [&](int x, int y) {
    const uint8_t p = s.pixel(x, y);
    return p != kMarked && p != border;
  };
  if (!open(sx, sy)) return;

  static thread_local std::vector<Seed> stack;
  static thread_local std::vector<Span> spans;
  stack.clear();
  spans.clear();
  stack.push_back({sx, sy});

  while (!stack.empty()) {
    const Seed seed = stack.back();
    stack.pop_back();
    if (!open(seed.x, seed.y)) continue;
    int x0 = seed.x;
    int x1 = seed.x;
    while (x0 > 0 && open(x0 - 1, seed.y)) --x0;
    while (x1 < kWidth - 1 && open(x1 + 1, seed.y)) ++x1;
    for (int x = x0; x <= x1; ++x) s.pixel(x, seed.y) = kMarked;
    spans.push_back({seed.y, x0, x1});
    // One seed for every run of open pixels just above and below the span.
    for (int y : {seed.y - 1, seed.y + 1}) {
      if (y < 0 || y >= kHeight) continue;
      bool in_run = false;
      for (int x = x0; x <= x1; ++x) {
        const bool o = open(x, y);
        if (o && !in_run) stack.push_back({x, y});
        in_run = o;
      }
    }
  }

  const uint8_t c = static_cast<uint8_t>(fill & 15);
  for (const Span& span : spans) {
    for (int x = span.x0; x <= span.x1; ++x) s.pixel(x, span.y) = c;
  }
}

}  // namespace ulm
