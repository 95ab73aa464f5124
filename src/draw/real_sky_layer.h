// The real sky's hands as a second layer over the clock: where the sun,
// moon and dragon hands would stand if they followed the true Sun, the true
// Moon and the Moon's true node line. The angles come from the real sky
// (sky/real_hands.h) through the front end; the drawing stands on the
// screen alone.
//
// The layer never goes into the clock's own picture (the one the tests, the
// saved pictures and the snapshots hold): it is drawn over a copy.
#pragma once

#include "astro/hand_angles.h"
#include "screen/screen.h"

namespace ulm {

// Colours the clock itself never uses for a hand, so that each real hand
// reads as the partner of its clock hand and never as the hand itself.
inline constexpr int kRealSunColour = 12;     // light red beside the white sun hand
inline constexpr int kRealMoonColour = 11;    // light cyan beside the yellow moon hand
inline constexpr int kRealDragonColour = 13;  // light magenta beside the green dragon
// The real Sun and Moon are rings around where their hands' discs stand,
// a little wider than the discs so that a hand's disc sitting on its real
// body shows inside the ring.
inline constexpr double kRealSunRing = 9;
inline constexpr double kRealMoonRing = 7;
// The real node line runs through the centre out to this radius at both
// ends, past the dragon's limits (190) and short of the hour ring (210).
inline constexpr double kRealNodeReach = 200;
inline constexpr uint16_t kRealNodePattern = 0x3333;  // two pixels on, two off

// Draws the three real hands over what is on the screen: the node line,
// then the Moon's ring, then the Sun's. Lines and rings only, no fill, so
// that the layer's pixels are the same whatever lies beneath. A non-finite
// angle is left out.
void draw_real_sky(Screen& s, const HandAngles& real);

// The layered picture: the clock's picture copied into `out`, the real
// hands drawn over it. `clock` is left as it is.
void draw_real_sky_picture(const Screen& clock, const HandAngles& real, Screen& out);

}  // namespace ulm
