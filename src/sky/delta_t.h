// Delta T (TT - UT) at any instant of the canons' years, as the canons
// compute it, so that the real sky between their eclipses runs on the same
// clock as at them.
#pragma once

namespace ulm {

// Delta T in seconds at `year` (decimal, astronomical numbering: 0 is 1 BC),
// from the polynomials of Espenak and Meeus (2006) that the five-millennium
// canons were computed with: Morrison and Stephenson's parabola before -500
// and after 2150, fits to the historical record between, the observed
// values of the 20th century, and a forecast from 2005 on; corrected, as
// the canons are, from the record's tidal acceleration of the Moon (-26
// arcseconds per century squared) to their lunar ephemeris's
// (kCanonLunarAcceleration): 202 s less at -1999, 14 s less at 3000.
//
// Precision: the canon's own values to about a second (they round to whole
// seconds and sample the year at the middle of a calendar month). The
// record itself is uncertain by far more: minutes to hours before 1000.
double canon_delta_t_seconds(double year);

// Delta T for ERFA's Moon (eraMoon98): the canon's, corrected from its
// ephemeris's tidal acceleration to the Moon's (under a tenth of a second in
// the present century, 3.6 minutes at -1999), so that the Moon stands at a
// given UT where the observed Moon stood.
double moon98_delta_t_seconds(double year);

// The decimal year (astronomical numbering, Julian years from J2000) of an
// instant given as a Julian day; good to a day, far finer than Delta T needs.
double decimal_year(double julian_day);

}  // namespace ulm
