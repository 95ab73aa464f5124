// The clock's time scale and the angles of its three hands.
#pragma once

#include "astro/clock_epoch.h"

namespace ulm {

// Degrees clockwise from 12 o'clock (the hour label "24"), 0 to 360
// inclusive: both ends occur and mean the same direction.
struct HandAngles {
  double sun;
  double moon;
  double dragon;
};

// Every hand turns uniformly, so each angle is a linear function of the
// moment reduced to one turn.
HandAngles hand_angles(double moment);

// Reduces an angle to one turn the way stepping by two periods at a time
// does (x -= 2p, or x += 2p below zero, until |x - p| or |x + p| rounded to
// float is at most p, then one full circle of 360 added to a negative rest),
// with that stepping's exact results and boundary values: 0 gives 360,
// 720k gives 360, 360(2k + 1) gives 0, a rest of up to 360 + 2^-16 is kept.
// Runs in constant time. Where stepping would never finish, the result is
// still sound: from 2^53 times the period's lowest set bit on (2^56 for 360),
// where subtracting the period is no longer exact, the exact IEEE remainder,
// lifted by 360 when negative ([0, 360) for the period 360); a non-finite
// angle, or a period that is not positive and finite, gives 0.
double reduce_angle(double angle, float period);

}  // namespace ulm
