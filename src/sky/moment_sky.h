// The real sky around one moment the clock shows: the nearest real eclipse,
// what the place saw of it, and whether the clock is right; the text of
// `ulmclock-eclipses --at`, and how far the clock's hands stand from the
// real sky's.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "astro/eclipse.h"
#include "eclipse_list/canon.h"
#include "sky/hand_errors.h"
#include "sky/place.h"
#include "sky/sky_rows.h"
#include "sky/zone_time.h"

namespace ulm {

// A real eclipse counts as near within this many days of the moment.
inline constexpr double kNearDays = 20.0;

enum class ClockVerdict {
  NoneNamed,  // the clock names no eclipse at the moment
  Right,      // a real eclipse of its family within a day
  Off,        // one within 20 days, but not within a day
  Wrong,      // none of its family within 20 days
};

// The family of a kind the clock names (any but NoEclipse).
Family kind_family(EclipseKind kind);

struct MomentSky {
  int64_t seconds = 0;  // the moment: whole seconds from the clock epoch (UT)
  double moment = 0;    // the same in days, seconds / 86400.0
  // The moment lies in the canons' years (-1999 to 3000); outside them
  // nothing below is known, and the clock's verdict is NoneNamed.
  bool within_canons = false;
  EclipseKind clock = EclipseKind::NoEclipse;  // what the clock names at the moment
  ClockVerdict verdict = ClockVerdict::NoneNamed;
  // The rows carry the clock's verdict on the real eclipse (SkyRow.clock).
  std::optional<SkyRow> nearest;    // the nearest real eclipse within 20 days
  std::optional<SkyRow> next_seen;  // without one: the next seen from the place
  // Within the canons' years: the clock's three hands against the real
  // sky's (the same for every place).
  std::optional<HandErrors> hands;
};

// `eclipses` in time order (the canons); the moment in whole seconds from
// the clock epoch, so that every caller asks about the same double.
MomentSky moment_sky(int64_t seconds, const std::vector<RealEclipse>& eclipses, const Place& place);

// The text in English; `place_name` names the place ("Ulm"). Instants are
// UT, with the legal time beside them where `legal` knows it; where it
// does not, the text says why they are UT alone.
std::string moment_sky_text(const MomentSky& sky, const std::string& place_name,
                            const LegalTime& legal);

// The canon's eclipse in words: "total solar eclipse", "penumbral lunar
// eclipse", ...
std::string canon_words(const RealEclipse& e);

}  // namespace ulm
