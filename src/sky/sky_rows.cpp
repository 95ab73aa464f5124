/*
 * Works out how the eclipses of a list look from one place and writes the result as CSV or as a
 * plain table. sky_rows makes the rows: sky_row fills in the place's view from solar_sky or
 * lunar_sky, then verdict_of_windows adds what the clock shows. Values that do not apply stay
 * empty in the row, and both writers count on that: the CSV leaves a blank field, the table drops
 * the item.
 */
#include "sky/sky_rows.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "eclipse_list/civil_time.h"
#include "eclipse_list/clock_windows.h"
#include "sky/lunar_sky.h"
#include "sky/solar_sky.h"

namespace ulm {

namespace {

std::string fixed(const std::optional<double>& value, int decimals) {
  if (!value) return "";
  char text[32];
  std::snprintf(text, sizeof text, "%.*f", decimals, *value);
  return text;
}

std::string instant(const std::optional<double>& moment) {
  return moment ? instant_text(*moment) : "";
}

// The deepest kind of the windows of the eclipse's family that reach within
// a day of its greatest instant.
EclipseKind verdict_of_windows(const RealEclipse& e, const std::vector<ClockWindow>& windows) {
  EclipseKind verdict = EclipseKind::NoEclipse;
  // The search and the loop's early stop both need windows sorted by time. The search skips those
  // that end before greatest - kClockRightDays, the loop stops at one that starts after greatest +
  // kClockRightDays, and a window that just touches either limit counts.
  const auto first =
      std::lower_bound(windows.begin(), windows.end(), e.greatest - kClockRightDays,
                       [](const ClockWindow& w, double moment) { return w.end < moment; });
  for (auto w = first; w != windows.end() && w->start <= e.greatest + kClockRightDays; ++w) {
    if (w->solar() != (e.family == Family::Solar)) continue;
    if (kind_depth(w->deepest()) > kind_depth(verdict)) verdict = w->deepest();
  }
  return verdict;
}

// The windows that may reach within a day of the eclipses from `first` to
// `last`.
std::vector<ClockWindow> windows_around(const RealEclipse& first, const RealEclipse& last) {
  // Asks for a day more at each end than verdict_of_windows looks at; first must be no later than
  // last.
  return clock_windows(0, first.greatest - kClockRightDays - 1,
                       last.greatest + kClockRightDays + 1);
}

}  // namespace

SkyRow sky_row(const RealEclipse& eclipse, const Observer& observer) {
  SkyRow row;
  row.eclipse = eclipse;
  if (eclipse.family == Family::Solar) {
    const SolarSky sky = solar_sky(eclipse, observer);
    row.seen = sky.seen;
    // Where the eclipse misses the place, the row keeps its empty magnitude, times and contacts;
    // seen is set either way.
    if (sky.reaches) {
      row.magnitude = sky.magnitude;
      row.obscuration = sky.obscuration;
      row.local_greatest = sky.greatest;
      row.altitude_deg = sky.sun_altitude_deg;
      // sun_at: first, second, greatest, third, last.
      row.contacts.push_back({kSolarContacts[0], sky.first_contact, sky.sun_at[0]});
      // sun_at[2] belongs to the greatest instant, which is no contact, so the end of the central
      // phase takes index 3. Without a central phase only the first and last contacts are stored.
      if (sky.central_begin && sky.central_end) {
        row.contacts.push_back({kSolarContacts[1], *sky.central_begin, sky.sun_at[1]});
        row.contacts.push_back({kSolarContacts[2], *sky.central_end, sky.sun_at[3]});
        // Moments are in days: 0.002684 of a day between the two contacts is 231.9 s.
        row.duration_s = (*sky.central_end - *sky.central_begin) * 86400.0;
        row.central = sky.kind;
      }
      row.contacts.push_back({kSolarContacts[3], sky.last_contact, sky.sun_at[4]});
    }
    return row;
  }
  const LunarSky sky = lunar_sky(eclipse, observer);
  row.seen = sky.seen;
  row.magnitude = sky.umbral_magnitude;
  row.local_greatest = sky.greatest;
  row.altitude_deg = sky.moon_altitude_deg;
  // The phases' beginnings and ends from the outside in and back out.
  const double at_contact[6] = {sky.phases[0].begin, sky.phases[1].begin, sky.phases[2].begin,
                                sky.phases[2].end,   sky.phases[1].end,   sky.phases[0].end};
  for (int k = 0; k < 6; ++k) {
    // at_contact, moon_at and kLunarContacts share one index, so their orders must agree. An empty
    // moon_at entry drops its contact, time included.
    if (sky.moon_at[k]) row.contacts.push_back({kLunarContacts[k], at_contact[k], *sky.moon_at[k]});
  }
  // The innermost phase is totality; its length is kept even where the place does not see it.
  if (sky.phases[2].happened) {
    row.duration_s = (sky.phases[2].end - sky.phases[2].begin) * 86400.0;
    row.central = Seen::Total;
  }
  return row;
}

// The pointer leads into row.contacts, so it holds only while the row lives and its contacts are
// unchanged; null means the row has no such contact.
const SkyContact* find_contact(const SkyRow& row, std::string_view name) {
  for (const SkyContact& c : row.contacts) {
    if (c.name == name) return &c;
  }
  return nullptr;
}

std::string contact_key(std::string_view name) {
  std::string key(name);
  key[0] = static_cast<char>(key[0] - 'A' + 'a');
  return key;
}

std::string duration_text(double seconds) {
  // Rounding comes before the split, so 59.7 gives "1 min 0 s" and not "60 s".
  const long whole = std::lround(seconds);
  const long hours = whole / 3600, minutes = whole / 60 % 60, rest = whole % 60;
  std::string text;
  if (hours > 0) text += std::to_string(hours) + " h ";
  if (hours > 0 || minutes > 0) text += std::to_string(minutes) + " min ";
  return text + std::to_string(rest) + " s";
}

long covered_percent(double share, Seen seen) {
  const long whole = std::lround(share * 100);
  if (seen == Seen::None) return whole;
  // Once an eclipse is seen, rounding may neither hide it nor make it whole: a partial share of
  // 0.997 rounds to 100 and is held at 99, one of 0.002 rounds to 0 and is raised to 1. For a
  // total one the upper bound is the figure itself, so 1.02 gives 102.
  return std::clamp(whole, 1L, seen == Seen::Total ? whole : 99L);
}

EclipseKind clock_verdict(const RealEclipse& eclipse) {
  return verdict_of_windows(eclipse, windows_around(eclipse, eclipse));
}

std::vector<SkyRow> sky_rows(const std::vector<RealEclipse>& eclipses, const Place& place) {
  std::vector<SkyRow> rows;
  if (eclipses.empty()) return rows;
  // One list of windows serves all the rows, so the eclipses must come in order of time: one
  // outside the span from front to back could miss its windows.
  const std::vector<ClockWindow> windows = windows_around(eclipses.front(), eclipses.back());
  const Observer observer = observer_at(place);
  rows.reserve(eclipses.size());
  for (const RealEclipse& e : eclipses) {
    rows.push_back(sky_row(e, observer));
    rows.back().clock = verdict_of_windows(e, windows);
  }
  return rows;
}

std::string sky_csv(const std::vector<SkyRow>& rows) {
  // The contacts' columns come after the first nine, which stay as they
  // were: an instant and the body's altitude for each, then the duration.
  std::string csv =
      "body,greatest_ut,canon_type,seen,magnitude,obscuration,local_greatest_ut,altitude_deg,"
      "clock";
  const auto contact_columns = [&](const auto& names) {
    for (const std::string_view name : names) {
      const std::string key = contact_key(name);
      csv += ',';
      csv += key + "_ut,";
      csv += key + "_altitude_deg";
    }
  };
  contact_columns(kSolarContacts);
  contact_columns(kLunarContacts);
  csv += ",duration_s\n";
  for (const SkyRow& r : rows) {
    csv += family_name(r.eclipse.family);
    csv += ',' + instant_text(r.eclipse.greatest) + ',' + r.eclipse.type + ',' +
           std::string(seen_name(r.seen)) + ',' + fixed(r.magnitude, 4) + ',' +
           fixed(r.obscuration, 4) + ',' + instant(r.local_greatest) + ',' +
           fixed(r.altitude_deg, 1) + ',' + std::string(kind_name(r.clock));
    const auto contact_fields = [&](const auto& names) {
      for (const std::string_view name : names) {
        // The header walks the same two name lists in the same order. A solar row finds no lunar
        // contact, nor a lunar row a solar one, and the fields written empty for them keep later
        // values under their columns.
        const SkyContact* c = find_contact(r, name);
        csv += ',' + (c ? instant_text(c->moment) : "") + ',' +
               (c ? fixed(c->body.altitude_deg, 1) : "");
      }
    };
    contact_fields(kSolarContacts);
    contact_fields(kLunarContacts);
    csv += ',' + fixed(r.duration_s, 0) + '\n';
  }
  return csv;
}

std::string instant_with_julian(double moment) {
  const std::string julian = julian_calendar_text(moment);
  return instant_text(moment) + (julian.empty() ? "" : " (Julian " + julian + ")");
}

std::string sky_table(const std::vector<SkyRow>& rows) {
  std::string table;
  for (const SkyRow& r : rows) {
    table += instant_with_julian(r.eclipse.greatest);
    table += r.eclipse.family == Family::Solar ? "  solar " : "  lunar ";
    table += r.eclipse.type;
    table += "  seen " + std::string(seen_name(r.seen));
    if (r.magnitude) table += "  magnitude " + fixed(r.magnitude, 3);
    if (r.obscuration) table += "  obscuration " + fixed(r.obscuration, 3);
    if (r.local_greatest) table += "  greatest here " + instant_with_julian(*r.local_greatest);
    if (r.altitude_deg) table += "  altitude " + fixed(r.altitude_deg, 1);
    table += "  clock " + std::string(r.clock == EclipseKind::NoEclipse ? "-" : kind_name(r.clock));
    for (const SkyContact& c : r.contacts) {
      table += "  " + std::string(c.name) + ' ' + instant_text(c.moment) + " altitude " +
               fixed(c.body.altitude_deg, 1);
    }
    if (r.duration_s) {
      // sky_row sets central together with duration_s, so the word chosen here fits the phase that
      // was timed.
      table += std::string(r.central == Seen::Annular ? "  annularity " : "  totality ") +
               duration_text(*r.duration_s);
    }
    table += '\n';
  }
  // Counts the rows passed in, so eclipses that --seen removed are not in the figure.
  table += std::to_string(rows.size()) + " eclipses\n";
  // Where the reader meets a row seen with negative altitudes: why.
  table +=
      "seen: the Sun's (the Moon's) centre above the horizon, with 34' of refraction, at\n"
      "some instant of the eclipse; the altitudes are geometric, and may all be below 0.\n";
  return table;
}

}  // namespace ulm
