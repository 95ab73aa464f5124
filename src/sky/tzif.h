// The compiled zone files of the time zone database (TZif, RFC 8536): the
// times at which a zone changes its local time type, and the types.
// Bytes in, facts out; the file is read by the caller.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sky/zone_clock.h"

namespace ulm {

// One local time type: its offset from UT in seconds (negative west of
// Greenwich), whether it is a summer time, and its abbreviation ("CEST",
// "LMT", "-00" where the database knows no local time, "+03").
struct TzifType {
  int32_t offset_s = 0;
  bool summer = false;
  std::string abbreviation;

  bool operator==(const TzifType&) const = default;
};

// A zone's recorded history: the transitions in Unix time (seconds from
// 1970-01-01T00:00:00Z, ascending) with the type each begins, and the type
// before the first (type 0 of the file). The file's closing TZ rule, which
// carries on after the last transition, is not read.
struct TzifZone {
  TzifType earliest;
  std::vector<int64_t> transitions;
  std::vector<TzifType> types;  // one for each transition
};

// The zone of a TZif file of version 1 to 4: the 64-bit data of version 2
// and later, the 32-bit data of a file of version 1. Nothing for bytes that
// are not such a file whole (a count or an index beyond the data, no type,
// an abbreviation without its end, transitions out of order).
std::optional<TzifZone> parse_tzif(std::string_view bytes);

// The zone's history: its earliest type and the transitions that change
// its type, without those that change nothing (zic writes some).
ZoneHistory tzif_history(const TzifZone& zone);

}  // namespace ulm
