// Colours arrive at the clock face as single-precision numbers; the screen
// wants a palette index.
#pragma once

#include <cmath>

#include "screen/screen.h"

namespace ulm {

// The nearest palette index, halves to even (14.5 gives 14). A value outside
// the palette is held at its nearest end (NaN at 0), so no caller can hand
// the screen an index it has no colour for.
inline int palette_index(float colour) {
  if (std::isnan(colour)) return 0;
  if (colour < 0.0f) colour = 0.0f;
  if (colour > 15.0f) colour = 15.0f;
  return round_half_even(colour);
}

}  // namespace ulm
