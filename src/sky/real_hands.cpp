#include "sky/real_hands.h"

#include <erfa.h>
#include <erfam.h>

#include <cmath>

#include "sky/delta_t.h"

namespace ulm {

namespace {

// The Moon's share of the Earth-Moon system's mass: 1 / (1 + 81.30057),
// the IAU's (2009) Earth-Moon mass ratio.
constexpr double kMoonShare = 1.0 / (1.0 + 81.30056907419062);

// A direction (any length, GCRS axes) as the clock would show it: its
// Greenwich hour angle, the Earth rotation angle minus its right ascension
// from the CIO (the same as apparent sidereal time minus right ascension
// from the true equinox), plus 180 degrees, in [0, 360).
// (ERFA's functions take their arguments without const.)
double hand_of(double celestial_to_cio[3][3], double earth_rotation, double v[3]) {
  double cirs[3];
  eraRxp(celestial_to_cio, v, cirs);
  const double hour_angle = earth_rotation - std::atan2(cirs[1], cirs[0]);
  double deg = std::fmod(hour_angle / ERFA_DD2R + 180.0, 360.0);
  if (deg < 0) deg += 360.0;
  return deg < 360.0 ? deg : 0.0;
}

}  // namespace

HandAngles real_hands(double julian_day_ut) {
  // Given:
  //   julian_day_ut  double  UT1 as a Julian day (UTC serves: they differ by
  //                          under a second, 0.004 degrees of the sun hand)
  // Returned (in the struct, degrees clockwise from "24", in [0, 360)):
  //   sun     the true Sun's Greenwich hour angle + 180: apparent solar time
  //           at Greenwich on the 24-hour dial
  //   moon    the true Moon's (geocentric) Greenwich hour angle + 180
  //   dragon  the Greenwich hour angle + 180 of the ascending node of the
  //           Moon's osculating geocentric orbit on the mean ecliptic of date
  //
  // Notes:
  //   1) TT = UT + Delta T, Delta T from moon98_delta_t_seconds (the
  //      canons' Delta T, fitted to ERFA's Moon). Its uncertainty dominates
  //      before 1600: a Delta T wrong by an hour moves the moon hand by 0.55
  //      degrees, the sun hand by 0.04.
  //   2) The Moon is the eclipse code's (sky_span.cpp): eraMoon98, one
  //      light time back. The Sun is found as there, one light time back
  //      from the Earth (which includes the annual aberration), but the
  //      Earth from eraPlan94's Earth-Moon barycentre and that Moon rather
  //      than from eraEpv00, whose long series would take two thirds of
  //      this function's time (22 of 28 microseconds) for arcseconds: the
  //      two Suns differ by under 7 arcseconds from 0 to 3000 (half a
  //      second of the equation of time) and 45 at -2000. eraPlan94's
  //      frame, the mean equator and equinox of J2000, is taken for the
  //      GCRS (23 milliarcseconds apart). The Earth's orientation is IAU
  //      2000B precession-nutation (eraC2i00b) and the Earth rotation angle
  //      (eraEra00), no polar motion. From 1900 to 2100 the hands are good
  //      to a few arcseconds, the moon hand's error growing to arcminutes
  //      over the canons' five millennia (eraMoon98's series) besides
  //      note 1.
  //   3) The node is the osculating one: where the plane of the Moon's
  //      position and velocity (eraMoon98) crosses the ecliptic. It is the
  //      true node the classical periodic terms of the mean node describe
  //      (the largest, 1.5 degrees, with half an eclipse year's period), here
  //      from the very Moon the moon hand follows: whenever that Moon
  //      crosses the ecliptic it stands exactly on the node line, so the
  //      dragon and moon hands meet (or stand opposite) at the instant the
  //      Moon is at a node, as an eclipse needs, with no second series to
  //      disagree with it.
  //   4) About 5 microseconds a call (bench/sky_bench.cpp), mostly
  //      eraMoon98's series and the nutation.
  //
  // The dates go to ERFA in two parts, J2000 and the days from it, so that
  // Delta T's few seconds are added without the rounding of a Julian day.
  const double ut_days = julian_day_ut - ERFA_DJ00;
  const double tt_days =
      ut_days + moon98_delta_t_seconds(decimal_year(julian_day_ut)) / ERFA_DAYSEC;

  double to_cio[3][3];
  eraC2i00b(ERFA_DJ00, tt_days, to_cio);
  const double earth_rotation = eraEra00(ERFA_DJ00, ut_days);

  // The Moon one light time earlier (about 1.3 s).
  double moon_pv[2][3];
  eraMoon98(ERFA_DJ00, tt_days, moon_pv);
  const double moon_light_days = eraPm(moon_pv[0]) * ERFA_AULT / ERFA_DAYSEC;
  double moon[3];
  for (int c = 0; c < 3; ++c) moon[c] = moon_pv[0][c] - moon_pv[1][c] * moon_light_days;

  // The Sun: where the Earth's heliocentric position points back to, one
  // light time earlier (au; only the direction counts). The Earth is the
  // Earth-Moon barycentre less the Moon's share of the Moon's geocentric
  // place.
  double barycentre[2][3];
  eraPlan94(ERFA_DJ00, tt_days, 3, barycentre);
  double earth[3], earth_velocity[3];
  for (int c = 0; c < 3; ++c) {
    earth[c] = barycentre[0][c] - kMoonShare * moon_pv[0][c];
    earth_velocity[c] = barycentre[1][c] - kMoonShare * moon_pv[1][c];
  }
  const double sun_light_days = eraPm(earth) * ERFA_AULT / ERFA_DAYSEC;
  double sun[3];
  for (int c = 0; c < 3; ++c) sun[c] = -(earth[c] - earth_velocity[c] * sun_light_days);

  // The ascending node: the ecliptic's pole crossed with the orbit's (its
  // angular momentum, position cross velocity) points to where the Moon
  // goes north through the ecliptic. The pole of the mean ecliptic of date
  // on the GCRS axes is the third row of the GCRS-to-ecliptic matrix.
  double orbit_pole[3];
  eraPxp(moon_pv[0], moon_pv[1], orbit_pole);
  double to_ecliptic[3][3];
  eraEcm06(ERFA_DJ00, tt_days, to_ecliptic);
  double node[3];
  eraPxp(to_ecliptic[2], orbit_pole, node);

  return {hand_of(to_cio, earth_rotation, sun), hand_of(to_cio, earth_rotation, moon),
          hand_of(to_cio, earth_rotation, node)};
}

}  // namespace ulm
