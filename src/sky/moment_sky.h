// The real sky around one moment the clock shows: the nearest real eclipse,
// what the place saw of it, and whether the clock is right; the text of
// `ulmclock-eclipses --at`.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "astro/eclipse.h"
#include "eclipse_list/canon.h"
#include "sky/place.h"
#include "sky/sky_rows.h"

namespace ulm {

// A real eclipse counts as near within this many days of the moment.
inline constexpr double kNearDays = 20.0;

enum class ClockVerdict {
  NoneNamed,  // the clock names no eclipse at the moment
  Right,      // a real eclipse of its family within a day
  Off,        // one within 20 days, but not within a day
  Wrong,      // none of its family within 20 days
};

struct MomentSky {
  double moment = 0;
  EclipseKind clock = EclipseKind::NoEclipse;  // what the clock names at the moment
  ClockVerdict verdict = ClockVerdict::NoneNamed;
  std::optional<SkyRow> nearest;    // the nearest real eclipse within 20 days
  std::optional<SkyRow> next_seen;  // without one: the next seen from the place
};

// `eclipses` in time order (the canons).
MomentSky moment_sky(double moment, const std::vector<RealEclipse>& eclipses, const Place& place);

// The panel's text in English; `place_name` names the place ("Ulm").
std::string moment_sky_text(const MomentSky& sky, const std::string& place_name);

}  // namespace ulm
