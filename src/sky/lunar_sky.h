// A lunar eclipse as a place saw it.
#pragma once

#include <array>
#include <optional>

#include "eclipse_list/canon.h"
#include "sky/local_eclipse.h"
#include "sky/place.h"

namespace ulm {

// A phase of a lunar eclipse: from its beginning to its end (moments, UT,
// days from the clock epoch), if it took place at all.
struct LunarPhase {
  bool happened = false;
  double begin = 0;
  double end = 0;
};

struct LunarSky {
  // The phases in the order penumbral, partial, total. The phases are the
  // same for the whole Earth: the shadow falls on the Moon.
  std::array<LunarPhase, 3> phases{};
  Seen deepest = Seen::None;       // the deepest phase that took place
  Seen seen = Seen::None;          // the deepest that took place with the Moon up
  double greatest = 0;             // the Moon nearest the shadow's axis (UT moment)
  double umbral_magnitude = 0;     // the Moon's diameter in the umbra, at greatest
  double penumbral_magnitude = 0;  // the same for the penumbra
  double moon_altitude_deg = 0;    // the Moon's centre seen from the place, at greatest
  // The Moon seen from the place at the contacts P1, U1, U2, U3, U4, P4
  // (the phases' beginnings and ends; nothing for a phase that did not
  // take place).
  std::array<std::optional<Horizontal>, 6> moon_at{};
};

// The Moon counts as up when its centre stands above the horizon (standard
// refraction, the topocentric Moon).
LunarSky lunar_sky(const RealEclipse& eclipse, const Observer& observer);

}  // namespace ulm
