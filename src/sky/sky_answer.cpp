/*
 * Turns a query for one moment and one place into a single JSON object, built by joining strings.
 * The sky is worked out once by moment_sky, and small helpers each write one part of the result as
 * a complete JSON value, which the outermost function sets under its key. The eclipse's global
 * figures, the place's view and the shadow's point are computed only while their parts are
 * written. Where something does not apply, the helpers write null and the key stays, so a reader
 * finds the same outer keys in each answer. The caller's LegalTime is passed down to wherever an
 * instant needs its local time.
 */
#include "sky/sky_answer.h"

#include <algorithm>
#include <cmath>

#include "eclipse_list/civil_time.h"
#include "sky/json.h"
#include "sky/local_eclipse.h"
#include "sky/lunar_shadow.h"
#include "sky/moment_sky.h"
#include "sky/place_view.h"
#include "sky/solar_shadow.h"

namespace ulm {

namespace {

// An empty text from julian_date_text means there is no Julian date to show, and becomes null
// rather than an empty string.
std::string julian_json(int64_t seconds) {
  const std::string julian = julian_date_text(seconds);
  return julian.empty() ? "null" : json_string(julian);
}

// Writes one instant twice, to the second and to the minute, each in UT and in local time. The
// zone's offset is looked up once, at the unrounded second, so both local texts use the same
// offset. The minute's Julian date is taken again from the rounded instant, because rounding can
// carry past midnight into another date.
std::string instant_json(int64_t seconds, const LegalTime& legal) {
  const std::optional<ZoneOffset> offset = legal.at(seconds);
  // Without an offset both local texts become null. The formatter is a parameter because
  // local_text takes the offset separately, while the minute's text needs it added to the instant
  // first.
  const auto local = [&](const auto& text) {
    return offset ? json_string(text(seconds, offset->seconds)) : std::string("null");
  };
  return "{\"ut\":" + json_string(utc_text(seconds)) + ",\"julian_date\":" + julian_json(seconds) +
         ",\"local\":" + local(local_text) +
         ",\"minute\":{\"ut\":" + json_string(minute_text(seconds)) +
         ",\"julian_date\":" + julian_json(nearest_minute(seconds)) + ",\"local\":" +
         local([](int64_t at, int offset_seconds) { return minute_text(at + offset_seconds); }) +
         "}}";
}

std::string optional_fixed(const std::optional<double>& value) {
  return value ? json_fixed(*value, 4) : "null";
}

// Gives a reason only for an eclipse that was not seen, else a null pointer. A solar row without a
// magnitude is "elsewhere"; the remaining unseen rows, lunar ones included whatever their
// magnitude, are "below_horizon".
const char* not_seen_name(const SkyRow& row) {
  if (row.seen != Seen::None) return nullptr;
  return row.eclipse.family == Family::Solar && !row.magnitude ? "elsewhere" : "below_horizon";
}

// The clock's kind as one letter: upper case solar, lower case lunar.
const char* clock_letter(EclipseKind kind) {
  // With no default case, a compiler that checks enum switches can point out a kind added later
  // without a letter.
  switch (kind) {
    case EclipseKind::TotalSolar:
      return "T";
    case EclipseKind::PartialSolar:
      return "P";
    case EclipseKind::TotalLunar:
      return "t";
    case EclipseKind::PartialLunar:
      return "p";
    case EclipseKind::Penumbral:
      return "u";
    case EclipseKind::NoEclipse:
      break;
  }
  return nullptr;
}

std::string name_or_null(const char* name) {
  return name ? json_string(name) : "null";
}

// An instant with the body's altitude and azimuth then.
std::string contact_json(const SkyContact* contact, const LegalTime& legal) {
  if (!contact) return "null";
  // Exactly one character is cut below, so instant_json must go on ending in the brace of its
  // outer object; altitude and azimuth then become members beside "ut" and "local".
  std::string json = instant_json(whole_seconds(contact->moment), legal);
  json.pop_back();  // the instant's closing brace
  return json + ",\"altitude\":" + json_fixed(contact->body.altitude_deg, 4) +
         ",\"azimuth\":" + json_fixed(contact->body.azimuth_deg, 4) + '}';
}

// A row with no contacts at all gives null. Otherwise each name in the family's list gets its key,
// with null for a contact that the row lacks, so the set of keys depends on the family alone.
std::string contacts_json(const SkyRow& row, const LegalTime& legal) {
  if (row.contacts.empty()) return "null";
  const auto of = [&](const auto& names) {
    std::string json;
    for (const std::string_view name : names) {
      // The still empty string marks the first name, which opens the object; later names follow a
      // comma.
      json += json.empty() ? '{' : ',';
      json += json_string(contact_key(name)) + ':' + contact_json(find_contact(row, name), legal);
    }
    return json + '}';
  };
  return row.eclipse.family == Family::Solar ? of(kSolarContacts) : of(kLunarContacts);
}

// Four decimals of a degree of latitude are about 11 m on the ground.
std::string point_json(const GeoPoint& p) {
  return "{\"latitude\":" + json_fixed(p.latitude_deg, 4) +
         ",\"longitude\":" + json_fixed(p.longitude_deg, 4) + '}';
}

// The two families give different members: only a solar eclipse has a path width and a central
// duration, and either is null when solar_global leaves it unset.
std::string global_json(const RealEclipse& e) {
  if (e.family == Family::Solar) {
    const SolarGlobal g = solar_global(e);
    return "{\"gamma\":" + json_fixed(g.gamma, 4) + ",\"magnitude\":" + json_fixed(g.magnitude, 4) +
           ",\"point\":" + point_json(g.greatest_point) +
           ",\"path_width\":" + (g.path_width_km ? json_fixed(*g.path_width_km, 1) : "null") +
           ",\"central_duration\":" +
           (g.central_duration_s ? json_fixed(*g.central_duration_s, 1) : "null") + '}';
  }
  const LunarGlobal g = lunar_global(e);
  return "{\"gamma\":" + json_fixed(g.gamma, 4) +
         ",\"penumbral_magnitude\":" + json_fixed(g.penumbral_magnitude, 4) +
         ",\"umbral_magnitude\":" + json_fixed(g.umbral_magnitude, 4) +
         ",\"sublunar\":" + point_json(g.sublunar) + '}';
}

// Where the axis of the nearest solar eclipse's shadow meets the Earth at
// the moment, "lat,lon" to two decimals; null for a lunar eclipse, or
// where the axis misses the Earth then.
std::string shadow_json(const MomentSky& sky) {
  if (!sky.nearest || sky.nearest->eclipse.family != Family::Solar) return "null";
  const RealEclipse& e = sky.nearest->eclipse;
  // Both instants are in days, while the span is read in hours from greatest eclipse: 0.05 days
  // after it gives 1.2. Beyond kSpanHours on either side the result is null, before any span is
  // built.
  const double hours = (sky.moment - e.greatest) * 24.0;
  if (std::abs(hours) > kSpanHours) return "null";
  const ShadowAxis axis = shadow_axis(eclipse_span(e), hours);
  if (!axis.meets_earth) return "null";
  return json_string(json_fixed(axis.point.latitude_deg, 2) + ',' +
                     json_fixed(axis.point.longitude_deg, 2));
}

// The solar magnitude and obscuration a place saw as the texts word them.
std::string percent_json(const SkyRow& row) {
  // This test must stay ahead of the dereferences below, which rely on a solar row that was seen
  // having both its magnitude and its obscuration.
  if (row.eclipse.family != Family::Solar || row.seen == Seen::None) return "null";
  return "{\"magnitude\":" + std::to_string(covered_percent(*row.magnitude, row.seen)) +
         ",\"obscuration\":" + std::to_string(covered_percent(*row.obscuration, row.seen)) + '}';
}

// Serves the nearest eclipse and the next one seen alike, so both have the same members. The
// greatest instant of the eclipse itself is always written, while the place's own greatest may be
// null.
std::string eclipse_json(const std::optional<SkyRow>& row, const LegalTime& legal) {
  if (!row) return "null";
  const RealEclipse& e = row->eclipse;
  return "{\"catalogue\":" + json_string(e.catalogue) +
         ",\"family\":" + json_string(family_name(e.family)) +
         ",\"type\":" + json_string(eclipse_type_name(e)) +
         ",\"greatest\":" + instant_json(whole_seconds(e.greatest), legal) +
         ",\"seen\":" + json_string(seen_name(row->seen)) +
         ",\"not_seen\":" + name_or_null(not_seen_name(*row)) +
         ",\"magnitude\":" + optional_fixed(row->magnitude) +
         ",\"obscuration\":" + optional_fixed(row->obscuration) +
         ",\"percent\":" + percent_json(*row) + ",\"local_greatest\":" +
         (row->local_greatest ? instant_json(whole_seconds(*row->local_greatest), legal) : "null") +
         ",\"altitude\":" + optional_fixed(row->altitude_deg) +
         ",\"clock\":" + name_or_null(clock_letter(row->clock)) +
         ",\"contacts\":" + contacts_json(*row, legal) +
         ",\"duration\":" + (row->duration_s ? json_fixed(*row->duration_s, 1) : "null") +
         ",\"global\":" + global_json(e) + '}';
}

// The family of the clock's kind, null for none.
std::string clock_family_json(EclipseKind kind) {
  // The kind without an eclipse is answered here, so kind_family is asked only about real kinds.
  if (kind == EclipseKind::NoEclipse) return "null";
  return json_string(family_name(kind_family(kind)));
}

// Having no verdict is the word "none", not null as for a missing clock letter.
const char* verdict_name(ClockVerdict verdict) {
  switch (verdict) {
    case ClockVerdict::Right:
      return "right";
    case ClockVerdict::Off:
      return "off";
    case ClockVerdict::Wrong:
      return "wrong";
    case ClockVerdict::NoneNamed:
      break;
  }
  return "none";
}

// The legal span is in Unix seconds but utc_text counts from the clock epoch, hence the
// subtraction: a bound equal to kEpochUnixSeconds becomes 0, the epoch itself.
std::string zone_json(const LegalTime& legal) {
  if (!legal.span()) return "null";
  return "{\"name\":" + json_string(legal.zone()) +
         ",\"from\":" + json_string(utc_text(legal.span()->from - kEpochUnixSeconds)) +
         ",\"until\":" + json_string(utc_text(legal.span()->until - kEpochUnixSeconds)) + '}';
}

// The place's own view of the nearest eclipse (VIEW of the header), null
// where nothing applies.
std::string view_json(const MomentSky& sky, const SkyQuery& query, const LegalTime& legal) {
  if (!sky.nearest) return "null";
  const std::optional<PlaceView> view =
      place_view(sky.nearest->eclipse, observer_at(query.place), query.seconds);
  // A solar eclipse that does not reach the place has no view, even though it is the nearest.
  if (!view) return "null";
  // Four decimals of a degree are 0.36 arcseconds, fine beside discs about half a degree wide.
  const auto number = [](double value) { return json_fixed(value, 4); };
  // The members common to both families; the object is left open here and each branch below closes
  // it.
  std::string json = "{\"family\":" + json_string(family_name(view->family)) +
                     ",\"at\":" + instant_json(whole_seconds(view->moment), legal) +
                     ",\"shown\":" + json_string(view->at_moment ? "moment" : "greatest");
  if (view->family == Family::Solar) {
    const SolarView& v = view->solar;
    // The Sun is the frame's origin, so it has no x or y. The magnitude is negative while the
    // discs are apart and is written so, but the percentage is taken from at least 0: a magnitude
    // of -0.12 is worded as 0 is.
    return json + ",\"phase\":" + json_string(seen_name(v.phase)) +
           ",\"sun\":{\"radius\":" + number(v.sun_radius_deg) +
           ",\"altitude\":" + number(v.sun.altitude_deg) +
           ",\"azimuth\":" + number(v.sun.azimuth_deg) +
           "},\"moon\":{\"radius\":" + number(v.moon_radius_deg) +
           ",\"x\":" + number(v.moon_x_deg) + ",\"y\":" + number(v.moon_y_deg) +
           "},\"magnitude\":" + number(v.magnitude) + ",\"obscuration\":" + number(v.obscuration) +
           ",\"percent\":" + std::to_string(covered_percent(std::max(0.0, v.magnitude), v.phase)) +
           ",\"horizon\":" + number(v.horizon_y_deg) + '}';
  }
  // Here the origin is the shadow's axis, so umbra and penumbra are bare radii and the Moon
  // carries both its offset and its place in the sky.
  const LunarView& v = view->lunar;
  return json + ",\"phase\":" + json_string(seen_name(v.phase)) +
         ",\"moon\":{\"radius\":" + number(v.moon_radius_deg) + ",\"x\":" + number(v.moon_x_deg) +
         ",\"y\":" + number(v.moon_y_deg) + ",\"altitude\":" + number(v.moon.altitude_deg) +
         ",\"azimuth\":" + number(v.moon.azimuth_deg) +
         "},\"umbra\":" + number(v.umbra_radius_deg) +
         ",\"penumbra\":" + number(v.penumbra_radius_deg) +
         ",\"umbral_magnitude\":" + number(v.umbral_magnitude) +
         ",\"penumbral_magnitude\":" + number(v.penumbral_magnitude) +
         ",\"horizon\":" + number(v.horizon_y_deg) + '}';
}

std::string angles_json(const HandAngles& a) {
  return "{\"sun\":" + json_fixed(a.sun, 4) + ",\"moon\":" + json_fixed(a.moon, 4) +
         ",\"dragon\":" + json_fixed(a.dragon, 4) + '}';
}

// The differences are written as HandErrors holds them, not subtracted from the angles printed
// beside them. For the dragon they can disagree with such a subtraction, since the nodes are
// compared as a line: angles of 10 and 190 degrees lie on the same one.
std::string hands_json(const std::optional<HandErrors>& h) {
  if (!h) return "null";
  return "{\"clock\":" + angles_json(h->clock) + ",\"real\":" + angles_json(h->real) +
         ",\"difference\":{\"sun\":" + json_fixed(h->sun_deg, 4) +
         ",\"moon\":" + json_fixed(h->moon_deg, 4) + ",\"dragon\":" + json_fixed(h->dragon_deg, 4) +
         ",\"moon_lag\":" + json_fixed(h->moon_lag_deg, 4) +
         "},\"equation_of_time_minutes\":" + json_fixed(h->equation_of_time_minutes, 2) +
         ",\"moon_hours\":" + json_fixed(h->moon_hours, 2) +
         ",\"syzygy\":" + json_string(h->near_full ? "full" : "new") + '}';
}

}  // namespace

std::string sky_answer_json(const SkyQuery& query, const std::vector<RealEclipse>& canons,
                            const LegalTime& legal) {
  // The one result feeds the nearest eclipse, the view and the shadow, which therefore all speak
  // of the same eclipse.
  const MomentSky sky = moment_sky(query.seconds, canons, query.place);
  const Place& p = query.place;
  // The day limits go through lround because to_string of a double would add six decimals,
  // 3.000000 for 3.
  return "{\"at\":" + json_string(utc_text(query.seconds)) +
         ",\"place\":{\"latitude\":" + json_fixed(p.latitude_deg, 4) +
         ",\"longitude\":" + json_fixed(p.longitude_deg, 4) +
         ",\"height\":" + json_fixed(p.height_m, 1) + "},\"zone\":" + zone_json(legal) +
         ",\"within_canons\":" + (sky.within_canons ? "true" : "false") +
         ",\"clock\":{\"family\":" + clock_family_json(sky.clock) +
         ",\"verdict\":" + json_string(verdict_name(sky.verdict)) +
         "},\"days\":{\"near\":" + std::to_string(std::lround(kNearDays)) +
         ",\"right\":" + std::to_string(std::lround(kClockRightDays)) +
         "},\"nearest\":" + eclipse_json(sky.nearest, legal) +
         ",\"next_seen\":" + eclipse_json(sky.next_seen, legal) +
         ",\"view\":" + view_json(sky, query, legal) + ",\"shadow\":" + shadow_json(sky) +
         ",\"hands\":" + hands_json(sky.hands) + '}';
}

std::string sky_answer_json(const SkyQuery& query, const std::vector<RealEclipse>& canons,
                            const ZoneClock& clock) {
  // The temporary LegalTime lives until the call has returned, and the answer is a string of its
  // own, so nothing refers to it afterwards.
  return sky_answer_json(query, canons, LegalTime(query.zone, clock));
}

}  // namespace ulm
