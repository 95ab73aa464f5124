// The legal time of a zone in the page: the browser's own time zone
// database, through Intl.DateTimeFormat, which tells offsets at instants
// but lists no changes; where a zone's changes begin comes with the site
// (sky/zones.txt, from the zones' files of the build's database).
#pragma once

#include <map>
#include <utility>

#include "sky/zone_clock.h"

namespace ulm {

class IntlZoneClock : public ZoneClock {
 public:
  IntlZoneClock() = default;
  explicit IntlZoneClock(std::map<std::string, ZoneHistory> beginnings)
      : beginnings_(std::move(beginnings)) {}
  bool known(const std::string& zone) const override;
  ZoneOffset offset(const std::string& zone, int64_t unix_seconds) const override;
  // The site's beginning of the zone; nothing for a zone it does not list
  // (one the browser's database has and the build's had not).
  std::optional<ZoneHistory> history(const std::string& zone) const override;

 private:
  std::map<std::string, ZoneHistory> beginnings_;
};

}  // namespace ulm
