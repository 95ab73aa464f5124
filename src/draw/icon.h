// The program's icon: the clock face with its three hands at the moment the
// clock's model starts from, the total solar eclipse of 20 March 2015,
// 09:45 GMT, drawn round for each size. The icon files and the window's
// icon are both made here, so they show the same clock.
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

// Draws the clock at the eclipse onto `s` the way the program shows it: the
// picture the icon shows in its own, bolder lines.
void draw_icon_clock(Screen& s);

// The clock icon at size x size pixels, drawn for its size at every size:
// the program's picture scaled down would thin its one-pixel lines to
// hairs. Broad strokes, large discs and a ring that stands out on light and
// dark panels, each a share of the size and at least a pixel; the main
// hours from 32 pixels on, all twelve from 64.
IconImage clock_icon(int size);

}  // namespace ulm
