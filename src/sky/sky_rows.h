// Every real eclipse of a span with what a place saw of it and the clock's
// verdict: the rows of `ulmclock-eclipses --sky`.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "astro/eclipse.h"
#include "eclipse_list/canon.h"
#include "sky/local_eclipse.h"
#include "sky/place.h"

namespace ulm {

struct SkyRow {
  RealEclipse eclipse;
  Seen seen = Seen::None;
  // Solar: the place's, nothing where the eclipse did not reach the place;
  // lunar: the umbral magnitude (negative for an eclipse in the penumbra
  // only, as in the canon).
  std::optional<double> magnitude;
  std::optional<double> obscuration;  // solar only
  std::optional<double>
      local_greatest;  // UT moment: the place's greatest (solar), the greatest (lunar)
  std::optional<double> altitude_deg;  // the Sun's or the Moon's, at local_greatest
  // The clock's verdict: the deepest kind it names within a day of the
  // greatest instant, on the search's grid from the clock epoch.
  EclipseKind clock = EclipseKind::NoEclipse;
};

// The clock names an eclipse "within a day" of a real one.
inline constexpr double kClockRightDays = 1.0;

// The rows of `eclipses` (in time order) seen from `place`.
std::vector<SkyRow> sky_rows(const std::vector<RealEclipse>& eclipses, const Place& place);

// The one row of an eclipse, without the clock's verdict.
SkyRow sky_row(const RealEclipse& eclipse, const Observer& observer);

// The clock's verdict on one eclipse (SkyRow.clock).
EclipseKind clock_verdict(const RealEclipse& eclipse);

// The header and the rows as CSV.
std::string sky_csv(const std::vector<SkyRow>& rows);

// The rows as a table to read, each instant with its Julian calendar date
// beside it before 15 October 1582.
std::string sky_table(const std::vector<SkyRow>& rows);

// "2015-03-20T09:46:47Z", followed by " (Julian 1582-10-04)" before the
// Gregorian calendar.
std::string instant_with_julian(double moment);

}  // namespace ulm
