// The line, circle and flood fill of the screen, and the rounding helpers.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <random>
#include <utility>
#include <vector>

#include "portable/portable.h"
#include "screen/float_steps.h"
#include "screen/screen.h"

namespace ulm {
namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

using Pixels = std::vector<std::pair<int, int>>;

std::unique_ptr<Screen> blank() {
  return std::make_unique<Screen>();
}

int count(const Screen& s, uint8_t colour) {
  return static_cast<int>(std::count(s.pixels.begin(), s.pixels.end(), colour));
}

// Every pixel of `colour`, in row-major order.
Pixels lit(const Screen& s, uint8_t colour) {
  Pixels out;
  for (size_t i = 0; i < s.pixels.size(); ++i) {
    if (s.pixels[i] == colour)
      out.emplace_back(static_cast<int>(i % kWidth), static_cast<int>(i / kWidth));
  }
  return out;
}

Pixels sorted(Pixels p) {
  std::sort(p.begin(), p.end(), [](auto a, auto b) {
    return a.second != b.second ? a.second < b.second : a.first < b.first;
  });
  return p;
}

// The line walked in full from its first end point, without any clipping:
// the on-surface pixels it draws, in drawing order.
Pixels reference_line(float x1, float y1, float x2, float y2, uint16_t pattern) {
  const int64_t ax = round_half_even(x1), ay = round_half_even(y1);
  const int64_t bx = round_half_even(x2), by = round_half_even(y2);
  const int64_t dx = bx - ax, dy = by - ay;
  const bool vertical = std::llabs(dy) >= std::llabs(dx);
  const int64_t steps = vertical ? std::llabs(dy) : std::llabs(dx);
  const float inc =
      steps == 0 ? 0.0f : static_cast<float>(vertical ? dx : dy) / static_cast<float>(steps);
  float minor = static_cast<float>(vertical ? ax : ay);
  Pixels out;
  for (int64_t k = 0; k <= steps; ++k) {
    if (k > 0) minor = minor + inc;
    const int64_t major = (vertical ? ay : ax) + k * ((vertical ? dy : dx) >= 0 ? 1 : -1);
    const int64_t m = round_half_away(minor);
    const int64_t x = vertical ? m : major, y = vertical ? major : m;
    if (((pattern >> (15 - k % 16)) & 1) && x >= 0 && x < kWidth && y >= 0 && y < kHeight) {
      out.emplace_back(static_cast<int>(x), static_cast<int>(y));
    }
  }
  return out;
}

// A screen with guard bytes on both sides, to catch writes off the surface.
struct Guarded {
  std::array<uint8_t, 4096> front{};
  Screen s;
  std::array<uint8_t, 4096> back{};

