#include "front/web/zone_clock_intl.h"

#include <emscripten.h>

// The page's side in JavaScript: one formatter a zone, kept; the offset is
// the wall clock the formatter shows, read as if it were UT, less the
// instant itself. (Intl counts years before 1 AD by era.)
// clang-format off
EM_JS(int, ulm_intl_zone_known, (const char* zone), {
  try {
    new Intl.DateTimeFormat('en-US', {timeZone: UTF8ToString(zone)});
    return 1;
  } catch (e) {
    return 0;
  }
});

EM_JS(int, ulm_intl_zone_offset, (const char* zone, double unix_seconds), {
  const name = UTF8ToString(zone);
  const formats = Module.ulmZoneFormats || (Module.ulmZoneFormats = new Map());
  let format = formats.get(name);
  if (!format) {
    format = new Intl.DateTimeFormat('en-US', {timeZone: name, hourCycle: 'h23', era: 'short',
      year: 'numeric', month: 'numeric', day: 'numeric', hour: 'numeric', minute: 'numeric',
      second: 'numeric'});
    formats.set(name, format);
  }
  const ms = unix_seconds * 1000;
  const parts = {};
  for (const part of format.formatToParts(new Date(ms))) parts[part.type] = part.value;
  const year = Number(parts.year);
  const wall = new Date(0);
  wall.setUTCFullYear(/^B/.test(parts.era) ? 1 - year : year, Number(parts.month) - 1,
      Number(parts.day));
  wall.setUTCHours(Number(parts.hour), Number(parts.minute), Number(parts.second), 0);
  return Math.round((wall.getTime() - ms) / 1000);
});
// clang-format on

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
