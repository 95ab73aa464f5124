// The window's geometry and its own keys, apart from SDL: where the picture
// goes in the window, how big the window opens, and which key presses the
// window keeps for itself or turns into control characters.
#pragma once

#include <optional>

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

// The window's first size, in window units: the largest whole multiple of
// 640 x 480 that fits into `kInitialShare` of the display's usable area
// (`usable`, window units), counted in the display's logical pixels, so
// that a high-density display shows the picture at the same physical size
// as an ordinary one (2 x on a 192-dpi display of 3840 x 2160 pixels, as
// 1 x on a 96-dpi one of 1920 x 1080). `pixels_per_unit` is what a window
// unit holds in device pixels (2 where the window system counts in points
// on a high-density display, else 1); `dpi` is the display's density, 0
// when unknown. Where the window system does not scale (1 pixel per unit),
// a display of 1.5 x 96 dpi or more counts as dense by a whole factor of
// its dpi / 96. When not even one logical multiple fits, the largest whole
// multiple of device pixels does; when none fits, the largest 4:3 size,
// never below the minimum size.
Size initial_window_size(Size usable, double pixels_per_unit, double dpi);

// Modifier keys held with a key press.
struct Modifiers {
  bool ctrl = false;
  bool alt = false;
  bool gui = false;  // the "Windows" or Command key
};

// Ctrl+A .. Ctrl+Z (`letter` 'a'..'z'), as a PC keyboard types them: the
// control characters 1 .. 26. Nothing for any other key, or with Alt or the
// GUI key held too (Ctrl+Alt is AltGr on some layouts, which types
// characters of its own).
std::optional<Key> control_key(char letter, Modifiers mods);

// The keys that switch between window and full screen: F11, and Enter with
// Alt. They belong to the window and never reach the program.
bool toggles_full_screen(bool f11, bool enter, Modifiers mods);

}  // namespace ulm
