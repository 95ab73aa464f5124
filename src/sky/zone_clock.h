// The legal time of a time zone: the one service of the platform that the
// real sky needs. The machine's program asks the system's time zone
// database (zone_clock_tzdata.h), the page its browser.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ulm {

// A zone's offset at an instant: the seconds its legal time is ahead of UT
// (negative west of Greenwich), and its abbreviation ("CEST", "EDT",
// "LMT", or a number such as "+03" where the database has no letters).
struct ZoneOffset {
  int seconds = 0;
  std::string abbreviation;

  bool operator==(const ZoneOffset&) const = default;
};

// A change of a zone's local time: the instant in Unix time from which
// the new offset holds.
struct ZoneChange {
  int64_t unix_seconds = 0;
  ZoneOffset offset;

  bool operator==(const ZoneChange&) const = default;
};

// A zone's history as its database records it: the local time before the
// first change ("LMT" where that was local mean time, "-00" where no local
// time is known), and the changes in order (of offset, of summer time or
// of abbreviation alone), as far as the database lists them one by one.
struct ZoneHistory {
  ZoneOffset earliest;
  std::vector<ZoneChange> changes;

  bool operator==(const ZoneHistory&) const = default;
};

class ZoneClock {
 public:
  virtual ~ZoneClock() = default;
  // A zone the database has, by its IANA name ("Europe/Berlin", "UTC").
  virtual bool known(const std::string& zone) const = 0;
  // The zone's offset at an instant in Unix time (seconds from
  // 1970-01-01T00:00:00Z); only for a known zone.
  virtual ZoneOffset offset(const std::string& zone, int64_t unix_seconds) const = 0;
  // The zone's history, read from the database itself; nothing from a
  // database that answers only offsets at instants (the browser's), whose
  // history can only be searched for.
  virtual std::optional<ZoneHistory> history(const std::string& zone) const;
};

// The shape of an IANA zone name, before any database is asked: parts of
// letters, digits, '_', '+' and '-' joined by single '/' characters, at
// most 64 characters, no part beginning with '-'. Such a name can never
// climb out of a folder it is looked up in (it has no '.'), nor name an
// absolute path.
bool zone_name_well_formed(std::string_view zone);

}  // namespace ulm
