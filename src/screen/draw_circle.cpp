// The circle of the graphics layer: a ring that a four-neighbour fill cannot
// cross.
//
// The ring is the edge of the digital disc x^2 + y^2 <= r(r + 1) (the
// pixels within r + 1/2 of the centre): every disc pixel that has one of its
// four edge neighbours outside the disc. A fill moving through edge
// neighbours from inside the disc to outside must step from a disc pixel to
// an outside pixel, and that disc pixel is on the ring, so the fill stops
// there; the ring itself stays one pixel thin, like a drawn circle. The disc reaches exactly r
// pixels along both axes and is the same in both directions, so the ring is
// round and 2r + 1 pixels wide and high.
#include <cmath>
#include <cstdint>
#include <cstring>

#include "screen/screen.h"

namespace ulm {

namespace {

// floor(sqrt(v)) for 0 <= v < 2^63.
int64_t isqrt(int64_t v) {
  int64_t r = static_cast<int64_t>(std::sqrt(static_cast<double>(v)));
  while (r > 0 && r * r > v) --r;
  while ((r + 1) * (r + 1) <= v) ++r;
  return r;
}

void fill_span(Screen& s, int64_t y, int64_t x0, int64_t x1, uint8_t c) {
  if (x0 < 0) x0 = 0;
  if (x1 > kWidth - 1) x1 = kWidth - 1;
  if (x0 > x1) return;
  std::memset(&s.pixel(static_cast<int>(x0), static_cast<int>(y)), c,
              static_cast<size_t>(x1 - x0 + 1));
}

}  // namespace

void draw_circle(Screen& s, float cx, float cy, float radius, int colour) {
  s.last = {cx, cy};
  if (std::isnan(cx) || std::isnan(cy) || std::isnan(radius)) return;
  const int64_t r = round_half_even(radius);
  if (r < 0) return;
  const int64_t x0 = round_half_away(cx);
  const int64_t y0 = round_half_away(cy);
  const uint8_t c = static_cast<uint8_t>(colour & 15);

  const int64_t r2 = r * (r + 1);  // < 2^62 for any int radius
  // Half width of the disc at row offset dy, -1 outside it.
  auto half_width = [&](int64_t dy) -> int64_t {
    dy = dy < 0 ? -dy : dy;
    return dy > r ? -1 : isqrt(r2 - dy * dy);
  };

  // Only the rows on the surface are visited, whatever the radius. Each row
  // needs the half widths of its neighbours too; they are carried along, so
  // every row's half width is worked out once.
  const int64_t top = y0 - r < 0 ? 0 : y0 - r;
  const int64_t bottom = y0 + r > kHeight - 1 ? kHeight - 1 : y0 + r;
  if (top > bottom) return;
  int64_t above = half_width(top - 1 - y0);
  int64_t here = half_width(top - y0);
  for (int64_t y = top; y <= bottom; ++y) {
    const int64_t dy = y - y0;
    const int64_t below = half_width(dy + 1);
    const int64_t outer = here;
    // A disc pixel is on the ring when its side neighbour or its neighbour
    // in the row outwards (the narrower of the rows around it) lies outside
    // the disc.
    int64_t inner = (dy < 0 ? above : below) + 1;
    if (inner > outer) inner = outer;
    fill_span(s, y, x0 - outer, x0 - inner, c);
    fill_span(s, y, x0 + inner, x0 + outer, c);
    above = here;
    here = below;
  }
}

}  // namespace ulm
