// The program's icon: the clock face with its three hands at the moment the
// clock's model starts from, the total solar eclipse of 20 March 2015,
// 09:45 GMT, cut out round. The icon files and the window's icon are both
// made here, so they show the same picture.
#pragma once

#include <cstdint>
#include <vector>

#include "screen/screen.h"

namespace ulm {

// A square picture, 8-bit RGBA rows top to bottom, not premultiplied.
struct IconImage {
  int size = 0;
  std::vector<uint8_t> rgba;
};

// Draws the clock at the eclipse onto `s` the way the program shows it.
void draw_icon_clock(Screen& s);

// The disc of radius `radius` around (cx, cy) of the picture, scaled to
// size x size by averaging every pixel's share of the area in linear light
// (thin lines fade less than with plain averages); transparent outside the
// disc, its rim partly transparent.
IconImage scale_disc(const Screen& s, int cx, int cy, int radius, int size);

// From this size on the icon is the program's own picture scaled down;
// below, the clock is drawn for the size: fewer, broader strokes, larger
// discs, a ring that stands out on light and dark panels.
inline constexpr int kDetailedIconSize = 64;

// The clock icon at size x size pixels.
IconImage clock_icon(int size);

}  // namespace ulm