  Guarded() {
    front.fill(0xA5);
    back.fill(0x5A);
    s.cells.fill(' ');
  }
  void expect_intact() const {
    EXPECT_TRUE(std::all_of(front.begin(), front.end(), [](uint8_t b) { return b == 0xA5; }));
    EXPECT_TRUE(std::all_of(back.begin(), back.end(), [](uint8_t b) { return b == 0x5A; }));
    EXPECT_TRUE(std::all_of(s.cells.begin(), s.cells.end(), [](uint8_t b) { return b == ' '; }));
    EXPECT_TRUE(std::all_of(s.pixels.begin(), s.pixels.end(), [](uint8_t b) { return b < 16; }));
  }
};

// ---- Rounding ---------------------------------------------------------------

TEST(Rounding, HalvesAndSaturation) {
  struct Case {
    double v;
    int even;
    int away;
  };
  const Case cases[] = {
      {0.5, 0, 1},
      {1.5, 2, 2},
      {2.5, 2, 3},
      {-0.5, 0, -1},
      {-1.5, -2, -2},
      {-2.5, -2, -3},
      {0.49999999999999994, 0, 0},
      {2.4999999, 2, 2},
      {-7.6, -8, -8},
      {2147483646.5, 2147483646, 2147483647},
      {2147483647.4, INT_MAX, INT_MAX},
      {2147483647.5, INT_MAX, INT_MAX},
      {-2147483648.4, INT_MIN, INT_MIN},
      {1e300, INT_MAX, INT_MAX},
      {-1e300, INT_MIN, INT_MIN},
      {std::numeric_limits<double>::infinity(), INT_MAX, INT_MAX},
      {-std::numeric_limits<double>::infinity(), INT_MIN, INT_MIN},
      {std::numeric_limits<double>::quiet_NaN(), INT_MIN, INT_MIN},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(round_half_even(c.v), c.even) << c.v;
    EXPECT_EQ(round_half_away(c.v), c.away) << c.v;
  }
}

// ---- Skipping ahead in a float sum --------------------------------------------

float brute_sum(float x, float step, uint64_t n) {
  for (uint64_t i = 0; i < n; ++i) x = x + step;
  return x;
}

// Equal to the bit: +0 and -0 differ; any two NaNs are the same.
bool same_float(float a, float b) {
  return (std::isnan(a) && std::isnan(b)) || bit_cast<uint32_t>(a) == bit_cast<uint32_t>(b);
}

TEST(RepeatedAdd, MatchesOneAdditionAtATime) {
  struct Case {
    float start;
    float step;
    uint64_t n;
  };
  const Case cases[] = {
      {0, 0.5f, 1000},                // exact steps
      {3, 1.0f / 3, 5000},            // the steps of a line
      {240, -97.0f / 194, 194},       // a hand line's minor axis
      {1 << 23, 0.5f, 9},             // every addition a tie, ending in even
      {(1 << 23) + 1, 0.5f, 9},       // ... starting odd
      {(1 << 24) - 3, 1.5f, 9},       // ties across a binade edge
      {1 << 24, -0.75f, 50},          // down across a binade edge
      {5, -1, 20},                    // through zero
      {-3, 0.7f, 100},                // through zero from below
      {16777216.0f, 0.4f, 100},       // below half a unit: stuck
      {1e9f, 0.3f, 1000000},          // stuck far out
      {1, -0.4f * FLT_EPSILON, 500},  // moves only once below the edge
      {0, 1e-40f, 100000},            // subnormal steps
      {1e-38f, -3e-39f, 100},         // subnormal through zero
      {FLT_MAX, 1.5e31f, 3},          // overflow
      {-0.0f, 0.0f, 5},
      {kInf, -1, 3},
      {kInf, -kInf, 3},
      {1, kNaN, 2},
  };
  for (const Case& c : cases) {
    for (uint64_t n : {uint64_t{0}, uint64_t{1}, c.n / 2, c.n}) {
      EXPECT_TRUE(same_float(repeated_add(c.start, c.step, n), brute_sum(c.start, c.step, n)))
          << c.start << " + " << c.step << " x " << n;
    }
  }
}

// Sums that stop moving are recognised, however many additions are asked for.
TEST(RepeatedAdd, StuckSumsReturnAtOnce) {
  const uint64_t many = uint64_t{1} << 62;
  EXPECT_EQ(repeated_add(0, 1, many), 16777216.0f);
  EXPECT_EQ(repeated_add(0, 0.5f, many), 8388608.0f);
  EXPECT_EQ(repeated_add(-2147483648.0f, 1, many), -2147483648.0f);
  EXPECT_EQ(repeated_add(-1e9f, -0.25f, many), -1e9f);
}

TEST(RepeatedAdd, RandomSumsMatch) {
  std::mt19937 rng(12345);
  std::uniform_int_distribution<int> exp(-40, 40);
  std::uniform_real_distribution<float> mant(-1, 1);
  std::uniform_int_distribution<uint64_t> len(0, 20000);
  for (int i = 0; i < 1500; ++i) {
    const float start = std::ldexp(mant(rng), exp(rng));
    // Steps near the size of the start, far below it, and line-like ones.
    const float step = i % 3 == 0   ? std::ldexp(mant(rng), exp(rng))
                       : i % 3 == 1 ? start * std::ldexp(mant(rng), -exp(rng) / 2 - 10)
                                    : static_cast<float>(static_cast<int>(rng() % 201) - 100) /
                                          static_cast<float>(rng() % 1000 + 100);
    const uint64_t n = len(rng);
    ASSERT_TRUE(same_float(repeated_add(start, step, n), brute_sum(start, step, n)))
        << start << " + " << step << " x " << n;
  }
}

// ---- Line ---------------------------------------------------------------------

// Pixel order and the minor axis rounding, read through single-pixel
// patterns: pixel k lights only when bit 15 - k of the pattern is set.
TEST(Line, PixelsInOrderFromTheFirstEndPoint) {
  struct Case {
    float x1, y1, x2, y2;
    Pixels order;
  };
  const Case cases[] = {
      // y advances by 0.5: 10.5 rounds up to 11, 11.5 to 12.
      {10, 10, 14, 12, {{10, 10}, {11, 11}, {12, 11}, {13, 12}, {14, 12}}},
      {14, 12, 10, 10, {{14, 12}, {13, 12}, {12, 11}, {11, 11}, {10, 10}}},
      // Steep: one pixel per row, x advancing by 1/3.
      {10, 10, 12, 16, {{10, 10}, {10, 11}, {11, 12}, {11, 13}, {11, 14}, {12, 15}, {12, 16}}},
      // Equal extents: the exact diagonal.
      {5, 9, 9, 5, {{5, 9}, {6, 8}, {7, 7}, {8, 6}, {9, 5}}},
      // End points round halves to even: 0.5 -> 0, 3.5 -> 4, 2.5 -> 2.
      {0.5f, 2.5f, 3.5f, 2.5f, {{0, 2}, {1, 2}, {2, 2}, {3, 2}, {4, 2}}},
      {1.5f, 0.5f, 1.5f, 3.49f, {{2, 0}, {2, 1}, {2, 2}, {2, 3}}},
      // -0.5 on the minor axis rounds away from zero to -1, off the surface.
      {0, 0, 2, -1, {{0, 0}}},
      {0, 1, 2, 0, {{0, 1}, {1, 1}, {2, 0}}},
      // A single point.
      {7.2f, 8.8f, 6.9f, 9.1f, {{7, 9}}},
  };
  for (const Case& c : cases) {
    auto s = blank();
    draw_line(*s, c.x1, c.y1, c.x2, c.y2, 9);
    EXPECT_EQ(lit(*s, 9), sorted(c.order)) << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
    for (size_t k = 0; k < c.order.size() && k < 16; ++k) {
      auto one = blank();
      draw_line(*one, c.x1, c.y1, c.x2, c.y2, 9, static_cast<uint16_t>(0x8000 >> k));
      EXPECT_EQ(lit(*one, 9), Pixels{c.order[k]}) << "pixel " << k;
    }
  }
}

TEST(Line, PatternPhaseRepeatsEvery16Pixels) {
  auto s = blank();
  draw_line(*s, 100, 100, 140, 113, 4, 0x8000);
  EXPECT_EQ(lit(*s, 4), (Pixels{{100, 100}, {116, 105}, {132, 110}}));
  auto r = blank();
  draw_line(*r, 140, 113, 100, 100, 4, 0x8000);
  EXPECT_EQ(lit(*r, 4), (Pixels{{108, 103}, {124, 108}, {140, 113}}));
}

// The dragon hand's dash 0x0707: five pixels left out, three drawn, from the
// first end point on.
TEST(Line, DashedLineCounts) {
  const int dirs[][2] = {{1, 0},  {0, 1}, {-1, 0}, {0, -1}, {1, 1},
                         {-1, 1}, {3, 1}, {-1, 3}, {5, -2}, {-7, -4}};
  auto s = blank();
  for (int n = 1; n <= 200; ++n) {
    for (const auto& d : dirs) {
      // n pixels: the longer axis spans n - 1.
      const int len = std::max(std::abs(d[0]), std::abs(d[1]));
      const float ex = 320 + static_cast<float>(d[0] * (n - 1)) / static_cast<float>(len);
      const float ey = 240 + static_cast<float>(d[1] * (n - 1)) / static_cast<float>(len);
      s->pixels.fill(0);
      draw_line(*s, 320, 240, std::round(ex), std::round(ey), 10, 0x0707);
      const int expected = 3 * (n / 8) + std::max(0, n % 8 - 5);
      int drawn = 0;  // within the line's bounding box; nothing else is drawn
      for (int y = std::min(240, static_cast<int>(std::round(ey)));
           y <= std::max(240, static_cast<int>(std::round(ey))); ++y) {
        for (int x = std::min(320, static_cast<int>(std::round(ex)));
             x <= std::max(320, static_cast<int>(std::round(ex))); ++x) {
          drawn += s->pixel(x, y) == 10;
        }
      }
      ASSERT_EQ(drawn, expected) << "n " << n << " dir " << d[0] << "," << d[1];
      ASSERT_EQ(s->pixel(320, 240), 0) << "the first end point is in the gap";
    }
  }
}

TEST(Line, LastPointIsTheUnroundedSecondEndPoint) {
  auto s = blank();
  draw_line(*s, 1, 2, 3.7f, -5.2f, 15);
  EXPECT_EQ(s->last.x, 3.7f);
  EXPECT_EQ(s->last.y, -5.2f);
  draw_line(*s, kNaN, 0, 10.25f, 20.5f, 15);
  EXPECT_EQ(s->last.x, 10.25f);
  EXPECT_EQ(s->last.y, 20.5f);
}

// Clipping walks only the steps on the surface; the pixels and the pattern
// phase must be those of the whole walk.
TEST(Line, ClippedLinesMatchTheFullWalk) {
  std::vector<std::array<float, 4>> lines = {
      {-50, -50, 700, 500},       {-1000, 240.5f, 2000, 100},     {320, -3000, 100, 3000},
      {-2e6f, -1e6f, 2e6f, 1e6f}, {639.5f, 479.5f, -0.5f, -0.5f}, {700, 10, 900, 400},
  };
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> coord(-3000, 3000);
  for (int i = 0; i < 120; ++i) lines.push_back({coord(rng), coord(rng), coord(rng), coord(rng)});
  for (const auto& l : lines) {
    for (uint16_t pattern : {uint16_t{0xFFFF}, uint16_t{0x0707}, uint16_t{0x8001}}) {
      auto s = blank();
      draw_line(*s, l[0], l[1], l[2], l[3], 12, pattern);
      ASSERT_EQ(lit(*s, 12), sorted(reference_line(l[0], l[1], l[2], l[3], pattern)))
          << l[0] << "," << l[1] << " " << l[2] << "," << l[3] << " pattern " << pattern;
    }
  }
}

// The walk goes by stretches of the running sum done in integer arithmetic;
// every pixel has to be the one the float additions give. Lines of every
// slope and length on and around the surface with fractional end points,
// short ones, ones whose minor coordinate runs through zero or along an
// edge, and the hand lines from the centre at every half degree.
TEST(Line, StretchWalkMatchesTheFullWalk) {
  std::mt19937 rng(11);
  std::uniform_real_distribution<float> x(-40, 680);
  std::uniform_real_distribution<float> y(-40, 520);
  std::uniform_real_distribution<float> near(-9, 9);
  std::vector<std::array<float, 4>> lines = {
      {-5, -3, 300, 2},      {300, 2, -5, -3},           {0, 0, 639, 1},
      {2.5f, -10, -3, 470},  {-0.6f, 0, -0.4f, 479},     {639.5f, 479, 0, 478.5f},
      {1, 240, 638, 239.5f}, {0.5f, 0.5f, 0.5f, 479.5f},
  };
  for (int i = 0; i < 1500; ++i) lines.push_back({x(rng), y(rng), x(rng), y(rng)});
  for (int i = 0; i < 500; ++i) {
    const float x1 = x(rng), y1 = y(rng);
    lines.push_back({x1, y1, x1 + near(rng), y1 + near(rng)});
  }
  for (int k = 0; k < 720; ++k) {
    const double a = k * 3.1415926535 / 360;
    const double radius = k % 2 ? 170 : 194;
    lines.push_back({320, 240, static_cast<float>(320 + radius * std::cos(a)),
                     static_cast<float>(240 - radius * std::sin(a))});
  }
  auto s = blank();
  const auto empty = blank();
  for (const auto& l : lines) {
    for (uint16_t pattern : {uint16_t{0xFFFF}, uint16_t{0x0707}, static_cast<uint16_t>(rng())}) {
      draw_line(*s, l[0], l[1], l[2], l[3], 12, pattern);
      // Every pixel of the full walk is there; taken away, nothing is left.
      const Pixels want = reference_line(l[0], l[1], l[2], l[3], pattern);
      size_t matched = 0;
      for (const auto& [px, py] : want) {
        matched += s->pixel(px, py) == 12;
        s->pixel(px, py) = 0;
      }
      ASSERT_EQ(matched, want.size())
          << l[0] << "," << l[1] << " " << l[2] << "," << l[3] << " pattern " << pattern;
      ASSERT_TRUE(s->pixels == empty->pixels)
          << l[0] << "," << l[1] << " " << l[2] << "," << l[3] << " pattern " << pattern;
    }
  }
}

TEST(Line, HostileCoordinatesStayOnTheSurface) {
  const float lines[][4] = {
      {kNaN, 0, 10, 10},          {0, 0, kNaN, kNaN},         {kInf, 0, 0, 0},
      {-kInf, -kInf, kInf, kInf}, {0, 240, kInf, 240},        {1e30f, 1e30f, -1e30f, -1e30f},
      {-1e9f, 0, 1e9f, 100},      {3e9f, -3e9f, -3e9f, 3e9f}, {FLT_MAX, 0, -FLT_MAX, 479},
      {-1e9f, 479, 1e9f, 0},
  };
  for (const auto& l : lines) {
    auto g = std::make_unique<Guarded>();
    draw_line(g->s, l[0], l[1], l[2], l[3], 15);
    draw_line(g->s, l[0], l[1], l[2], l[3], 15, 0x0707);
    g->expect_intact();
  }
  auto s = blank();
  draw_line(*s, kNaN, 5, 600, 5, 15);
  EXPECT_EQ(count(*s, 15), 0);
  draw_line(*s, -1e9f, 240, 1e9f, 240, 15);
  EXPECT_EQ(count(*s, 15), kWidth);
}

TEST(Line, ColourIsAPaletteIndex) {
  auto s = blank();
  draw_line(*s, 0, 0, 10, 0, 17);
  draw_line(*s, 0, 1, 10, 1, -1);
  EXPECT_EQ(s->pixel(5, 0), 1);
  EXPECT_EQ(s->pixel(5, 1), 15);
}

// ---- Circle and fill ------------------------------------------------------------

bool in_disc(int dx, int dy, int r) {
  return dx * dx + dy * dy <= r * (r + 1);
}

TEST(Circle, HubSpansTenPixelsEachWay) {
  auto s = blank();
  draw_circle(*s, 320, 240, 10, 3);
  const Pixels p = lit(*s, 3);
  int x0 = 640, x1 = -1, y0 = 480, y1 = -1;
  for (auto [x, y] : p) {
    x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
  }
  EXPECT_EQ(x0, 310);
  EXPECT_EQ(x1, 330);
  EXPECT_EQ(y0, 230);
  EXPECT_EQ(y1, 250);
  for (auto [x, y] : {std::pair{310, 240}, {330, 240}, {320, 230}, {320, 250}}) {
    EXPECT_EQ(s->pixel(x, y), 3) << x << "," << y;
  }
  EXPECT_EQ(s->pixel(320, 240), 0);
  EXPECT_EQ(s->last.x, 320);
  EXPECT_EQ(s->last.y, 240);
}

// The ring's pixels lie within a pixel of radius r, and the ring filled
// from its centre gives exactly the disc within r + 1/2: nothing leaks out,
// nothing inside is missed, as wide as high.
TEST(Circle, FillCannotLeakAtAnyRadius) {
  auto s = blank();
  for (int r = 1; r <= 240; ++r) {
    s->pixels.fill(0);
    draw_circle(*s, 320, 240, static_cast<float>(r), 3);
    for (auto [x, y] : lit(*s, 3)) {
      const int d2 = (x - 320) * (x - 320) + (y - 240) * (y - 240);
      ASSERT_TRUE(d2 > (r - 1) * (r - 1) && d2 <= r * (r + 1))
          << "r " << r << " at " << x << "," << y;
    }
    flood_fill(*s, 3, 3);
    int expected = 0;
    for (int y = std::max(0, 240 - r); y <= std::min(kHeight - 1, 240 + r); ++y) {
      for (int x = 320 - r; x <= 320 + r; ++x) {
        const bool inside = in_disc(x - 320, y - 240, r);
        expected += inside;
        ASSERT_EQ(s->pixel(x, y), inside ? 3 : 0) << "r " << r << " at " << x << "," << y;
      }
    }
    ASSERT_EQ(count(*s, 3), expected) << "r " << r;
  }
}

// The ring pixel for pixel as it is defined: every disc pixel with an edge
// neighbour outside the disc, at every radius up to 100 and at larger ones,
// around centres on the surface, near its corners and off it.
TEST(Circle, RingIsExactlyTheDiscEdge) {
  struct Centre {
    float x, y;
    int64_t cx, cy;  // as rounded: halves away from zero
  };
  const Centre centres[] = {
      {320, 240, 320, 240}, {3.5f, 470.5f, 4, 471}, {-30, 100, -30, 100}, {600, -20, 600, -20}};
  std::vector<int> radii;
  for (int r = 0; r <= 100; ++r) radii.push_back(r);
  for (int r : {127, 197, 210, 239, 240, 333, 1000}) radii.push_back(r);
  for (const Centre& c : centres) {
    for (int r : radii) {
      auto s = blank();
      draw_circle(*s, c.x, c.y, static_cast<float>(r), 7);
      const int64_t r2 = int64_t{r} * (r + 1);
      auto inside = [&](int64_t x, int64_t y) {
        const int64_t dx = x - c.cx, dy = y - c.cy;
        return dx * dx + dy * dy <= r2;
      };
      auto want = blank();
      const int64_t top = std::max<int64_t>(0, c.cy - r);
      const int64_t bottom = std::min<int64_t>(kHeight - 1, c.cy + r);
      const int64_t left = std::max<int64_t>(0, c.cx - r);
      const int64_t right = std::min<int64_t>(kWidth - 1, c.cx + r);
      for (int64_t py = top; py <= bottom; ++py) {
        for (int64_t px = left; px <= right; ++px) {
          if (inside(px, py) && (!inside(px - 1, py) || !inside(px + 1, py) ||
                                 !inside(px, py - 1) || !inside(px, py + 1))) {
            want->pixel(static_cast<int>(px), static_cast<int>(py)) = 7;
          }
        }
      }
      if (s->pixels != want->pixels) {
        const auto diff = std::mismatch(s->pixels.begin(), s->pixels.end(), want->pixels.begin());
        const auto at = diff.first - s->pixels.begin();
        FAIL() << "r " << r << " around " << c.x << "," << c.y << ": pixel " << at % kWidth << ","
               << at / kWidth << " is " << int{*diff.first} << ", not " << int{*diff.second};
      }
    }
  }
}

// Over a busy picture, a fill of another colour passes through every colour
// but the ring's, including its own, and stops at the ring.
TEST(Circle, FillOfAnotherColourOverABusyPicture) {
  std::mt19937 rng(3);
  for (int r : {1, 2, 3, 4, 6, 10, 37, 100}) {
    auto s = blank();
    for (auto& p : s->pixels) p = static_cast<uint8_t>(rng() % 15 + 1);  // never 0
    for (auto& p : s->pixels) p = p == 3 ? 0 : p;
    auto before = std::make_unique<Screen>(*s);
    auto ring = blank();
    draw_circle(*ring, 200, 150, static_cast<float>(r), 3);
    draw_circle(*s, 200, 150, static_cast<float>(r), 3);
    flood_fill(*s, 5, 3);
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        const uint8_t want = ring->pixel(x, y) == 3         ? 3
                             : in_disc(x - 200, y - 150, r) ? 5
                                                            : before->pixel(x, y);
        ASSERT_EQ(s->pixel(x, y), want) << "r " << r << " at " << x << "," << y;
      }
    }
  }
}

