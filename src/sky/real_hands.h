// The real sky's own three hands: where the clock's sun, moon and dragon
// hands would stand if they followed the true Sun, the true Moon and the
// Moon's true ascending node instead of turning at their mean rates.
#pragma once

#include "astro/hand_angles.h"

namespace ulm {

// At an instant of UT given as a Julian day (double), the Greenwich hour
// angles (apparent sidereal time minus right ascension) plus 180 degrees of
// the true Sun, of the true Moon and of the Moon's true ascending node, in
// the clock's convention: degrees clockwise from "24", in [0, 360).
// The node is the osculating one of ERFA's Moon (real_hands.cpp says why).
// The clock's dragon hand stands for the whole line of the nodes, and its
// own angle lies near the descending node's, opposite `dragon` here:
// compare lines, as hand_errors() does, not angles.
HandAngles real_hands(double julian_day_ut);

}  // namespace ulm
