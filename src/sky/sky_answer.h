// The real sky's answer for a moment and a place as one line of JSON: what
// `ulmclock-eclipses --at ... --json` prints and what the page shows, so
// that both say the same from the same library.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "eclipse_list/canon.h"
#include "sky/place.h"
#include "sky/zone_clock.h"
#include "sky/zone_time.h"

namespace ulm {

struct SkyQuery {
  int64_t seconds = 0;  // UT, whole seconds from the clock epoch (2015-03-20T09:45:00Z)
  Place place;          // latitude, longitude (degrees), height (metres)
  std::string zone;     // IANA zone name for the legal time, "" for UT alone
};

// The answer as JSON text on one line, every key always present (null
// where nothing applies), in this order:
//
//   {"at": "2024-04-08T18:17:00Z",
//    "place": {"latitude": 40.7100, "longitude": -74.0100, "height": 0.0},
//    "zone": {"name": ZONE, "from": UT, "until": UT} | null,
//    "within_canons": true | false,
//    "clock": {"family": "solar" | "lunar" | null, "verdict": "none" | "right" | "off" | "wrong"},
//    "days": {"near": 20, "right": 1},  // an eclipse is near within "near"
//                                   // days; the clock is right within "right"
//    "nearest": ECLIPSE | null,     // the nearest real eclipse within 20 days
//    "next_seen": ECLIPSE | null,   // only without one: the next seen from the place
//    "view": VIEW | null,           // the place's own view of "nearest"
//    "shadow": "31.73,-97.39" | null,  // where the axis of the nearest eclipse's
//                                     // shadow meets the Earth at the moment
//                                     // (solar; "lat,lon" to two decimals)
//    "hands": HANDS | null}           // the clock's hands against the real sky's

//   ECLIPSE = {"catalogue": "09561", "family": "solar" | "lunar",
//    "type": "total" | "annular" | "hybrid" | "partial" | "penumbral",
//    "greatest": INSTANT,
//    "seen": "none" | "penumbral" | "partial" | "annular" | "total",
//    "not_seen": "elsewhere" | "below_horizon" | null,
//    "magnitude": 0.1234 | null, "obscuration": 0.1234 | null,
//    "percent": {"magnitude": 99, "obscuration": 99} | null,  // solar, where
//                                   // seen: the two as every text says them
//                                   // (covered_percent: a partial eclipse
//                                   // never 100)
//    "local_greatest": INSTANT | null,
//    "altitude": 12.3456 | null,    // degrees, the Sun's or the Moon's, at local_greatest
//    "clock": "T" | "P" | "t" | "p" | "u" | null,  // the clock's kind within a day
//    "contacts": SOLAR_CONTACTS | LUNAR_CONTACTS | null,  // null: the eclipse missed the place
//    "duration": 231.9 | null,      // seconds of totality or annularity: solar at
//                                   // the place (C2 to C3), lunar U2 to U3
//    "global": SOLAR_GLOBAL | LUNAR_GLOBAL}  // the whole Earth's circumstances
//   SOLAR_CONTACTS = {"c1": CONTACT, "c2": CONTACT | null, "c3": CONTACT | null,
//    "c4": CONTACT}   // first contact, totality or annularity begins and ends, last
//   LUNAR_CONTACTS = {"p1": CONTACT, "u1": CONTACT | null, "u2": CONTACT | null,
//    "u3": CONTACT | null, "u4": CONTACT | null, "p4": CONTACT}  // the phases'
//                     // beginnings and ends, the same for the whole Earth
//   CONTACT = {"ut", "julian_date", "local", "minute" as in INSTANT,
//    "altitude": 60.5686, "azimuth": 145.3095}  // degrees, the Sun's or the Moon's
//                     // centre (geometric; azimuth from north through east)
//   SOLAR_GLOBAL = {"gamma": 0.3433, "magnitude": 1.0566,  // at greatest eclipse
//    "point": POINT,  // the greatest point
//    "path_width": 197.5 | null, "central_duration": 267.9 | null}  // km and
//                     // seconds at the greatest point; null for a partial eclipse
//   LUNAR_GLOBAL = {"gamma": 0.2570, "penumbral_magnitude": 2.4141,
//    "umbral_magnitude": 1.3587, "sublunar": POINT}  // the Moon in the zenith at greatest
//   POINT = {"latitude": 25.2991, "longitude": -104.1500}
//   INSTANT = {"ut": "2024-04-08T19:25:34Z",
//    "julian_date": "1582-10-04" | null,          // before 1582-10-15 only
//    "local": "2024-04-08T15:25:34-04:00" | null, // legal time, null outside the zone's span
//    "minute": {"ut": "2024-04-08T19:26", "julian_date": ..., "local": "2024-04-08T15:26" | null}}
//                     // the same to the minute as every text shows it
//                     // (nearest_minute): date and time of day
//   VIEW = {"family": "solar" | "lunar",
//    "at": INSTANT,                 // the instant the view shows:
//    "shown": "moment" | "greatest", // the moment asked, where it lies within
//                                   // the eclipse at the place, else its greatest
//    "phase": "none" | "penumbral" | "partial" | "annular" | "total",  // at "at"
//    solar: "sun": {"radius": R, "altitude": A, "azimuth": Z},
//           "moon": {"radius": R, "x": X, "y": Y},     // centre from the Sun's
//           "magnitude": 0.1234, "obscuration": 0.1234,
//           "percent": 99,                             // the magnitude as the
//                                   // texts word it (covered_percent)
//    lunar: "moon": {"radius": R, "x": X, "y": Y, "altitude": A, "azimuth": Z},
//                                   // centre from the shadow's axis
//           "umbra": R, "penumbra": R,                 // radii, Danjon's
//           "umbral_magnitude": 0.1234, "penumbral_magnitude": 0.1234,
//    "horizon": Y}                  // the horizon as the eye sees it
//   in degrees on the place's sky (sky/place_view.h): x to the right as the
//   place faces the body, y up; the radii and distances true, the altitude
//   geometric, the azimuth from north through east. VIEW is null without a
//   nearest eclipse or where a solar one does not reach the place.
//   HANDS = {"clock": ANGLES,       // the clock's hands (hand_angles)
//    "real": ANGLES,                // the real sky's (real_hands): the true Sun,
//                                   // the true Moon, the ascending node
//    "difference": {"sun": 1.8912, "moon": -4.2001,  // real - clock, degrees in
//                                   // (-180, 180]: + where the real hand stands
//                                   // clockwise of the clock's
//     "dragon": 1.4600,             // the same for the line of the nodes, either
//                                   // end, degrees in (-90, 90]
//     "moon_lag": 4.2001},          // the real Moon's lag behind the clock's in
//                                   // its course from the Sun: (real moon - real
//                                   // sun) - (clock moon - clock sun), degrees in
//                                   // (-180, 180]; + behind, - ahead
//    "equation_of_time_minutes": -7.56,  // 4 minutes a degree of difference.sun:
//                                   // + where the real Sun is ahead of the sun hand
//    "moon_hours": 8.27,            // moon_lag at the mean 12.19 degrees a day:
//                                   // + the real new or full moon comes that many
//                                   // hours later than the clock's, - earlier
//    "syzygy": "new" | "full"}      // which of the two the clock's moon hand is
//                                   // nearer, the one moon_hours speaks of
//   ANGLES = {"sun": 146.2500, "moon": 146.2500, "dragon": 133.2500}  // degrees
//                                   // clockwise from "24", the clock's in [0, 360],
//                                   // the real ones in [0, 360)
//
// Instants to the second, magnitude, obscuration, altitude, the view's
// numbers and the place's degrees to four decimals, its height to one; the
// contacts' altitudes and azimuths, gamma, the global magnitudes and points
// to four decimals, durations and the path's width to one. "zone" is null
// without a zone or for one the database does not know; outside the canons
// (within_canons false) the clock's family, "nearest", "next_seen", "view",
// "shadow" and "hands" are null and the verdict "none". The hands' angles
// and degrees to four decimals, the minutes and hours to two.
std::string sky_answer_json(const SkyQuery& query, const std::vector<RealEclipse>& canons,
                            const ZoneClock& clock);

// The same with the zone's legal time already found (LegalTime(query.zone,
// clock)), for a caller that asks about many moments in one zone.
std::string sky_answer_json(const SkyQuery& query, const std::vector<RealEclipse>& canons,
                            const LegalTime& legal);

}  // namespace ulm
