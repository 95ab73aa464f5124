// The legal time of a zone in the page: the browser's own time zone
// database, through Intl.DateTimeFormat.
#pragma once

#include "sky/zone_clock.h"

namespace ulm {

class IntlZoneClock : public ZoneClock {
 public:
  bool known(const std::string& zone) const override;
  ZoneOffset offset(const std::string& zone, int64_t unix_seconds) const override;
};

}  // namespace ulm
