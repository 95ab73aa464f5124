#include "sky/zone_time.h"

#include <algorithm>

#include "eclipse_list/civil_time.h"

namespace ulm {

namespace {

constexpr int64_t kScanStep = 365 * 86400;

// Local mean time, or no local time known: not a legal time.
bool before_legal_time(const ZoneOffset& offset) {
  return offset.abbreviation == "LMT" || offset.abbreviation == "-00";
}

}  // namespace

LegalSpan legal_span_of(const ZoneHistory& history) {
  if (!before_legal_time(history.earliest)) return LegalSpan{};
  for (const ZoneChange& change : history.changes) {
    if (!before_legal_time(change.offset)) {
      return LegalSpan{std::clamp(change.unix_seconds, kLegalScanFrom, kLegalUntil), kLegalUntil};
    }
  }
  return LegalSpan{kLegalUntil, kLegalUntil};
}

std::optional<LegalSpan> legal_time_span(const std::string& zone, const ZoneClock& clock) {
  if (zone.empty() || !clock.known(zone)) return std::nullopt;
  if (const std::optional<ZoneHistory> history = clock.history(zone)) {
    return legal_span_of(*history);
  }
  const int first = clock.offset(zone, kLegalScanFrom).seconds;
  const auto changed = [&](int64_t t) { return clock.offset(zone, t).seconds != first; };
  for (int64_t before = kLegalScanFrom; before < kLegalUntil - 1;) {
    int64_t after = std::min(before + kScanStep, kLegalUntil - 1);
    if (!changed(after)) {
      before = after;
      continue;
    }
    // The first second of the new offset, between `before` (the old) and
    // `after`.
    while (after - before > 1) {
      const int64_t middle = before + (after - before) / 2;
      (changed(middle) ? after : before) = middle;
    }
    return LegalSpan{after, kLegalUntil};
  }
  return LegalSpan{};
}

LegalTime::LegalTime(std::string zone, const ZoneClock& clock)
    : zone_(std::move(zone)), span_(legal_time_span(zone_, clock)), clock_(&clock) {}

std::optional<ZoneOffset> LegalTime::at(int64_t seconds) const {
  const int64_t unix_seconds = seconds + kEpochUnixSeconds;
  if (!span_ || unix_seconds < span_->from || unix_seconds >= span_->until) return std::nullopt;
  ZoneOffset offset = clock_->offset(zone_, unix_seconds);
  if (before_legal_time(offset)) return std::nullopt;
  return offset;
}

}  // namespace ulm
