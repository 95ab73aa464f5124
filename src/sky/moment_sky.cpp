/*
 * Finds the real eclipse nearest to one clock moment, judges the clock's own eclipse against the
 * canons, and puts the result into English. moment_sky gathers the facts into a MomentSky by
 * searching the time-ordered list around the moment; moment_sky_text then only words them,
 * choosing its sentences by which optional parts are filled. The helpers between them build one
 * sentence or block each and share a single Instants object, which writes the times and records
 * which of them had no legal time. Its note is therefore asked for last, although it is printed
 * near the top.
 */
#include "sky/moment_sky.h"

#include <algorithm>
#include <cmath>

#include "eclipse_list/civil_time.h"
#include "eclipse_list/clock_windows.h"

namespace ulm {

namespace {

// Half-open range: the last second of kCanonLastYear is inside, the first second of the year after
// is not.
bool within_canons(int64_t seconds) {
  return seconds >= seconds_of_date({kCanonFirstYear, 1, 1}) &&
         seconds < seconds_of_date({kCanonLastYear + 1, 1, 1});
}

}  // namespace

// NoEclipse would fall in with the lunar kinds here, so a caller has to test for it before relying
// on the result.
Family kind_family(EclipseKind kind) {
  return kind == EclipseKind::TotalSolar || kind == EclipseKind::PartialSolar ? Family::Solar
                                                                              : Family::Lunar;
}

MomentSky moment_sky(int64_t seconds, const std::vector<RealEclipse>& eclipses,
                     const Place& place) {
  // Outside the canons the early return leaves the clock's kind, the verdict, both rows and the
  // hands at their defaults, so a reader must check within_canons before using hands.
  MomentSky sky;
  sky.seconds = seconds;
  sky.moment = static_cast<double>(seconds) / 86400.0;
  sky.within_canons = within_canons(seconds);
  if (!sky.within_canons) return sky;
  const double moment = sky.moment;
  sky.clock = step_kind(moment);
  sky.hands = hand_errors(moment);
  const Observer observer = observer_at(place);

  // Two searches share one pass: the nearest eclipse of either family, for the text, and the
  // nearest of the family the clock names, for the verdict. They can differ, so a Wrong verdict
  // may still come with a nearest eclipse of the other family.
  const RealEclipse* nearest = nullptr;
  const RealEclipse* same_family = nullptr;
  // The binary search needs the list sorted by greatest instant. It lands on the first eclipse not
  // earlier than 20 days before the moment; the loop then stops after the first one later than 20
  // days past it, both limits included.
  const auto first =
      std::lower_bound(eclipses.begin(), eclipses.end(), moment - kNearDays,
                       [](const RealEclipse& e, double m) { return e.greatest < m; });
  for (auto e = first; e != eclipses.end() && e->greatest <= moment + kNearDays; ++e) {
    const double apart = std::abs(e->greatest - moment);
    // The strict comparison keeps the earlier eclipse when two are equally far away.
    if (!nearest || apart < std::abs(nearest->greatest - moment)) nearest = &*e;
    // With NoEclipse this compares against the lunar family, which does no harm: same_family is
    // read only when the clock names an eclipse.
    const bool family = e->family == kind_family(sky.clock);
    if (family && (!same_family || apart < std::abs(same_family->greatest - moment))) {
      same_family = &*e;
    }
  }
  if (nearest) {
    sky.nearest = sky_row(*nearest, observer);
    sky.nearest->clock = clock_verdict(*nearest);
  }
  // Example: the clock names a solar eclipse. A real solar one 12 days away gives Off; if the only
  // eclipse in the window is a lunar one 3 days away, same_family stays null and the verdict is
  // Wrong.
  if (sky.clock != EclipseKind::NoEclipse) {
    sky.verdict = !same_family ? ClockVerdict::Wrong
                  : std::abs(same_family->greatest - moment) <= kClockRightDays
                      ? ClockVerdict::Right
                      : ClockVerdict::Off;
  }
  // With nothing in the window, `first` already points past moment + 20 days, so this walk meets
  // only later eclipses. It works out a row for each until one is seen, and leaves next_seen empty
  // if the list runs out.
  if (!nearest) {
    for (auto e = first; e != eclipses.end(); ++e) {
      SkyRow row = sky_row(*e, observer);
      if (row.seen != Seen::None) {
        row.clock = clock_verdict(*e);
        sky.next_seen = row;
        break;
      }
    }
  }
  return sky;
}

std::string canon_words(const RealEclipse& e) {
  return std::string(eclipse_type_name(e)) + " " + std::string(family_name(e.family)) + " eclipse";
}

namespace {

std::string percent(double share, Seen seen) {
  return std::to_string(covered_percent(share, seen)) + "%";
}

// "a day", "20 days": the verdict's spans as the text says them.
std::string days_words(double days) {
  const long whole = std::lround(days);
  return whole == 1 ? "a day" : std::to_string(whole) + " days";
}

// "the Moon 12 degrees high", "the Sun 5 degrees below the horizon": whole
// degrees, halves away from zero.
std::string altitude_words(const char* body, double altitude_deg) {
  // Rounding comes before the choice of words: 0.4 degrees reads "on the horizon", -0.5 reads "1
  // degree below the horizon".
  const long degrees = std::lround(altitude_deg);
  const long size = std::abs(degrees);
  const std::string amount = std::to_string(size) + (size == 1 ? " degree" : " degrees");
  if (degrees > 0) return std::string(body) + " " + amount + " high";
  if (degrees < 0) return std::string(body) + " " + amount + " below the horizon";
  return std::string(body) + " on the horizon";
}

// The text's instants: UT, with the Julian date before 1582 and the legal
// time where it is known; it remembers the instants it gave in UT alone,
// so that the text can say why.
class Instants {
 public:
  explicit Instants(const LegalTime& legal) : legal_(legal) {}

