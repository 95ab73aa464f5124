/*
 * Works out a lunar eclipse for one observer: the phases come once from the eclipse's span, then
 * the Moon's altitude is sampled through each to tell which were seen.
 */
#include "sky/lunar_sky.h"

#include "sky/earth_shadow.h"
#include "sky/solve.h"

namespace ulm {

LunarSky lunar_sky(const RealEclipse& eclipse, const Observer& observer) {
  const SkySpan span = eclipse_span(eclipse);
  const LunarPhases phases = lunar_phases(span);

  LunarSky sky;
  sky.greatest = moment_at(eclipse, phases.greatest);
  sky.umbral_magnitude = phases.umbral_magnitude;
  sky.penumbral_magnitude = phases.penumbral_magnitude;
  const auto moon_seen = [&](double h) {
    const LocalSky local = local_sky(span, observer, h);
    return horizontal(local, local.moon);
  };
  sky.moon_altitude_deg = moon_seen(phases.greatest).altitude_deg;

  constexpr Seen kPhaseSeen[3] = {Seen::Penumbral, Seen::Partial, Seen::Total};
  for (int phase = 0; phase < 3; ++phase) {
    // A phase lies within the one before it, so the first absent one ends the loop; later contacts
    // stay empty.
    if (!phases.phases[phase]) break;
    const auto [begin, end] = *phases.phases[phase];
    sky.phases[phase] = {true, moment_at(eclipse, begin), moment_at(eclipse, end)};
    sky.deepest = kPhaseSeen[phase];
    // P1 and P4, U1 and U4, U2 and U3: the contacts from the outside in
    // and back out.
    sky.moon_at[phase] = moon_seen(begin);
    sky.moon_at[5 - phase] = moon_seen(end);
    // Deeper phases come later and overwrite seen: with the Moon up only in the penumbral phase,
    // seen stays Penumbral while deepest may be Total.
    if (any_instant(begin, end, kScanHours,
                    [&](double h) { return moon_seen(h).altitude_deg > kHorizonDeg; })) {
      sky.seen = kPhaseSeen[phase];
    }
  }
  return sky;
}

}  // namespace ulm
