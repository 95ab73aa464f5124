#include "draw/icon.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "app/dialogue.h"
#include "astro/clock_epoch.h"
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

// The clock the icon is cut from is the program's first display of the
// epoch's moment, with its label.
TEST(ClockIcon, IsTheFirstDisplayOfTheEclipse) {
  auto icon = std::make_unique<Screen>();
  draw_icon_clock(*icon);
  auto shown = std::make_unique<Screen>();
  open_screen(*shown);
  RunState state;
  state.moment = 0;
  state.entered_hours = kEpochHours;
  ASSERT_EQ(show_moment(*shown, state, Display::First), EclipseKind::PartialSolar);
  EXPECT_TRUE(icon->pixels == shown->pixels);
  EXPECT_TRUE(icon->cells == shown->cells);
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

// Below 64 pixels the clock is drawn for its size: a solid white ring with a
// dark rim outside and the black face inside, so that the disc stands out
// on a light panel as on a dark one, and the sun (white), moon (yellow) and
// dragon zone (green) each cover whole pixels.
TEST(ClockIcon, SmallSizesShowRingSunMoonAndZoneInFullPixels) {
  for (const int size : {16, 24, 32, 48}) {
    const IconImage icon = clock_icon(size);
    // Along the middle row from the left: the dark rim, the white ring.
    const int mid = size / 2;
    const uint8_t* rim = pixel(icon, 0, mid);
    EXPECT_GT(rim[3], 200) << size;
    EXPECT_LT(rim[0] + rim[1] + rim[2], 3 * 40) << size << ": no dark rim";
    const uint8_t* ring = pixel(icon, 1, mid);
    EXPECT_GT(std::min({ring[0], ring[1], ring[2]}), 230) << size << ": no white ring";

    int opaque = 0;
    int dark = 0;
    int white = 0;
    int yellow = 0;
    int green = 0;
    for (int y = 2; y < size - 2; ++y) {
      for (int x = 2; x < size - 2; ++x) {
        const int dx = 2 * x + 1 - size;
        const int dy = 2 * y + 1 - size;
        if (dx * dx + dy * dy > (size - 6) * (size - 6)) continue;  // inside the ring
        const uint8_t* p = pixel(icon, x, y);
        ++opaque;
        if (p[0] + p[1] + p[2] < 3 * 40) ++dark;
        if (p[0] > 230 && p[1] > 230 && p[2] > 230) ++white;
        if (p[0] > 200 && p[1] > 200 && p[2] < 120) ++yellow;
        if (p[1] > 150 && p[0] < 120 && p[2] < 120) ++green;
      }
    }
    EXPECT_GT(dark, opaque / 3) << size << ": the face is not black";
    EXPECT_GE(white, 2) << size << ": the sun disc";
    EXPECT_GE(yellow, 1) << size << ": the moon disc";
    EXPECT_GE(green, 2) << size << ": the dragon zone";
  }
}

}  // namespace
}  // namespace ulm
