/*
 * Supplies the default answer for a clock without a recorded history, nothing, and checks a zone
 * name's shape in one pass.
 */
#include "sky/zone_clock.h"

namespace ulm {

namespace {

constexpr size_t kLongestZoneName = 64;

bool zone_name_character(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
         c == '+' || c == '-';
}

}  // namespace

std::optional<ZoneHistory> ZoneClock::history(const std::string&) const {
  return std::nullopt;
}

bool zone_name_well_formed(std::string_view zone) {
  if (zone.empty() || zone.size() > kLongestZoneName) return false;
  // True while the current part is still empty, which refuses "a//b" and "a/"; a '-' is refused
  // only there, so "Etc/GMT-1" passes.
  bool part_start = true;
  for (const char c : zone) {
    if (c == '/') {
      if (part_start) return false;  // a leading '/' or an empty part
      part_start = true;
      continue;
    }
    if (!zone_name_character(c) || (part_start && c == '-')) return false;
    part_start = false;
  }
  return !part_start;  // no trailing '/'
}

}  // namespace ulm
