// When a time zone's legal time is known, and the legal time of an instant
// there: the one rule for it, whichever database answers (ZoneClock).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "sky/zone_clock.h"

namespace ulm {

// Unix time (seconds from 1970-01-01T00:00:00Z) of 1800-01-01T00:00:00Z,
// where the search for a zone's first change begins, and of
// 2100-01-01T00:00:00Z, beyond which the database's rules are only a
// forecast.
inline constexpr int64_t kLegalScanFrom = -5364662400;
inline constexpr int64_t kLegalUntil = 4102444800;

// The instants [from, until) in Unix time where a zone's legal time is
// known: from its first change of offset (the end of local mean time,
// found in yearly steps from 1800 and then to the second) to 2100. A zone
// that never changes (UTC) is known from 1800.
struct LegalSpan {
  int64_t from = kLegalScanFrom;
  int64_t until = kLegalUntil;
};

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
  // the span.
  std::optional<ZoneOffset> at(int64_t seconds) const;

 private:
  std::string zone_;
  std::optional<LegalSpan> span_;
  const ZoneClock* clock_ = nullptr;
};

}  // namespace ulm
