// Every real eclipse of a span with what a place saw of it and the clock's
// verdict: the rows of `ulmclock-eclipses --sky`.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "astro/eclipse.h"
#include "eclipse_list/canon.h"
#include "sky/local_eclipse.h"
#include "sky/place.h"

namespace ulm {

// One contact of an eclipse with the place: its name, its instant (UT
// moment) and where the Sun or the Moon stood in the place's sky.
//   solar: "C1" first contact, "C2" and "C3" the central phase's beginning
//          and end (second and third contact), "C4" last contact;
//   lunar: "P1" and "P4" the penumbral eclipse's beginning and end, "U1"
//          and "U4" the partial's, "U2" and "U3" the total's.
struct SkyContact {
  std::string_view name;
  double moment = 0;
  Horizontal body;
};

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
  // The contacts in time order: solar those at the place, where the eclipse
  // reached it (C2 and C3 only where its central phase did); lunar those of
  // the phases that took place, the same for the whole Earth, with the
  // Moon wherever it stood in the place's sky.
  std::vector<SkyContact> contacts;
  // Seconds of totality or annularity: solar at the place, lunar the total
  // phase; none without one. `central` says which (Total or Annular; None
  // without one).
  std::optional<double> duration_s;
  Seen central = Seen::None;
};

// The contact of `row` named `name`, if it took place.
const SkyContact* find_contact(const SkyRow& row, std::string_view name);

// The contacts' names in time order, solar and lunar.
inline constexpr std::string_view kSolarContacts[4] = {"C1", "C2", "C3", "C4"};
inline constexpr std::string_view kLunarContacts[6] = {"P1", "U1", "U2", "U3", "U4", "P4"};

// The contact's name as the CSV's columns and the JSON's keys write it:
// "c1", "p1", "u2".
std::string contact_key(std::string_view name);

// "3 min 51 s", "1 h 25 min 2 s": a duration rounded to the second.
std::string duration_text(double seconds);

// How much of the Sun a place saw covered, as every text says it: a share
// (the magnitude or the obscuration) in whole percent, halves away from
// zero, but an eclipse seen other than total never reads 100 % (at most 99)
// and one seen never 0 % (at least 1).
long covered_percent(double share, Seen seen);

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
// beside it before 15 October 1582; then their count and what "seen" means.
std::string sky_table(const std::vector<SkyRow>& rows);

// "2015-03-20T09:46:47Z", followed by " (Julian 1582-10-04)" before the
// Gregorian calendar.
std::string instant_with_julian(double moment);

}  // namespace ulm
