#include "app/icon.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "draw_test_support.h"

namespace ulm {
namespace {

using testing::blank_screen;

const uint8_t* pixel(const IconImage& icon, int x, int y) {
  return &icon.rgba[(static_cast<size_t>(y) * icon.size + x) * 4];
}

// At its own size the disc is the picture itself, in the palette's colours,
// and nothing outside it.
TEST(IconDisc, UnscaledKeepsEveryPixelOfTheDiscAndNothingElse) {
  auto s = blank_screen();
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) s->pixel(x, y) = static_cast<uint8_t>((x * 7 + y * 3) % 16);
  }
  const int cx = 100;
  const int cy = 90;
  const int r = 20;
  const IconImage icon = scale_disc(*s, cx, cy, r, 2 * r + 1);
  ASSERT_EQ(icon.size, 2 * r + 1);
  for (int y = 0; y < icon.size; ++y) {
    for (int x = 0; x < icon.size; ++x) {
      const int dx = x - r;
      const int dy = y - r;
      const uint8_t* p = pixel(icon, x, y);
      if (dx * dx + dy * dy > r * r) {
        EXPECT_EQ(p[3], 0) << x << "," << y;
        continue;
      }
      const uint32_t rgb = kPalette[s->pixel(cx + dx, cy + dy)];
      EXPECT_EQ(p[0], rgb >> 16) << x << "," << y;
      EXPECT_EQ(p[1], (rgb >> 8) & 0xFF) << x << "," << y;
      EXPECT_EQ(p[2], rgb & 0xFF) << x << "," << y;
      EXPECT_EQ(p[3], 255) << x << "," << y;
    }
  }
}

// Scaled down, each pixel is the average of the light it covers: one white
// column in three gives a third of white's light, which is sRGB 156, where
// averaging the stored values would give a much darker 85 and let thin
// lines fade away. The disc's area is kept.
TEST(IconDisc, ScalingAveragesLightAndKeepsTheArea) {
  auto s = blank_screen();
  const int cx = 320;
  const int cy = 240;
  const int r = 100;  // 201 pixels across, 67 icon pixels: 3 x 3 each
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      if ((x - (cx - r)) % 3 == 0) s->pixel(x, y) = 15;
    }
  }
  const IconImage icon = scale_disc(*s, cx, cy, r, 67);
  const uint8_t* centre = pixel(icon, 33, 33);
  EXPECT_EQ(centre[0], 156);
  EXPECT_EQ(centre[1], 156);
  EXPECT_EQ(centre[2], 156);
  EXPECT_EQ(centre[3], 255);

  double alpha = 0;
  for (int y = 0; y < icon.size; ++y) {
    for (int x = 0; x < icon.size; ++x) alpha += pixel(icon, x, y)[3] / 255.0;
  }
  const double disc = M_PI * 67 / 2 * 67 / 2;
  EXPECT_NEAR(alpha, disc, disc * 0.01);
  EXPECT_EQ(pixel(icon, 0, 0)[3], 0);
  EXPECT_EQ(pixel(icon, 66, 66)[3], 0);
}

// The icon is the clock at the eclipse: the cyan hub in the middle, the
// white ring near the rim, transparent corners; every size draws it.
TEST(ClockIcon, ShowsTheDialInEverySize) {
  for (const int size : {16, 24, 32, 48, 64, 128, 256}) {
    const IconImage icon = clock_icon(size);
    ASSERT_EQ(icon.rgba.size(), static_cast<size_t>(size) * size * 4);
    EXPECT_EQ(pixel(icon, 0, 0)[3], 0) << size;
    EXPECT_EQ(pixel(icon, size - 1, size - 1)[3], 0) << size;
    const uint8_t* hub = pixel(icon, size / 2, size / 2);
    EXPECT_EQ(hub[3], 255) << size;
    EXPECT_LT(hub[0], hub[2]) << size << ": the hub is cyan";
    EXPECT_GT(hub[1], 64) << size;
  }
  // At 256 pixels the ring (radius 210 of 224) is a bright line on its own.
  const IconImage big = clock_icon(256);
  const int ring_x = 128 + static_cast<int>(std::lround(210.0 / 449 * 256));
  int brightest = 0;
  for (int x = ring_x - 1; x <= ring_x + 1; ++x)
    brightest = std::max<int>(brightest, pixel(big, x, 128)[0]);
  EXPECT_GT(brightest, 200);
}

}  // namespace
}  // namespace ulm
