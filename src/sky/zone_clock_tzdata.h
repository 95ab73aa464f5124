// The system's time zone database (Debian's tzdata in /usr/share/zoneinfo):
// the legal time of a zone through the C library, and the table of zones
// and their cities. The only part of the real sky that reads files and the
// environment; the page has its own (the browser's Intl).
#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "sky/zone_clock.h"
#include "sky/zone_table.h"

namespace ulm {

inline constexpr const char* kZoneinfoFolder = "/usr/share/zoneinfo";

// Known zones are "UTC" and the well-formed names of compiled zone files
// (TZif) in the folder, apart from the folder's own extras: posix/ and
// right/ (copies of the zones, the latter counting leap seconds, which Unix
// time does not), "localtime" and "posixrules". The offsets come from
// glibc's localtime_r with TZ set to the zone's file for the call (and set
// back after it): not for use by two threads at once.
class TzdataZoneClock : public ZoneClock {
 public:
  explicit TzdataZoneClock(std::string folder = kZoneinfoFolder);
  bool known(const std::string& zone) const override;
  ZoneOffset offset(const std::string& zone, int64_t unix_seconds) const override;
  // The transitions of the zone's file itself (TZif, tzif.h); nothing for
  // "UTC" without a file, or a file that cannot be read whole.
  std::optional<ZoneHistory> history(const std::string& zone) const override;

 private:
  std::string folder_;
};

// The folder's zone1970.tab, or a one-line message.
std::variant<std::vector<ZoneCity>, std::string> read_zone_table(
    const std::string& folder = kZoneinfoFolder);

}  // namespace ulm
