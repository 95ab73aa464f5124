#include "sky/sky_answer.h"

#include "eclipse_list/civil_time.h"
#include "sky/json.h"
#include "sky/moment_sky.h"

namespace ulm {

namespace {

std::string instant_json(int64_t seconds, const LegalTime& legal) {
  const std::string julian = julian_date_text(seconds);
  const std::optional<ZoneOffset> offset = legal.at(seconds);
  return "{\"ut\":" + json_string(utc_text(seconds)) +
         ",\"julian_date\":" + (julian.empty() ? "null" : json_string(julian)) +
         ",\"local\":" + (offset ? json_string(local_text(seconds, offset->seconds)) : "null") +
         '}';
}

std::string optional_fixed(const std::optional<double>& value) {
  return value ? json_fixed(*value, 4) : "null";
}

const char* not_seen_name(const SkyRow& row) {
  if (row.seen != Seen::None) return nullptr;
  return row.eclipse.family == Family::Solar && !row.magnitude ? "elsewhere" : "below_horizon";
}

// The clock's kind as one letter: upper case solar, lower case lunar.
const char* clock_letter(EclipseKind kind) {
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

std::string eclipse_json(const std::optional<SkyRow>& row, const LegalTime& legal) {
  if (!row) return "null";
  const RealEclipse& e = row->eclipse;
  return "{\"catalogue\":" + json_string(e.catalogue) +
         ",\"family\":" + json_string(e.family == Family::Solar ? "solar" : "lunar") +
         ",\"type\":" + json_string(eclipse_type_name(e)) +
         ",\"greatest\":" + instant_json(whole_seconds(e.greatest), legal) +
         ",\"seen\":" + json_string(seen_name(row->seen)) +
         ",\"not_seen\":" + name_or_null(not_seen_name(*row)) +
         ",\"magnitude\":" + optional_fixed(row->magnitude) +
         ",\"obscuration\":" + optional_fixed(row->obscuration) + ",\"local_greatest\":" +
         (row->local_greatest ? instant_json(whole_seconds(*row->local_greatest), legal) : "null") +
         ",\"altitude\":" + optional_fixed(row->altitude_deg) +
         ",\"clock\":" + name_or_null(clock_letter(row->clock)) + '}';
}

const char* family_name(EclipseKind kind) {
  switch (kind) {
    case EclipseKind::TotalSolar:
    case EclipseKind::PartialSolar:
      return "solar";
    case EclipseKind::NoEclipse:
      return nullptr;
    default:
      return "lunar";
  }
}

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

std::string zone_json(const LegalTime& legal) {
  if (!legal.span()) return "null";
  return "{\"name\":" + json_string(legal.zone()) +
         ",\"from\":" + json_string(utc_text(legal.span()->from - kEpochUnixSeconds)) +
         ",\"until\":" + json_string(utc_text(legal.span()->until - kEpochUnixSeconds)) + '}';
}

}  // namespace

std::string sky_answer_json(const SkyQuery& query, const std::vector<RealEclipse>& canons,
                            const LegalTime& legal) {
  const MomentSky sky = moment_sky(query.seconds, canons, query.place);
  const Place& p = query.place;
  return "{\"at\":" + json_string(utc_text(query.seconds)) +
         ",\"place\":{\"latitude\":" + json_fixed(p.latitude_deg, 4) +
         ",\"longitude\":" + json_fixed(p.longitude_deg, 4) +
         ",\"height\":" + json_fixed(p.height_m, 1) + "},\"zone\":" + zone_json(legal) +
         ",\"within_canons\":" + (sky.within_canons ? "true" : "false") +
         ",\"clock\":{\"family\":" + name_or_null(family_name(sky.clock)) +
         ",\"verdict\":" + json_string(verdict_name(sky.verdict)) +
         "},\"nearest\":" + eclipse_json(sky.nearest, legal) +
         ",\"next_seen\":" + eclipse_json(sky.next_seen, legal) + '}';
}

std::string sky_answer_json(const SkyQuery& query, const std::vector<RealEclipse>& canons,
                            const ZoneClock& clock) {
  return sky_answer_json(query, canons, LegalTime(query.zone, clock));
}

}  // namespace ulm
