// A solar eclipse as a place saw it.
#pragma once

#include <array>
#include <optional>

#include "eclipse_list/canon.h"
#include "sky/local_eclipse.h"
#include "sky/place.h"

namespace ulm {

struct SolarSky {
  // The Moon covers part of the Sun's disc at the place at some instant
  // (above the horizon or not); when false, nothing below applies.
  bool reaches = false;
  Seen kind = Seen::None;  // partial, annular or total at the place's greatest
  Seen seen = Seen::None;  // what could be seen: the kind, or partial where
                           // the central phase was below the horizon, or none
  // Moments (UT, days from the clock epoch): the place's greatest eclipse
  // (the least distance of the centres) and its first and last contact.
  double greatest = 0;
  double first_contact = 0;
  double last_contact = 0;
  double magnitude = 0;         // fraction of the Sun's diameter covered, at greatest
  double obscuration = 0;       // fraction of the Sun's disc covered, at greatest
  double sun_altitude_deg = 0;  // geometric altitude of the Sun's centre, at greatest
  // Where the central phase (total or annular) reached the place: its
  // second and third contact (UT moments); its duration is their
  // difference.
  std::optional<double> central_begin;
  std::optional<double> central_end;
  // The Sun at first contact, second, greatest, third and last contact
  // (the second and third as at greatest where there are none).
  std::array<Horizontal, 5> sun_at{};
};

// Seen means the Sun's centre above the horizon (standard refraction) at some
// instant between first and last contact.
SolarSky solar_sky(const RealEclipse& eclipse, const Observer& observer);

// The share of the Sun's disc (angular radius s) that the Moon's (radius m)
// covers with their centres d apart (any one unit): the area of the two
// circles' lens over the Sun's.
double covered_share(double s, double m, double d);

}  // namespace ulm
