// The place's own view of an eclipse: the discs and circles a small picture
// draws, as the place sees them at one instant. Angles are degrees on the
// place's sky, in a frame upright as the place sees it: x to the right as
// one faces the body (along the horizon, towards greater azimuth), y up
// (towards the zenith). The Moon's and the shadow's radii and the distances
// of centres are true; their directions in the frame are the projection on
// the sky's plane at the body, which over the few degrees drawn is exact to
// far below what a picture shows. Azimuths count from north through east;
// at a pole, where no direction is north, they are 0.
#pragma once

#include <cstdint>
#include <optional>

#include "eclipse_list/canon.h"
#include "sky/local_eclipse.h"
#include "sky/sky_span.h"

namespace ulm {

// A solar eclipse from the place: the frame's origin is the Sun's centre.
struct SolarView {
  Seen phase = Seen::None;  // partial, annular or total at the instant; none
                            // where the discs do not overlap
  double sun_radius_deg = 0;
  double moon_radius_deg = 0;
  double moon_x_deg = 0;  // the Moon's centre
  double moon_y_deg = 0;
  Horizontal sun;          // the Sun's geometric altitude and azimuth
  double magnitude = 0;    // fraction of the Sun's diameter covered (negative apart)
  double obscuration = 0;  // fraction of the Sun's disc covered
  // Where the horizon stands as the eye sees it (y): kHorizonDeg of
  // geometric altitude, refraction lifting the Sun above it.
  double horizon_y_deg = 0;
};

// The solar view at `hours` from the span's centre.
SolarView solar_view(const SkySpan& span, const Observer& observer, double hours);

// A lunar eclipse from the place: the frame's origin is the Earth's
// shadow's axis at the Moon's distance, seen from the place; the shadow's
// radii are Danjon's (the Earth grown by 1/85 for its atmosphere), as the
// magnitudes of lunar_sky. Its angles are kilometres at the Moon over the
// Moon's distance from the place (small angles, exact to 1e-4 of
// themselves), so that their ratios are those of the kilometres.
struct LunarView {
  Seen phase = Seen::None;  // total (the Moon wholly in the umbra), partial
                            // (touching it), penumbral, or none
  double moon_radius_deg = 0;
  double umbra_radius_deg = 0;
  double penumbra_radius_deg = 0;
  double moon_x_deg = 0;  // the Moon's centre
  double moon_y_deg = 0;
  Horizontal moon;  // the Moon's geometric altitude and azimuth (topocentric)
  // The magnitudes these numbers give: (umbra + moon - distance) / (2 moon)
  // and the same with the penumbra.
  double umbral_magnitude = 0;
  double penumbral_magnitude = 0;
  double horizon_y_deg = 0;  // as for the Sun, below the Moon's centre
};

// The lunar view at `hours` from the span's centre.
LunarView lunar_view(const SkySpan& span, const Observer& observer, double hours);

// The view of one eclipse over a place for a moment (UT, whole seconds from
// the clock epoch): at the moment where it lies within the eclipse at the
// place (first to last contact of a solar eclipse at the place; P1 to P4 of
// a lunar eclipse), else at the place's greatest (solar) or the greatest
// (lunar). Nothing for a solar eclipse that does not reach the place.
struct PlaceView {
  Family family = Family::Solar;
  double moment = 0;       // the instant shown: UT, days from the clock epoch
  bool at_moment = false;  // the moment asked, not the greatest
  SolarView solar;         // the family's one applies
  LunarView lunar;
};
std::optional<PlaceView> place_view(const RealEclipse& eclipse, const Observer& observer,
                                    int64_t seconds);

}  // namespace ulm
