// How far the clock's three hands stand from the real sky's at a moment:
// the clock's accuracy, in degrees and as time.
#pragma once

#include "astro/hand_angles.h"

namespace ulm {

// The real Moon falls behind the real Sun by this much a day on average
// (360 degrees a synodic month of 29.530589 days), as the clock's moon hand
// falls behind its sun hand.
inline constexpr double kSynodicDegreesPerDay = 360.0 / 29.530589;

struct HandErrors {
  HandAngles clock{};  // hand_angles(moment)
  HandAngles real{};   // real_hands at the same instant
  // Real minus clock, degrees in (-180, 180]: positive where the real hand
  // stands clockwise of the clock's (further on in the day's turn).
  double sun_deg = 0;
  double moon_deg = 0;
  // The same for the line of the nodes, which the dragon hand stands for
  // (either end of it), degrees in (-90, 90]: the real line's nearer end
  // against the dragon hand. (The hand's own angle stands near the real
  // descending node's, opposite real.dragon, the ascending node's.)
  double dragon_deg = 0;
  // The real moon-minus-sun angle less the clock's, degrees in (-180,
  // 180]: positive where the real Moon is that far behind the clock's in
  // its month's course from the Sun (moon_deg - sun_deg, reduced).
  double moon_lag_deg = 0;
  // The equation of time, apparent minus mean solar time (4 minutes a
  // degree of sun_deg): positive where the real Sun is ahead of the sun
  // hand, as a sundial is of the clock.
  double equation_of_time_minutes = 0;
  // moon_lag_deg at the mean synodic rate, in hours: positive where the
  // real new or full moon comes that much later than the clock's.
  double moon_hours = 0;
  // The clock's moon hand is nearer full moon (opposite the sun hand) than
  // new moon (on it): the syzygy that moon_hours speaks of.
  bool near_full = false;
};

// At a moment (UT, days from the clock epoch).
HandErrors hand_errors(double moment);

}  // namespace ulm
