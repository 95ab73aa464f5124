// The Earth's shadow where the Moon crosses it, as a lunar eclipse is
// computed for one place (lunar_sky.h) and for the whole Earth
// (lunar_shadow.h): the shadow enlarged by Danjon's rule, how deep the
// Moon stands in it, and the instants of the eclipse's phases.
#pragma once

#include <array>
#include <optional>

#include "sky/sky_span.h"
#include "sky/solve.h"

namespace ulm {

// Where the Moon stands in the Earth's shadow, in kilometres in the plane
// through the Moon's centre square to the shadow's axis: its distance from
// the axis, the part of that offset towards the celestial pole of date
// (positive north), and the radii of the umbra and the penumbra there.
struct InShadow {
  double from_axis = 0;
  double north = 0;
  double umbra = 0;
  double penumbra = 0;
};

// `hours` from the span's centre.
InShadow in_shadow(const SkySpan& span, double hours);

// The phases of a lunar eclipse: penumbral, partial, total.
enum class LunarPhaseKind { Penumbral = 0, Partial = 1, Total = 2 };

// How far inside a phase's limit the Moon's limb is, in kilometres
// (positive while the phase lasts): the penumbra touched, the umbra
// touched, the Moon wholly in the umbra.
double phase_depth(const InShadow& s, LunarPhaseKind phase);

// The eclipse over its span, in hours from the span's centre: greatest (the
// Moon's centre nearest the axis, to 0.02 s), the shadow then, the
// magnitudes then (the share of the Moon's diameter within the penumbra's
// and the umbra's edge; negative where the Moon misses it), and each
// phase's beginning and end (nothing for a phase that did not take place).
struct LunarPhases {
  double greatest = 0;
  InShadow at_greatest;
  double penumbral_magnitude = 0;
  double umbral_magnitude = 0;
  std::array<std::optional<HoursSpan>, 3> phases{};
};
LunarPhases lunar_phases(const SkySpan& span);

}  // namespace ulm
