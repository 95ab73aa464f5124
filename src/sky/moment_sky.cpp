#include "sky/moment_sky.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "eclipse_list/civil_time.h"
#include "eclipse_list/clock_windows.h"
#include "sky/legal_time.h"

namespace ulm {

namespace {

bool solar_kind(EclipseKind k) {
  return k == EclipseKind::TotalSolar || k == EclipseKind::PartialSolar;
}

std::string canon_words(const RealEclipse& e) {
  if (e.family == Family::Solar) {
    switch (e.type) {
      case 'T':
        return "total solar eclipse";
      case 'A':
        return "annular solar eclipse";
      case 'H':
        return "hybrid solar eclipse";
      default:
        return "partial solar eclipse";
    }
  }
  switch (e.type) {
    case 'T':
      return "total lunar eclipse";
    case 'P':
      return "partial lunar eclipse";
    default:
      return "penumbral lunar eclipse";
  }
}

// "2015-03-20T09:46:47Z (10:46 CET)", with the Julian date before 1582.
std::string when(double moment) {
  const std::string legal = legal_time_text(moment);
  return instant_with_julian(moment) + (legal.empty() ? "" : " (" + legal + ")");
}

// Whole percent and whole degrees, rounded from the ten-thousandths and the
// tenths the page's table keeps, halves away from zero, so that the page
// says exactly what this text says.
std::string percent(double share) {
  const double ten_thousandths = static_cast<double>(std::llround(share * 10000));
  return std::to_string(std::lround(ten_thousandths / 100)) + "%";
}

std::string degrees(double value) {
  const double tenths = static_cast<double>(std::llround(value * 10));
  return std::to_string(std::lround(tenths / 10));
}

std::string seen_words(const SkyRow& row, const std::string& place_name) {
  std::string text = "Seen from " + place_name + ": ";
  if (row.seen == Seen::None) {
    return text + (row.eclipse.family == Family::Solar && !row.magnitude
                       ? "not seen (the shadow passed elsewhere)"
                       : "not seen (below the horizon)");
  }
  text += std::string(seen_name(row.seen));
  if (row.eclipse.family == Family::Solar) {
    text += ", " + percent(*row.magnitude) + " of the Sun's diameter covered (" +
            percent(*row.obscuration) + " of its disc) at " + when(*row.local_greatest) +
            ", the Sun " + degrees(*row.altitude_deg) + " degrees high";
  } else {
    text += "; greatest at " + when(*row.local_greatest) + ", the Moon " +
            degrees(*row.altitude_deg) + " degrees high";
  }
  return text;
}

std::string eclipse_words(const SkyRow& row) {
  return canon_words(row.eclipse) + " on " + when(row.eclipse.greatest);
}

}  // namespace

MomentSky moment_sky(double moment, const std::vector<RealEclipse>& eclipses, const Place& place) {
  MomentSky sky;
  sky.moment = moment;
  sky.clock = step_kind(moment);
  const Observer observer = observer_at(place);

  const RealEclipse* nearest = nullptr;
  const RealEclipse* same_family = nullptr;
  const auto first =
      std::lower_bound(eclipses.begin(), eclipses.end(), moment - kNearDays,
                       [](const RealEclipse& e, double m) { return e.greatest < m; });
  for (auto e = first; e != eclipses.end() && e->greatest <= moment + kNearDays; ++e) {
    const double apart = std::abs(e->greatest - moment);
    if (!nearest || apart < std::abs(nearest->greatest - moment)) nearest = &*e;
    const bool family = (e->family == Family::Solar) == solar_kind(sky.clock);
    if (family && (!same_family || apart < std::abs(same_family->greatest - moment))) {
      same_family = &*e;
    }
  }
  if (nearest) sky.nearest = sky_row(*nearest, observer);
  if (sky.clock != EclipseKind::NoEclipse) {
    sky.verdict = !same_family ? ClockVerdict::Wrong
                  : std::abs(same_family->greatest - moment) <= kClockRightDays
                      ? ClockVerdict::Right
                      : ClockVerdict::Off;
  }
  if (!nearest) {
    for (auto e = first; e != eclipses.end(); ++e) {
      SkyRow row = sky_row(*e, observer);
      if (row.seen != Seen::None) {
        sky.next_seen = row;
        break;
      }
    }
  }
  return sky;
}

std::string moment_sky_text(const MomentSky& sky, const std::string& place_name) {
  std::string text = "The real sky over " + place_name + " at " + moment_text(sky.moment) + "Z\n";
  // The picture names the clock's kind; the text names its family.
  if (sky.clock != EclipseKind::NoEclipse) {
    text += std::string("The clock shows a ") + (solar_kind(sky.clock) ? "solar" : "lunar") +
            " eclipse.\n";
  }
  switch (sky.verdict) {
    case ClockVerdict::NoneNamed:
      break;
    case ClockVerdict::Right:
      text += "The clock is right: the real eclipse was within a day.\n";
      break;
    case ClockVerdict::Off:
      text += "The clock is off: the real eclipse was more than a day away.\n";
      break;
    case ClockVerdict::Wrong:
      text += "The clock's model errs here: no such eclipse took place within 20 days.\n";
      break;
  }
  if (sky.nearest) {
    text += "Nearest real eclipse: " + eclipse_words(*sky.nearest) + ".\n";
    text += seen_words(*sky.nearest, place_name) + ".\n";
  } else if (sky.next_seen) {
    text += "No eclipse within 20 days. Next eclipse seen from " + place_name + ": " +
            eclipse_words(*sky.next_seen) + ".\n";
    text += seen_words(*sky.next_seen, place_name) + ".\n";
  } else {
    text += "No eclipse within 20 days, and none seen from " + place_name +
            " later within the canons.\n";
  }
  return text;
}

}  // namespace ulm