  // "2015-03-20T09:46:47Z (10:47 CET)"; the legal time to the minute as
  // every text of the sky shows one (nearest_minute).
  std::string at_second(int64_t seconds, bool to_the_second = true) {
    // The heading asks for minutes only; the other instants go through when() and show seconds.
    std::string text = to_the_second ? instant_with_julian(static_cast<double>(seconds) / 86400.0)
                                     : moment_text(static_cast<double>(seconds) / 86400.0) + "Z";
    const std::optional<ZoneOffset> offset = legal_.at(seconds);
    if (!offset) {
      // Moments here count from the clock epoch, the zone's span in Unix seconds, hence the shift.
      // `from` belongs to the span, `until` does not.
      if (legal_.span() && seconds + kEpochUnixSeconds < legal_.span()->from) before_ = true;
      if (legal_.span() && seconds + kEpochUnixSeconds >= legal_.span()->until) after_ = true;
      ut_alone_ = true;
      return text;
    }
    // "YYYY-MM-DDTHH:MM": the time of day is its last five letters.
    const std::string local = minute_text(seconds + offset->seconds);
    return text + " (" + local.substr(local.size() - 5) + " " + offset->abbreviation + ")";
  }
  // Rounds to a whole second first, so that the UT and the legal time describe the same instant.
  std::string when(double moment) { return at_second(whole_seconds(moment)); }

  // Why some instants are UT alone; empty when none is.
  std::string note() const {
    // Reports only on instants already given, so it must be called after the whole text is built.
    // Both the "before" and the "from" sentence can appear when the text spans the zone's two
    // limits.
    if (!ut_alone_) return "";
    const std::string& zone = legal_.zone();
    if (zone.empty()) return "Times are in UT alone: no time zone was given for this place.\n";
    if (!legal_.span()) {
      return "Times are in UT alone: the time zone database does not know " + zone + ".\n";
    }
    std::string text;
    if (before_) {
      text += "Times before " + utc_text(legal_.span()->from - kEpochUnixSeconds) +
              " are in UT alone: the time zone database knows no legal time for " + zone +
              " before then.\n";
    }
    if (after_) {
      text += "Times from " + utc_text(legal_.span()->until - kEpochUnixSeconds) +
              " on are in UT alone: the time zone database's rules for " + zone +
              " are only a forecast then.\n";
    }
    return text;
  }