TEST(Circle, CentreRoundsHalvesAwayAndClips) {
  auto s = blank();
  draw_circle(*s, 100.5f, 50.5f, 0, 7);  // centre (101, 51)
  EXPECT_EQ(lit(*s, 7), (Pixels{{101, 51}}));
  auto t = blank();
  draw_circle(*t, -0.5f, -0.5f, 1, 7);  // centre (-1, -1): only its corner shows
  EXPECT_EQ(lit(*t, 7), (Pixels{{0, 0}}));
  EXPECT_EQ(t->last.x, -0.5f);
  EXPECT_EQ(t->last.y, -0.5f);
}

TEST(Circle, HostileValuesStayOnTheSurface) {
  const float circles[][3] = {
      {kNaN, 240, 10},        {320, kNaN, 10},  {320, 240, kNaN}, {320, 240, -5},
      {kInf, 240, 10},        {320, 240, kInf}, {320, 240, 1e9f}, {-1e9f, 240, 1e9f},
      {1e30f, -1e30f, 1e30f}, {639, 479, 3e9f}, {-20, 240, 30},   {660, 500, 25},
  };
  for (const auto& c : circles) {
    auto g = std::make_unique<Guarded>();
    draw_circle(g->s, c[0], c[1], c[2], 14);
    flood_fill(g->s, 14, 14);
    g->expect_intact();
  }
  auto s = blank();
  draw_circle(*s, 320, 240, -3, 14);
  draw_circle(*s, 320, 240, kNaN, 14);
  EXPECT_EQ(count(*s, 14), 0);
}

