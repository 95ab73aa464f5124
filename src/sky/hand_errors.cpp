#include "sky/hand_errors.h"

#include <cmath>

#include "astro/clock_epoch.h"
#include "sky/real_hands.h"

namespace ulm {

namespace {

// a - b as an angle in (-180, 180].
double turn_difference(double a, double b) {
  double d = std::fmod(a - b, 360.0);
  if (d > 180.0) d -= 360.0;
  if (d <= -180.0) d += 360.0;
  return d;
}

}  // namespace

HandErrors hand_errors(double moment) {
  HandErrors e;
  e.clock = hand_angles(moment);
  // The Julian day: the epoch's instant first, so that its exact binary
  // fraction and the moment are added once.
  e.real = real_hands((kEpochDayJulian + kEpochDayFraction) + moment);
  e.sun_deg = turn_difference(e.real.sun, e.clock.sun);
  e.moon_deg = turn_difference(e.real.moon, e.clock.moon);
  // A line's direction is the angle modulo 180: half a turn of it doubled.
  e.dragon_deg = turn_difference(2.0 * e.real.dragon, 2.0 * e.clock.dragon) / 2.0;
  e.moon_lag_deg = turn_difference(e.moon_deg, e.sun_deg);
  e.equation_of_time_minutes = e.sun_deg * 4.0;
  e.moon_hours = e.moon_lag_deg / kSynodicDegreesPerDay * 24.0;
  e.near_full = std::abs(turn_difference(e.clock.moon, e.clock.sun)) > 90.0;
  return e;
}

}  // namespace ulm
