#include "eclipse_list/civil_time.h"

#include <cmath>
#include <cstdio>
#include <regex>

#include "astro/clock_epoch.h"
#include "astro/search_step.h"

namespace ulm {

namespace {

int64_t floor_div(int64_t a, int64_t b) {
  return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

}  // namespace

int64_t julian_day_number(const CivilDate& date, bool julian_calendar) {
  if (!julian_calendar) return gregorian_day_number(date.year, date.month, date.day);
  // Counted from March, so that the leap day ends the year; the shifted year
  // stays positive from -4800 on.
  const int64_t a = (14 - date.month) / 12;
  const int64_t y = date.year + 4800 - a;
  const int64_t m = date.month + 12 * a - 3;
  return date.day + (153 * m + 2) / 5 + 365 * y + y / 4 - 32083;
}

CivilDate gregorian_date(int64_t jdn) {
  const int64_t f = jdn + 1401 + (((4 * jdn + 274277) / 146097) * 3) / 4 - 38;
  const int64_t e = 4 * f + 3;
  const int64_t g = (e % 1461) / 4;
  const int64_t h = 5 * g + 2;
  CivilDate d;
  d.day = static_cast<int>((h % 153) / 5 + 1);
  d.month = static_cast<int>((h / 153 + 2) % 12 + 1);
  d.year = e / 1461 - 4716 + (14 - d.month) / 12;
  return d;
}

double moment_of_date(const CivilDate& date) {
  const int64_t days = julian_day_number(date, false) - kEpochDayNumber;
  return static_cast<double>(days) - static_cast<double>(kEpochMinuteOfDay) / 1440.0;
}

std::string moment_text(double moment) {
  const int64_t minutes = std::llround(moment * 1440.0) + kEpochMinuteOfDay;
  const int64_t days = floor_div(minutes, 1440);
  const int64_t minute_of_day = minutes - days * 1440;
  const CivilDate d = gregorian_date(days + kEpochDayNumber);
  const int hour = static_cast<int>(minute_of_day / 60);
  const int minute = static_cast<int>(minute_of_day % 60);
  char text[64];
  std::snprintf(text, sizeof text, "%s%04lld-%02d-%02dT%02d:%02d", d.year < 0 ? "-" : "",
                static_cast<long long>(std::llabs(d.year)), d.month, d.day, hour % 24, minute % 60);
  return text;
}

std::optional<double> parse_origin(std::string_view text) {
  static const std::regex shape(R"((\d{1,2})-(\d{1,2})-(-?\d{1,4}) (\d{1,2}):(\d{2}))");
  std::match_results<std::string_view::const_iterator> m;
  if (!std::regex_match(text.begin(), text.end(), m, shape)) return std::nullopt;
  const int month = std::stoi(m[1].str());
  const int day = std::stoi(m[2].str());
  const int year = std::stoi(m[3].str());
  const int hour = std::stoi(m[4].str());
  const int minute = std::stoi(m[5].str());
  if (month < 1 || month > 12 || day < 1 || day > 31 || year == 0 || minute > 59) {
    return std::nullopt;
  }
  // As the date entry: hours plus minutes over 60, then the part of the day.
  const double hours = static_cast<double>(hour) + static_cast<double>(minute) / 60;
  if (hours > 24) return std::nullopt;
  return entered_moment(static_cast<float>(day), static_cast<float>(month),
                        static_cast<float>(year), hours / 24);
}

}  // namespace ulm
