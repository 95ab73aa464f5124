// When a time zone's legal time is known, and the legal time of an instant
// there: the one rule for it, whichever database answers (ZoneClock).
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "sky/zone_clock.h"

namespace ulm {

// Unix time (seconds from 1970-01-01T00:00:00Z) of 1800-01-01T00:00:00Z,
// before which no legal time is told (and where the search for a zone's
// first change begins when its database lists no changes), and of
// 2100-01-01T00:00:00Z, beyond which the database's rules are only a
// forecast.
inline constexpr int64_t kLegalScanFrom = -5364662400;
inline constexpr int64_t kLegalUntil = 4102444800;

// The instants [from, until) in Unix time where a zone's legal time is
// known, up to 2100. A zone whose history begins in local mean time
// ("LMT") or with no local time known ("-00") has legal time from its first
// change to any other time (Berlin from 1893, Juneau from 1900, not at its
// change of day in 1867, Troll from 2005-02-12, when "-00" became "+00"
// with the same offset); one that begins with a legal time (CET, EST5EDT,
// UTC) has it from 1800. From a database that lists no changes, the first
// change of offset is searched for, in yearly steps from 1800 and then to
// the second.
struct LegalSpan {
  int64_t from = kLegalScanFrom;
  int64_t until = kLegalUntil;
};

// The span of a zone's recorded history. A history that never leaves
// local mean time or unknown time has none (from = until = 2100).
LegalSpan legal_span_of(const ZoneHistory& history);

// The part of a history that its span depends on: the earliest time and
// the changes up to the first into a legal time.
ZoneHistory legal_beginning(const ZoneHistory& history);

// The beginnings of zones as text, one zone a line, for the page, whose
// own database (the browser's) lists no changes: the zone's name, the
// earliest offset (seconds) and abbreviation, then each change's Unix
// time, offset and abbreviation, separated by blanks:
//   Europe/Berlin 3208 LMT -2422054408 3600 CET
std::string zone_beginnings_text(const std::map<std::string, ZoneHistory>& beginnings);
// Nothing for text that is not such lines whole (a name that is no zone's,
// a number that is none, an abbreviation missing, times out of order).
std::optional<std::map<std::string, ZoneHistory>> parse_zone_beginnings(std::string_view text);

// Nothing for "" or a zone the clock does not know.
std::optional<LegalSpan> legal_time_span(const std::string& zone, const ZoneClock& clock);

// A zone's legal time where it is known; without a zone (or with one the
// database does not know), UT alone.
class LegalTime {
 public:
  LegalTime() = default;
  LegalTime(std::string zone, const ZoneClock& clock);

  const std::string& zone() const { return zone_; }
  const std::optional<LegalSpan>& span() const { return span_; }
  // The offset at whole seconds from the clock epoch (UT); nothing outside
  // the span. (Within it, the database's "-00" of a station closed for a
  // while, Vostok's in 1994, is told as it is: offset 0, "-00".)
  std::optional<ZoneOffset> at(int64_t seconds) const;

 private:
  std::string zone_;
  std::optional<LegalSpan> span_;
  const ZoneClock* clock_ = nullptr;
};

}  // namespace ulm