TEST(Fill, SeedOffTheSurfaceDoesNothing) {
  const PointF seeds[] = {{-1, 0},   {640, 0},  {0, 480},  {0, -0.6f}, {639.5f, 0},
                          {kNaN, 0}, {0, kNaN}, {kInf, 0}, {-kInf, 5}, {1e20f, 1e20f}};
  for (PointF seed : seeds) {
    auto s = blank();
    s->last = seed;
    flood_fill(*s, 6, 15);
    EXPECT_EQ(count(*s, 0), kWidth * kHeight) << seed.x << "," << seed.y;
  }
  // 639.4 and -0.4 round onto the surface.
  auto s = blank();
  s->last = {639.4f, -0.4f};
  flood_fill(*s, 6, 15);
  EXPECT_EQ(count(*s, 6), kWidth * kHeight);
}

TEST(Fill, StopsAtTheBorderOnlyThroughEdgeNeighbours) {
  // A checkerboard of border pixels: no open pixel touches another by an edge.
  auto s = blank();
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) s->pixel(x, y) = (x + y) % 2 ? 2 : 0;
  }
  s->last = {100, 100};
  flood_fill(*s, 9, 2);
  EXPECT_EQ(lit(*s, 9), (Pixels{{100, 100}}));

  // A diamond of diagonal lines holds a fill even though its pixels only
  // touch at corners.
  auto d = blank();
  draw_line(*d, 300, 100, 400, 200, 2);
  draw_line(*d, 400, 200, 300, 300, 2);
  draw_line(*d, 300, 300, 200, 200, 2);
  draw_line(*d, 200, 200, 300, 100, 2);
  d->last = {300, 200};
  flood_fill(*d, 9, 2);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const int r = std::abs(x - 300) + std::abs(y - 200);
      ASSERT_EQ(d->pixel(x, y), r < 100 ? 9 : r == 100 ? 2 : 0) << x << "," << y;
    }
  }

  // A seed on the border paints nothing.
  d->last = {300, 100};
  flood_fill(*d, 4, 2);
  EXPECT_EQ(count(*d, 4), 0);
}

// A serpentine maze with one gap per wall: the fill must follow every
// corridor, which a recursive fill would not survive.
TEST(Fill, FollowsAMazeAcrossTheWholeScreen) {
  auto s = blank();
  for (int y = 1; y < kHeight; y += 2) {
    for (int x = 0; x < kWidth; ++x) s->pixel(x, y) = 8;
    s->pixel((y / 2) % 2 ? 0 : kWidth - 1, y) = 6;  // the gap, already in the fill colour
  }
  s->last = {0, 0};
  flood_fill(*s, 6, 8);
  EXPECT_EQ(count(*s, 0), 0);
  EXPECT_EQ(count(*s, 8), (kHeight / 2) * (kWidth - 1));
  s->last = {5, 0};
  flood_fill(*s, 8, 8);  // fill == border: everything but the walls' gaps
  EXPECT_EQ(count(*s, 8), kWidth * kHeight);
}

}  // namespace
}  // namespace ulm
