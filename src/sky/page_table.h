// The page's table of the real sky over Ulm: every eclipse of the canons with
// what Ulm saw of it, and the clock's eclipse windows with their exact
// limits, in a compact text the page reads (src/front/web/sky.js). The page
// cannot compute the sky itself (ERFA is the machine's library), so the
// table is made here and kept in the source tree beside the page.
#pragma once

#include <string>
#include <vector>

#include "eclipse_list/canon.h"

namespace ulm {

// The table for `eclipses` (the canons, in time order) over Ulm's town hall.
//
// Line 1: "ulmclock-sky 1"; then one line per eclipse:
//   DELTA,KIND,SEEN,MAGNITUDE,OBSCURATION,LOCAL,ALTITUDE,CLOCK
// DELTA: seconds of its greatest instant (UT) after the eclipse before (the
// first: after the clock epoch); KIND: the canon's type, upper case for
// solar (T A H P), lower case for lunar (t p n); SEEN: n none, u penumbral,
// p partial, a annular, t total; MAGNITUDE and OBSCURATION in ten-thousandths;
// LOCAL: the place's greatest eclipse (solar) or the computed greatest
// eclipse (lunar), seconds after the canon's;
// ALTITUDE: tenths of a degree; CLOCK: the clock's verdict, T P (solar), t
// p u (lunar); empty fields where nothing applies. Then the line "windows"
// and one line per clock window: START,LENGTH,FAMILY: seconds after the
// window before (the first: after the clock epoch) where the clock begins
// to name an eclipse, seconds it names one, s or l.
std::string page_table(const std::vector<RealEclipse>& eclipses);

}  // namespace ulm
