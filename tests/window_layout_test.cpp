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
    double dpi;
    Size window;
  };
  const Case cases[] = {
      {{1920, 1080}, 1, 96, {640, 480}},     // 2 x would need 960 of 918 rows
      {{1920, 1050}, 1, 0, {640, 480}},      // a panel takes some rows; dpi unknown
      {{2560, 1440}, 1, 96, {1280, 960}},    //
      {{3840, 2160}, 1, 0, {1920, 1440}},    // a dense display that does not say so
      {{3840, 2160}, 1, 192, {1280, 960}},   // 1 x in logical pixels
      {{3840, 2160}, 1, 160, {1280, 960}},   // counts as 2 x dense
      {{3840, 2160}, 1, 140, {1920, 1440}},  // not dense
      {{5120, 2880}, 1, 192, {2560, 1920}},  // 2 x logical
      {{1920, 1080}, 1, 192, {640, 480}},    // no logical multiple fits: device pixels
      {{1920, 1080}, 2, 192, {640, 480}},    // points: 1280 x 960 pixels
      {{1280, 800}, 2, 0, {640, 480}},       //
      {{1920, 1080}, 1.5, 0, {854, 640}},    // 1 x logical is 1.5 x: 2 x, 1281 x 960 pixels
      {{640, 480}, 1, 96, {544, 408}},       // too small for 1 x: the largest 4:3 that fits
      {{300, 200}, 1, 96, {320, 240}},       // never below the minimum
  };
  for (const Case& c : cases) {
    EXPECT_EQ(initial_window_size(c.usable, c.density, c.dpi), c.window)
        << c.usable.w << " x " << c.usable.h << " at " << c.density << ", " << c.dpi << " dpi";
  }
}

TEST(WindowKeys, CtrlLetterIsItsControlCharacter) {
  const Modifiers ctrl{true, false, false};
  EXPECT_EQ(control_key('a', ctrl), (Key{1, 0}));
  EXPECT_EQ(control_key('c', ctrl), (Key{3, 0}));
  EXPECT_EQ(control_key('m', ctrl), (Key{kEnter, 0}));  // as on a PC keyboard
  EXPECT_EQ(control_key('z', ctrl), (Key{26, 0}));
  EXPECT_EQ(control_key('c', Modifiers{}), std::nullopt);
  EXPECT_EQ(control_key('c', Modifiers{true, true, false}), std::nullopt);  // AltGr
  EXPECT_EQ(control_key('c', Modifiers{true, false, true}), std::nullopt);
  EXPECT_EQ(control_key('1', ctrl), std::nullopt);
  EXPECT_EQ(control_key('`', ctrl), std::nullopt);
  EXPECT_EQ(control_key('{', ctrl), std::nullopt);
}

TEST(WindowKeys, F11AndAltEnterToggleFullScreen) {
  const Modifiers none{};
  const Modifiers alt{false, true, false};
  EXPECT_TRUE(toggles_full_screen(true, false, none));
  EXPECT_TRUE(toggles_full_screen(true, false, alt));
  EXPECT_TRUE(toggles_full_screen(false, true, alt));
  EXPECT_FALSE(toggles_full_screen(false, true, none));  // Enter is the program's
  EXPECT_FALSE(toggles_full_screen(false, true, Modifiers{true, true, false}));
  EXPECT_FALSE(toggles_full_screen(false, false, alt));
}

}  // namespace
}  // namespace ulm
