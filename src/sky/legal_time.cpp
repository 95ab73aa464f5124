#include "sky/legal_time.h"

#include <cmath>
#include <cstdio>

#include "astro/clock_epoch.h"
#include "eclipse_list/civil_time.h"

namespace ulm {

namespace {

// The moment of 01:00 UT on the last Sunday of a month (the changes of the
// rules from 1981 on), or on a given day.
double one_o_clock(int64_t year, int month, int day) {
  return moment_of_date({year, month, day}) + 1.0 / 24.0;
}

double last_sunday_one_o_clock(int64_t year, int month) {
  const int next_month = month % 12 + 1;
  const int64_t next_year = month == 12 ? year + 1 : year;
  // The month's last day, and back to its Sunday (Julian Day Number + 1,
  // modulo 7, is 0 on a Sunday).
  const int64_t last_day = julian_day_number({next_year, next_month, 1}, false) - 1;
  const int64_t sunday = last_day - (last_day + 1) % 7;
  const CivilDate d = gregorian_date(sunday);
  return one_o_clock(d.year, d.month, d.day);
}

bool summer_time(double moment, int64_t year) {
  if (year < 1980) return false;
  // 1980: 6 April to 28 September; to 1995 the last Sundays of March and
  // September; since 1996 of March and October; each at 01:00 UT.
  const double begin = year == 1980 ? one_o_clock(1980, 4, 6) : last_sunday_one_o_clock(year, 3);
  const double end = last_sunday_one_o_clock(year, year < 1996 ? 9 : 10);
  return moment >= begin && moment < end;
}

}  // namespace

std::optional<LegalTime> ulm_legal_time(double moment) {
  // CET began at midnight of 1 April 1893, 23:00 UT the day before.
  if (moment < moment_of_date({1893, 4, 1}) - 1.0 / 24.0) return std::nullopt;
  const int64_t day_number =
      kEpochDayNumber + static_cast<int64_t>(std::floor(moment + kEpochDayFraction));
  const int64_t year = gregorian_date(day_number).year;
  if (summer_time(moment, year)) return LegalTime{2, "CEST"};
  return LegalTime{1, "CET"};
}

std::string legal_time_text(double moment) {
  const std::optional<LegalTime> legal = ulm_legal_time(moment);
  if (!legal) return "";
  // The hour and minute of the local moment, rounded from its whole second
  // (as the page's table keeps it), halves up.
  const int64_t second = std::llround(moment * 86400.0);
  const double minute = std::floor(static_cast<double>(second) / 60.0 + 0.5);
  const std::string local = moment_text(minute / 1440.0 + legal->offset_hours / 24.0);
  return local.substr(local.find('T') + 1) + " " + legal->zone;
}

}  // namespace ulm
