#include "front/web/zone_clock_intl.h"

#include "front/web/page_bridge.h"

namespace ulm {

bool IntlZoneClock::known(const std::string& zone) const {
  return !zone.empty() && ulm_intl_zone_known(zone.c_str()) != 0;
}

// The browser names a zone's times in the page's own language; the module
// gives the offset alone.
ZoneOffset IntlZoneClock::offset(const std::string& zone, int64_t unix_seconds) const {
  return {ulm_intl_zone_offset(zone.c_str(), static_cast<double>(unix_seconds)), ""};
}

std::optional<ZoneHistory> IntlZoneClock::history(const std::string& zone) const {
  const auto found = beginnings_.find(zone);
  if (found == beginnings_.end()) return std::nullopt;
  return found->second;
}

}  // namespace ulm
