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

namespace {

// A moment rounded to whole seconds: the Julian Day Number of its UT day and
// the second of that day.
struct DaySecond {
  int64_t day_number;
  int64_t second;
};

DaySecond day_second(double moment) {
  const int64_t seconds = std::llround(moment * 86400.0) + kEpochMinuteOfDay * 60;
  const int64_t days = floor_div(seconds, 86400);
  return {days + kEpochDayNumber, seconds - days * 86400};
}

std::string date_text(const CivilDate& d) {
  char text[32];
  std::snprintf(text, sizeof text, "%s%04lld-%02d-%02d", d.year < 0 ? "-" : "",
                static_cast<long long>(std::llabs(d.year)), d.month, d.day);
  return text;
}

// The Julian calendar's date of a Julian Day Number from 0 on.
CivilDate julian_date(int64_t jdn) {
  const int64_t c = jdn + 32082;
  const int64_t d = (4 * c + 3) / 1461;
  const int64_t e = c - 1461 * d / 4;
  const int64_t m = (5 * e + 2) / 153;
  return {d - 4800 + m / 10, static_cast<int>(m + 3 - 12 * (m / 10)),
          static_cast<int>(e - (153 * m + 2) / 5 + 1)};
}

// The first day of the Gregorian calendar, 15 October 1582.
constexpr int64_t kGregorianReform = gregorian_day_number(1582, 10, 15);

}  // namespace

std::string moment_text(double moment) {
  const int64_t minutes = std::llround(moment * 1440.0) + kEpochMinuteOfDay;
  const int64_t days = floor_div(minutes, 1440);
  const int64_t minute_of_day = minutes - days * 1440;
  char time[16];
  std::snprintf(time, sizeof time, "T%02d:%02d", static_cast<int>(minute_of_day / 60),
                static_cast<int>(minute_of_day % 60));
  return date_text(gregorian_date(days + kEpochDayNumber)) + time;
}

std::string instant_text(double moment) {
  const DaySecond at = day_second(moment);
  char time[16];
  std::snprintf(time, sizeof time, "T%02d:%02d:%02dZ", static_cast<int>(at.second / 3600),
                static_cast<int>(at.second / 60 % 60), static_cast<int>(at.second % 60));
  return date_text(gregorian_date(at.day_number)) + time;
}

std::string julian_calendar_text(double moment) {
  const DaySecond at = day_second(moment);
  if (at.day_number >= kGregorianReform) return "";
  return date_text(julian_date(at.day_number));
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
