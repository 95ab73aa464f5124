#include "draw/icon.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

#include "app/dialogue.h"
#include "astro/clock_epoch.h"
#include "astro/hand_angles.h"

namespace ulm {
namespace {

const uint8_t* pixel(const IconImage& icon, int x, int y) {
  return &icon.rgba[(static_cast<size_t>(y) * icon.size + x) * 4];
}

// The clock the icon shows is the program's first display of the epoch's
// moment, with its label.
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
// white ring near the rim, transparent corners; every size of the icon
// theme and of the web app draws it.
TEST(ClockIcon, ShowsTheDialInEverySize) {
  for (const int size : {16, 24, 32, 48, 64, 128, 192, 256, 512}) {
    const IconImage icon = clock_icon(size);
    ASSERT_EQ(icon.rgba.size(), static_cast<size_t>(size) * size * 4);
    EXPECT_EQ(pixel(icon, 0, 0)[3], 0) << size;
    EXPECT_EQ(pixel(icon, size - 1, size - 1)[3], 0) << size;
    const uint8_t* hub = pixel(icon, size / 2, size / 2);
    EXPECT_EQ(hub[3], 255) << size;
    EXPECT_LT(hub[0], hub[2]) << size << ": the hub is cyan";
    EXPECT_GT(hub[1], 64) << size;
  }
  // At 256 pixels the ring, 120 pixels from the middle, is bright.
  const IconImage big = clock_icon(256);
  const int ring_x = 128 + static_cast<int>(std::lround(210.0 / 449 * 256));
  int brightest = 0;
  for (int x = ring_x - 1; x <= ring_x + 1; ++x)
    brightest = std::max<int>(brightest, pixel(big, x, 128)[0]);
  EXPECT_GT(brightest, 200);
}

// Up to 48 pixels the ring is a solid white ring one pixel in from the
// edge, with a dark rim outside and the black face inside, so that the disc
// stands out on a light panel as on a dark one, and the sun (white), moon
// (yellow) and dragon zone (green) each cover whole pixels.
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

// How boldly an icon draws the clock, each figure in shares of the icon's
// size so that sizes compare.
struct Boldness {
  // The hands: the light of their red channel (the white sun and yellow
  // moon hands have it, the black face and green zone not) summed across
  // the hands, at their thinnest between the hub and the sun.
  double hands;
  // The dial on a dark panel: the light the disc's outer quarter adds to
  // the panel, summed from the rim inwards; a faint or hair-thin ring adds
  // little. Along the diagonals, clear of hour labels and hands.
  double ring_on_dark;
  // The disc's outline on a light panel: the contrast ratio to the panel of
  // the darkest of its outermost pixels (one per 48 pixels of size), along
  // the axes, where the rim covers whole pixels at every size.
  double rim_on_light;
};

double linear(int v) {
  const double c = v / 255.0;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

Boldness boldness(const IconImage& icon) {
  const int size = icon.size;
  const double half = size / 2.0;
  // Linear light at a point in pixels (pixel centres at +0.5), interpolated
  // between the four nearest pixels, the icon laid over a grey panel.
  const auto light = [&](double u, double v, int panel, bool red_only) {
    u -= 0.5;
    v -= 0.5;
    const int x0 = static_cast<int>(std::floor(u));
    const int y0 = static_cast<int>(std::floor(v));
    double sum = 0;
    for (int j = 0; j < 2; ++j) {
      for (int i = 0; i < 2; ++i) {
        const uint8_t* p =
            pixel(icon, std::clamp(x0 + i, 0, size - 1), std::clamp(y0 + j, 0, size - 1));
        const double a = p[3] / 255.0;
        const auto over = [&](int k) { return a * linear(p[k]) + (1 - a) * linear(panel); };
        const double l =
            red_only ? over(0) : 0.2126 * over(0) + 0.7152 * over(1) + 0.0722 * over(2);
        sum += (i != 0 ? u - x0 : 1 - (u - x0)) * (j != 0 ? v - y0 : 1 - (v - y0)) * l;
      }
    }
    return sum;
  };
  constexpr double kStep = 0.125;  // pixels
  constexpr int kDark = 0x20;
  constexpr int kLight = 0xF0;
  Boldness b{1e9, 1e9, 1e9};

  const double sun = hand_angles(0).sun * std::numbers::pi / 180;
  const double dx = std::sin(sun);
  const double dy = -std::cos(sun);
  for (double t = 0.15; t <= 0.6; t += 0.025) {
    double across = 0;
    for (double s = -0.2 * half; s <= 0.2 * half; s += kStep) {
      across +=
          light(half + dx * t * half - dy * s, half + dy * t * half + dx * s, 0, true) * kStep;
    }
    b.hands = std::min(b.hands, across / size);
  }

  for (const double degrees : {45.0, 225.0, 315.0}) {
    const double a = degrees * std::numbers::pi / 180;
    double added = 0;
    for (double r = half - kStep / 2; r >= 0.75 * half; r -= kStep) {
      added += std::max(0.0, light(half + std::sin(a) * r, half - std::cos(a) * r, kDark, false) -
                                 linear(kDark)) *
               kStep;
    }
    b.ring_on_dark = std::min(b.ring_on_dark, added / size);
  }

  const int outer = std::max(1, size / 48);
  for (int k = 0; k < 4; ++k) {
    double darkest = 1;
    for (int i = 0; i < outer; ++i) {
      const int along = size / 2;
      const int x = k == 0 ? i : k == 1 ? size - 1 - i : along;
      const int y = k == 2 ? i : k == 3 ? size - 1 - i : along;
      darkest = std::min(darkest, light(x + 0.5, y + 0.5, kLight, false));
    }
    b.rim_on_light = std::min(b.rim_on_light, (linear(kLight) + 0.05) / (darkest + 0.05));
  }
  return b;
}

// Every size draws the clock at least about as boldly as the 48 pixel one:
// no size lets the hands or the dial fade to hairs, as scaling the
// program's picture down with its one-pixel lines would. The web app's 192
// and 512 pixel icons are among them.
TEST(ClockIcon, EverySizeIsAsBoldAsThe48PixelOne) {
  constexpr double kShare = 0.7;
  const Boldness reference = boldness(clock_icon(48));
  for (const int size : {16, 24, 32, 64, 128, 192, 256, 512}) {
    const Boldness b = boldness(clock_icon(size));
    EXPECT_GE(b.hands, kShare * reference.hands) << size << " pixels: the hands";
    EXPECT_GE(b.ring_on_dark, kShare * reference.ring_on_dark)
        << size << " pixels: the ring on a dark panel";
    EXPECT_GE(b.rim_on_light, kShare * reference.rim_on_light)
        << size << " pixels: the rim on a light panel";
  }
}

}  // namespace
}  // namespace ulm