 private:
  // Held by reference: the LegalTime must outlive this object.
  const LegalTime& legal_;
  bool ut_alone_ = false;
  bool before_ = false;
  bool after_ = false;
};

// A solar row without a magnitude means the shadow missed the place; any other unseen row is put
// down to the horizon. Once `seen` is not None, the optional values read below must be filled.
std::string seen_words(const SkyRow& row, const std::string& place_name, Instants& instants) {
  std::string text = "Seen from " + place_name + ": ";
  if (row.seen == Seen::None) {
    return text + (row.eclipse.family == Family::Solar && !row.magnitude
                       ? "not seen (the shadow passed elsewhere)"
                       : "not seen (below the horizon)");
  }
  text += std::string(seen_name(row.seen));
  if (row.eclipse.family == Family::Solar) {
    text += ", " + percent(*row.magnitude, row.seen) + " of the Sun's diameter covered (" +
            percent(*row.obscuration, row.seen) + " of its disc) at " +
            instants.when(*row.local_greatest) + ", " +
            altitude_words("the Sun", *row.altitude_deg);
  } else {
    text += "; greatest at " + instants.when(*row.local_greatest) + ", " +
            altitude_words("the Moon", *row.altitude_deg);
  }
  return text;
}

// What happens at a contact, by its name.
const char* contact_event(const SkyRow& row, std::string_view name) {
  // Only C2 and C3 depend on this; a central phase that is not annular is worded as total.
  const bool annular = row.central == Seen::Annular;
  if (name == "C1") return "first contact";
  if (name == "C2") return annular ? "annularity begins" : "totality begins";
  if (name == "C3") return annular ? "annularity ends" : "totality ends";
  if (name == "C4") return "last contact";
  if (name == "P1") return "penumbral eclipse begins";
  if (name == "U1") return "partial eclipse begins";
  if (name == "U2") return "total eclipse begins";
  if (name == "U3") return "total eclipse ends";
  if (name == "U4") return "partial eclipse ends";
  // Every name not matched above ends here.
  return "penumbral eclipse ends";
}

// The contacts a line each, with the Sun's altitude and azimuth or the
// Moon's altitude, then the duration of totality or annularity; nothing
// where the eclipse did not reach the place.
std::string contact_words(const SkyRow& row, const std::string& place_name, Instants& instants) {
  if (row.contacts.empty()) return "";
  const bool solar = row.eclipse.family == Family::Solar;
  std::string text = std::string("Contacts, with the ") + (solar ? "Sun" : "Moon") + " seen from " +
                     place_name + ":\n";
  for (const SkyContact& c : row.contacts) {
    text += "  " + std::string(contact_event(row, c.name)) + " (" + std::string(c.name) + ") at " +
            instants.when(c.moment) + ", " +
            altitude_words(solar ? "the Sun" : "the Moon", c.body.altitude_deg);
    // The remainder turns a rounded 360 back into 0: 359.7 degrees reads "azimuth 0 degrees".
    if (solar)
      text += ", azimuth " + std::to_string(std::lround(c.body.azimuth_deg) % 360) + " degrees";
    text += '\n';
  }
  if (row.duration_s) {
    text += std::string("Duration of ") +
            (row.central == Seen::Annular ? "annularity" : "totality") + ": " +
            duration_text(*row.duration_s) + ".\n";
  }
  return text;
}

// Gives the canon's greatest instant, the same for every place; seen_words gives the place's own.
std::string eclipse_words(const SkyRow& row, Instants& instants) {
  return canon_words(row.eclipse) + " on " + instants.when(row.eclipse.greatest);
}

// Empty when the clock names no eclipse, since the verdict is then NoneNamed too.
std::string verdict_words(const MomentSky& sky) {
  // The picture names the clock's kind; the text names its family.
  std::string text;
  if (sky.clock != EclipseKind::NoEclipse) {
    text += "The clock shows a " + std::string(family_name(kind_family(sky.clock))) + " eclipse.\n";
  }
  switch (sky.verdict) {
    case ClockVerdict::NoneNamed:
      break;
    case ClockVerdict::Right:
      text +=
          "The clock is right: the real eclipse was within " + days_words(kClockRightDays) + ".\n";
      break;
    case ClockVerdict::Off:
      text += "The clock is off: the real eclipse was more than " + days_words(kClockRightDays) +
              " away.\n";
      break;
    case ClockVerdict::Wrong:
      text += "The clock's model errs here: no such eclipse took place within " +
              days_words(kNearDays) + ".\n";
      break;
  }
  return text;
}

// A number with `decimals` decimals, "%.*f".
std::string fixed(double value, int decimals) {
  char text[32];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

// The three hands' angles, "sun 146.25, moon 146.25, dragon 133.25 degrees".
std::string angles_words(const HandAngles& a) {
  return "sun " + fixed(a.sun, 2) + ", moon " + fixed(a.moon, 2) + ", dragon " +
         fixed(a.dragon, 2) + " degrees";
}

// "3.25 degrees ahead of" / "behind" in the turn of the hands (clockwise).
std::string turn_words(double deg) {
  // The sign becomes a word and the number loses it: -1.5 reads "1.50 degrees behind". Zero counts
  // as ahead.
  return fixed(std::abs(deg), 2) + (deg >= 0 ? " degrees ahead of" : " degrees behind");
}

// The clock's hands against the real sky's, in degrees and as time.
std::string hands_words(const HandErrors& h) {
  const char* phase = h.near_full ? "full" : "new";
  const double hours = std::abs(h.moon_hours);
  return "The clock's hands: " + angles_words(h.clock) +
         ".\nThe real sky's:   " + angles_words(h.real) + ".\nThe real Sun stands " +
         turn_words(h.sun_deg) + " the sun hand: the equation of time is " +
         fixed(h.equation_of_time_minutes, 1) + " minutes.\nThe real Moon stands " +
         turn_words(h.moon_deg) + " the moon hand, the real line of the nodes " +
         turn_words(h.dragon_deg) + " the dragon hand.\nThe real Moon is " +
         fixed(std::abs(h.moon_lag_deg), 2) +
         (h.moon_lag_deg >= 0 ? " degrees behind" : " degrees ahead of") +
         " the clock's in its course from the Sun: the real " + phase + " moon comes " +
         fixed(hours, 1) + (h.moon_hours >= 0 ? " hours later" : " hours earlier") +
         " than the clock's.\n";
}

}  // namespace

std::string moment_sky_text(const MomentSky& sky, const std::string& place_name,
                            const LegalTime& legal) {
  Instants instants(legal);
  // Also made through Instants, so that a heading without legal time is explained by the note.
  const std::string heading =
      "The real sky over " + place_name + " at " + instants.at_second(sky.seconds, false) + "\n";
  std::string text;
  if (!sky.within_canons) {
    text += "The canons of real eclipses cover the years " + std::to_string(kCanonFirstYear) +
            " to " + std::to_string(kCanonLastYear) + ": nothing is known of this moment.\n";
  } else {
    text += verdict_words(sky);
    if (sky.nearest) {
      text += "Nearest real eclipse: " + eclipse_words(*sky.nearest, instants) + ".\n";
      text += seen_words(*sky.nearest, place_name, instants) + ".\n";
      text += contact_words(*sky.nearest, place_name, instants);
    } else if (sky.next_seen) {
      text += "No eclipse within " + days_words(kNearDays) + ". Next eclipse seen from " +
              place_name + ": " + eclipse_words(*sky.next_seen, instants) + ".\n";
      text += seen_words(*sky.next_seen, place_name, instants) + ".\n";
      text += contact_words(*sky.next_seen, place_name, instants);
    } else {
      text += "No eclipse within " + days_words(kNearDays) + ", and none seen from " + place_name +
              " later within the canons.\n";
    }
    // Safe to dereference only in this branch, as moment_sky fills the hands for every moment
    // within the canons.
    text += hands_words(*sky.hands);
  }
  // The note is taken here, once heading and text have both passed their instants through
  // `instants`; asked for earlier, it would miss some.
  return heading + instants.note() + text;
}

}  // namespace ulm
