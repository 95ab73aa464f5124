#include "sky/zone_clock_tzdata.h"

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <optional>
#include <sstream>

#include "sky/tzif.h"

namespace ulm {

namespace {

bool system_extra(const std::string& zone) {
  return zone.starts_with("posix/") || zone.starts_with("right/") || zone == "localtime" ||
         zone == "posixrules";
}

// Sets TZ for one conversion and puts back what was there (or nothing).
class TimeZoneVariable {
 public:
  explicit TimeZoneVariable(const std::string& value) {
    if (const char* old = std::getenv("TZ")) old_ = old;
    setenv("TZ", value.c_str(), 1);
    tzset();
  }
  ~TimeZoneVariable() {
    if (old_) {
      setenv("TZ", old_->c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }
  TimeZoneVariable(const TimeZoneVariable&) = delete;
  TimeZoneVariable& operator=(const TimeZoneVariable&) = delete;

 private:
  std::optional<std::string> old_;
};

}  // namespace

TzdataZoneClock::TzdataZoneClock(std::string folder) : folder_(std::move(folder)) {}

bool TzdataZoneClock::known(const std::string& zone) const {
  if (zone == "UTC") return true;
  // The name's shape first, so that no other file is ever opened.
  if (!zone_name_well_formed(zone) || system_extra(zone)) return false;
  std::ifstream file(folder_ + "/" + zone, std::ios::binary);
  char magic[4] = {};
  // A folder opens too, but cannot be read.
  return file.read(magic, sizeof magic) && std::string_view(magic, 4) == "TZif";
}

ZoneOffset TzdataZoneClock::offset(const std::string& zone, int64_t unix_seconds) const {
  if (zone == "UTC" || !zone_name_well_formed(zone) || system_extra(zone)) return {0, "UTC"};
  // The file by its full path: the zone that known() checked, whatever
  // TZDIR may say.
  const TimeZoneVariable tz(":" + folder_ + "/" + zone);
  const auto time = static_cast<std::time_t>(unix_seconds);
  std::tm local{};
  if (!localtime_r(&time, &local)) return {0, "UTC"};
  return {static_cast<int>(local.tm_gmtoff), local.tm_zone ? local.tm_zone : ""};
}

std::optional<ZoneHistory> TzdataZoneClock::history(const std::string& zone) const {
  if (!known(zone)) return std::nullopt;
  // A zone's file is a few kilobytes; one far larger is no zone's.
  constexpr size_t kLargestZoneFile = 1 << 18;
  std::ifstream file(folder_ + "/" + zone, std::ios::binary);
  std::string bytes;
  char part[4096];
  while (file.read(part, sizeof part) || file.gcount() > 0) {
    bytes.append(part, static_cast<size_t>(file.gcount()));
    if (bytes.size() > kLargestZoneFile) return std::nullopt;
  }
  if (file.bad()) return std::nullopt;
  const std::optional<TzifZone> tzif = parse_tzif(bytes);
  if (!tzif) return std::nullopt;
  return tzif_history(*tzif);
}

std::variant<std::vector<ZoneCity>, std::string> read_zone_table(const std::string& folder) {
  const std::string path = folder + "/zone1970.tab";
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  if (!(file && text << file.rdbuf())) return "cannot read " + path;
  return parse_zone_table(text.str());
}

}  // namespace ulm
