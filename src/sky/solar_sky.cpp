#include "sky/solar_sky.h"

#include <cmath>
#include <numbers>

#include "sky/solve.h"

namespace ulm {

namespace {

// The Sun's and the Moon's discs seen from the place, in radians.
struct Discs {
  double sun = 0;           // angular radius
  double moon = 0;          // angular radius
  double apart = 0;         // distance of the centres
  double altitude_deg = 0;  // the Sun's centre
  // The angular radii for the central phase (kCanonSunRadiusKm,
  // kMoonCentralRadiusKm).
  double central_sun = 0;
  double central_moon = 0;
};

Discs discs_at(const SkySpan& span, const Observer& observer, double hours) {
  const LocalSky sky = local_sky(span, observer, hours);
  return {angular_radius(sky.sun, kSunRadiusKm),
          angular_radius(sky.moon, kMoonRadiusKm),
          separation(sky.sun, sky.moon),
          altitude_deg(sky.sun, sky.zenith),
          angular_radius(sky.sun, kCanonSunRadiusKm),
          angular_radius(sky.moon, kMoonCentralRadiusKm)};
}

// Positive while the discs overlap.
double overlap(const Discs& d) {
  return d.sun + d.moon - d.apart;
}

// Positive while one disc lies wholly within the other: the central phase,
// total or annular.
double inside(const Discs& d) {
  return std::abs(d.central_moon - d.central_sun) - d.apart;
}

// Where the Sun stands in the place's sky.
Horizontal sun_seen(const SkySpan& span, const Observer& observer, double hours) {
  const LocalSky sky = local_sky(span, observer, hours);
  return horizontal(sky, sky.sun);
}

}  // namespace

double covered_share(double s, double m, double d) {
  if (d >= s + m) return 0;
  if (d <= std::abs(m - s)) return m >= s ? 1.0 : (m * m) / (s * s);
  const double moon_part = m * m * std::acos((d * d + m * m - s * s) / (2 * d * m));
  const double sun_part = s * s * std::acos((d * d + s * s - m * m) / (2 * d * s));
  const double kite = 0.5 * std::sqrt((-d + m + s) * (d + m - s) * (d - m + s) * (d + m + s));
  return (moon_part + sun_part - kite) / (std::numbers::pi * s * s);
}

SolarSky solar_sky(const RealEclipse& eclipse, const Observer& observer) {
  const SkySpan span = eclipse_span(eclipse);
  // The least distance on a ten-minute grid over the span, then exactly.
  const auto apart = [&](double h) { return discs_at(span, observer, h).apart; };
  const double greatest = least_near(apart, least_on_grid(apart));
  const Discs at_greatest = discs_at(span, observer, greatest);

  SolarSky sky;
  sky.reaches = overlap(at_greatest) > 0;
  if (!sky.reaches) return sky;
  // First and last contact.
  const auto [first, last] =
      span_around([&](double h) { return overlap(discs_at(span, observer, h)) > 0; }, greatest);

  const double s = at_greatest.sun, m = at_greatest.moon, d = at_greatest.apart;
  sky.kind =
      inside(at_greatest) > 0
          ? (at_greatest.central_moon > at_greatest.central_sun ? Seen::Total : Seen::Annular)
          : Seen::Partial;
  sky.greatest = moment_at(eclipse, greatest);
  sky.first_contact = moment_at(eclipse, first);
  sky.last_contact = moment_at(eclipse, last);
  // Second and third contact, where the central phase reached the place;
  // the Sun at the five contacts (at greatest for the missing two).
  double second = greatest, third = greatest;
  if (sky.kind != Seen::Partial) {
    const HoursSpan central =
        span_around([&](double h) { return inside(discs_at(span, observer, h)) > 0; }, greatest);
    second = central.begin, third = central.end;
    sky.central_begin = moment_at(eclipse, second);
    sky.central_end = moment_at(eclipse, third);
  }
  const double at_contacts[5] = {first, second, greatest, third, last};
  for (int k = 0; k < 5; ++k) sky.sun_at[k] = sun_seen(span, observer, at_contacts[k]);
  sky.magnitude = (s + m - d) / (2 * s);
  sky.obscuration = covered_share(s, m, d);
  sky.sun_altitude_deg = at_greatest.altitude_deg;

  const auto sun_up = [&](double h) {
    return discs_at(span, observer, h).altitude_deg > kHorizonDeg;
  };
  if (any_instant(first, last, kScanHours, sun_up)) {
    // The central phase lasts minutes: the Sun stands as high then as at
    // greatest.
    sky.seen = at_greatest.altitude_deg > kHorizonDeg ? sky.kind : Seen::Partial;
  }
  return sky;
}

}  // namespace ulm
