// The page's sky: the same library as `ulmclock-eclipses --at --json`,
// compiled with ERFA into a module of its own that the page loads only once
// a clock is on the screen (sky-bridge.js). The page hands it the canons'
// text once, then asks it for a moment and a place and gets the answer as
// the JSON text the command line prints, and for a moment the map of the
// nearest eclipse as the GeoJSON text of `ulmclock-eclipses --geojson`,
// and for a Julian day the real sky's three hands that the page lays over
// the dial.
#include <emscripten.h>

#include <limits>
#include <string>
#include <variant>
#include <vector>

#include "eclipse_list/canon.h"
#include "eclipse_list/canon_compact.h"
#include "eclipse_list/civil_time.h"
#include "front/web/zone_clock_intl.h"
#include "sky/eclipse_map.h"
#include "sky/real_hands.h"
#include "sky/sky_answer.h"
#include "sky/zone_time.h"

namespace {

std::vector<ulm::RealEclipse> canons;
ulm::IntlZoneClock zone_clock;
std::string answer;  // the last answer, read by the page before the next call

// The canon's eclipses of one family from its text; false, and nothing
// kept, when the text is not a canon.
bool add_canon(const char* text, ulm::Family family) {
  auto rows = ulm::parse_compact_canon(text, family);
  if (!std::holds_alternative<std::vector<ulm::CanonRow>>(rows)) return false;
  canons = ulm::merge_canons(
      std::move(canons), ulm::real_eclipses(std::get<std::vector<ulm::CanonRow>>(rows), family));
  return true;
}

}  // namespace

extern "C" {

// The two canons in their compact text (the site's sky/solar.txt and
// sky/lunar.txt) and where the zones' legal times begin (sky/zones.txt);
// false when any is not one.
EMSCRIPTEN_KEEPALIVE bool ulm_sky_load(const char* solar, const char* lunar, const char* zones) {
  canons.clear();
  auto beginnings = ulm::parse_zone_beginnings(zones);
  if (beginnings && add_canon(solar, ulm::Family::Solar) && add_canon(lunar, ulm::Family::Lunar)) {
    zone_clock = ulm::IntlZoneClock(std::move(*beginnings));
    return true;
  }
  canons.clear();
  return false;
}

// The answer for `seconds` (UT, whole seconds from the clock epoch) over a
// place, with the legal time of `zone` ("" for UT alone), as JSON text.
EMSCRIPTEN_KEEPALIVE const char* ulm_sky_at(double seconds, double latitude, double longitude,
                                            double height, const char* zone) {
  ulm::SkyQuery query;
  query.seconds = static_cast<int64_t>(seconds);
  query.place = {latitude, longitude, height};
  query.zone = zone;
  // A zone's legal time is found once (where its local mean time ends) and
  // kept while the page asks about the same zone.
  static ulm::LegalTime legal;
  if (legal.zone() != query.zone || !legal.span()) legal = ulm::LegalTime(query.zone, zone_clock);
  answer = ulm::sky_answer_json(query, canons, legal);
  return answer.c_str();
}

// The instant of a Julian day (UT), the moment the program tells the page
// it shows, in the whole seconds from the clock epoch that the module is
// asked about.
EMSCRIPTEN_KEEPALIVE double ulm_sky_seconds(double julian_day) {
  return static_cast<double>(ulm::seconds_of_julian_day(julian_day));
}

// The map of the canon eclipse nearest `seconds` (UT, whole seconds from the
// clock epoch), with the shadow as it stands then while the moment lies
// within the eclipse, as GeoJSON text (RFC 7946, the features of
// `ulmclock-eclipses --geojson`); the same answer buffer as ulm_sky_at.
EMSCRIPTEN_KEEPALIVE const char* ulm_sky_map(double seconds) {
  answer = ulm::eclipse_geojson(ulm::eclipse_map(static_cast<int64_t>(seconds), canons));
  return answer.c_str();
}

// One of the real sky's three hands at `julian_day` (UT), in degrees
// clockwise from "24": `which` 0 the Sun's, 1 the Moon's, 2 the node line's.
// The page asks for the three in a row: they are worked out once a moment.
EMSCRIPTEN_KEEPALIVE double ulm_sky_real_hand(double julian_day, int which) {
  static double known = std::numeric_limits<double>::quiet_NaN();
  static ulm::HandAngles hands{};
  if (!(julian_day == known)) {
    hands = ulm::real_hands(julian_day);
    known = julian_day;
  }
  return which == 0 ? hands.sun : which == 1 ? hands.moon : hands.dragon;
}

}  // extern "C"
