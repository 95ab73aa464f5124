// The window's geometry apart from SDL: where the picture goes in the
// window and how big the window opens (its own keys are the core's,
// screen/keys.h, which the page shares).
#pragma once

#include <optional>
#include <string_view>

#include "screen/screen.h"

namespace ulm {

struct Size {
  int w = 0;
  int h = 0;
  friend bool operator==(const Size&, const Size&) = default;
};

struct Rect {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
  friend bool operator==(const Rect&, const Rect&) = default;
};

// The window never gets smaller than this (window units).
inline constexpr Size kMinWindowSize{kWidth / 2, kHeight / 2};
// The window opens at most this share of its display's usable area.
inline constexpr double kInitialShare = 0.85;

// Where the picture goes in a drawable of `out` device pixels. From 640 x 480
// on, the largest whole factor that fits, so that every pixel becomes an
// equal square block; below, the largest 4:3 area that fits, scaled down
// smoothly (`smooth`). Centred; black around it.
struct Placement {
  Rect dst;
  bool smooth = false;
};
Placement picture_placement(Size out);

// What the desktop says about its scale: how many device pixels make one of
// its logical pixels. Each is 0 where the desktop says nothing.
struct ScaleHints {
  int user = 0;            // the user's own: --scale N, ULMCLOCK_SCALE
  double compositor = 0;   // where the window system scales windows itself
                           // (Wayland): device pixels per window unit
  int gdk_scale = 0;       // GDK_SCALE
  double xft_dpi = 0;      // Xft.dpi of the X resources (96 is 1 x)
  double display_dpi = 0;  // the display's density as SDL measures it
};

// The desktop's scale, from the first of these it states: the user's, the
// compositor's, GDK_SCALE, Xft.dpi, the display's dpi; else 1. A dpi counts
// from 1.5 x 96 on, by the whole factor nearest to dpi / 96 (144 and 192 are
// 2 x, 120 is 1 x).
double desktop_scale(const ScaleHints& hints);

// A scale setting (--scale, ULMCLOCK_SCALE, GDK_SCALE): a whole number from
// 1 to kMaxScale; nothing for anything else.
inline constexpr int kMaxScale = 8;
std::optional<int> parse_scale(std::string_view text);

// Xft.dpi from the X resource database as the X server keeps it (the root
// window's RESOURCE_MANAGER text, "name:\tvalue" lines); 0 where it is
// missing or no positive number.
double xft_dpi(std::string_view resources);

// The window's first size, in window units: the largest whole multiple of
// 640 x 480 that fits into `kInitialShare` of the display's usable area
// (`usable`, window units), counted in the desktop's logical pixels, so that
// a desktop scaled by 2 (Xft.dpi 192, GDK_SCALE=2, ...) shows the picture at
// the same size as other programs do: 1280 x 960 on 3840 x 2160 pixels, as
// 640 x 480 on 1920 x 1080 at 1 x. `pixels_per_unit` is what a window unit
// holds in device pixels (2 where the window system counts in points or
// logical pixels on a dense display, else 1); `scale` is desktop_scale().
// When not even one logical multiple fits, the largest whole multiple of
// device pixels does; when none fits, the largest 4:3 size, never below the
// minimum size.
Size initial_window_size(Size usable, double pixels_per_unit, double scale);

}  // namespace ulm
