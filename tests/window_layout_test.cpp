#include "front/sdl/window_layout.h"

#include <gtest/gtest.h>

#include <ostream>

namespace ulm {

// Readable failures.
void PrintTo(const Rect& r, std::ostream* os) {
  *os << r.w << " x " << r.h << " at (" << r.x << ", " << r.y << ")";
}
void PrintTo(const Size& s, std::ostream* os) {
  *os << s.w << " x " << s.h;
}

namespace {

TEST(PicturePlacement, WholeFactorFromFullSizeOnSmoothBelow) {
  struct Case {
    Size out;
    Rect dst;
    bool smooth;
  };
  const Case cases[] = {
      {{640, 480}, {0, 0, 640, 480}, false},
      {{1200, 700}, {280, 110, 640, 480}, false},  // not 1.46 x: 1 x with a border
      {{1280, 960}, {0, 0, 1280, 960}, false},
      {{1919, 1440}, {319, 240, 1280, 960}, false},  // one pixel short of 3 x
      {{1920, 1440}, {0, 0, 1920, 1440}, false},
      {{2560, 1440}, {320, 0, 1920, 1440}, false},
      {{3000, 480}, {1180, 0, 640, 480}, false},
      {{639, 480}, {1, 1, 636, 477}, true},
      {{640, 479}, {2, 1, 636, 477}, true},
      {{320, 240}, {0, 0, 320, 240}, true},
      {{400, 100}, {134, 0, 132, 99}, true},
      {{3, 2}, {1, 1, 0, 0}, true},
  };
  for (const Case& c : cases) {
    const Placement p = picture_placement(c.out);
    EXPECT_EQ(p.dst, c.dst) << c.out.w << " x " << c.out.h;
    EXPECT_EQ(p.smooth, c.smooth) << c.out.w << " x " << c.out.h;
  }
}

TEST(InitialWindowSize, LargestWholeMultipleInMostOfTheDisplay) {
  struct Case {
    Size usable;
    double density;
    double scale;
    Size window;
  };
  const Case cases[] = {
      {{1920, 1080}, 1, 1, {640, 480}},      // 2 x would need 960 of 918 rows
      {{1920, 1050}, 1, 1, {640, 480}},      // a panel takes some rows
      {{2560, 1440}, 1, 1, {1280, 960}},     //
      {{3840, 2160}, 1, 1, {1920, 1440}},    // a dense display at 1 x
      {{3840, 2160}, 1, 0, {1920, 1440}},    // no scale known: 1 x
      {{3840, 2160}, 1, 2, {1280, 960}},     // 1 x in logical pixels
      {{3840, 2160}, 1, 3, {1920, 1440}},    // 1 x logical is 3 x
      {{5120, 2880}, 1, 2, {2560, 1920}},    // 2 x logical
      {{1920, 1080}, 1, 2, {640, 480}},      // no logical multiple fits: device pixels
      {{1920, 1080}, 2, 2, {640, 480}},      // points: 1280 x 960 pixels
      {{1280, 800}, 2, 2, {640, 480}},       //
      {{1920, 1080}, 1.5, 1.5, {854, 640}},  // 1 x logical is 1.5 x: 2 x, 1281 x 960 pixels
      {{640, 480}, 1, 1, {544, 408}},        // too small for 1 x: the largest 4:3 that fits
      {{300, 200}, 1, 1, {320, 240}},        // never below the minimum
  };
  for (const Case& c : cases) {
    EXPECT_EQ(initial_window_size(c.usable, c.density, c.scale), c.window)
        << c.usable.w << " x " << c.usable.h << " at " << c.density << ", scale " << c.scale;
  }
}

// The first hint the desktop gives decides; a dpi counts by whole factors
// from 1.5 x 96 on.
TEST(DesktopScale, FirstStatedHintDecides) {
  struct Case {
    ScaleHints hints;
    double scale;
  };
  const Case cases[] = {
      {{}, 1},
      {{.xft_dpi = 96}, 1},
      {{.xft_dpi = 192}, 2},
      {{.xft_dpi = 120}, 1},  // larger text, no scaled desktop
      {{.xft_dpi = 143}, 1},
      {{.xft_dpi = 144}, 2},
      {{.xft_dpi = 288}, 3},
      {{.display_dpi = 160}, 2},
      {{.display_dpi = 140}, 1},
      {{.xft_dpi = 96, .display_dpi = 192}, 1},  // the desktop's word over the measure
      {{.gdk_scale = 2, .xft_dpi = 96}, 2},
      {{.gdk_scale = 1, .xft_dpi = 192}, 1},
      {{.compositor = 1, .gdk_scale = 2}, 1},  // Wayland at 1 x
      {{.compositor = 1.5}, 1.5},
      {{.user = 3, .compositor = 2, .gdk_scale = 2, .xft_dpi = 192}, 3},
      {{.user = 1, .xft_dpi = 192}, 1},
  };
  for (const Case& c : cases) {
    const ScaleHints& h = c.hints;
    EXPECT_EQ(desktop_scale(h), c.scale)
        << "user " << h.user << ", compositor " << h.compositor << ", GDK_SCALE " << h.gdk_scale
        << ", Xft.dpi " << h.xft_dpi << ", dpi " << h.display_dpi;
  }
}

// Xft.dpi 192 on 3840 x 2160 opens the window at 1280 x 960, without it at
// 1920 x 1440: the two steps together.
TEST(DesktopScale, XftDpiHalvesTheWindowOnADenseDisplay) {
  const Size usable{3840, 2160};
  EXPECT_EQ(initial_window_size(usable, 1, desktop_scale({.xft_dpi = 192})), (Size{1280, 960}));
  EXPECT_EQ(initial_window_size(usable, 1, desktop_scale({})), (Size{1920, 1440}));
}

TEST(DesktopScale, ScaleSettingIsAWholeNumberFromOneToEight) {
  const struct {
    const char* text;
    std::optional<int> scale;
  } cases[] = {
      {"1", 1},   {"2", 2},  {"8", 8},    {" 3 ", 3},   //
      {"0", {}},  {"9", {}}, {"-2", {}},  {"1.5", {}},  //
      {"2x", {}}, {"", {}},  {"two", {}}, {"99999999999", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(parse_scale(c.text), c.scale) << '"' << c.text << '"';
}

TEST(DesktopScale, XftDpiFromTheResourceText) {
  const struct {
    const char* resources;
    double dpi;
  } cases[] = {
      {"Xft.dpi:\t192\n", 192},
      {"Xft.antialias:\t1\nXft.dpi:\t144\nXft.hinting:\t1\n", 144},
      {"Xft.dpi: 96", 96},                    // no line end
      {"Xft.dpi:\t120.5\n", 120.5},           //
      {"Xft.dpi:\t192\nXft.dpi:\t96\n", 96},  // the last one counts
      {"", 0},
      {"Xft.dpix:\t192\n", 0},
      {"*dpi:\t192\n", 0},
      {"Xft.dpi:\tlarge\n", 0},
      {"Xft.dpi:\t-96\n", 0},
      {"Xft.dpi:\n", 0},
      {"Xcursor.size:\t48\n", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(xft_dpi(c.resources), c.dpi) << c.resources;
}

}  // namespace
}  // namespace ulm
