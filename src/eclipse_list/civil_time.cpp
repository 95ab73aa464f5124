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

// The day-number formulas below count from the year -4800 with truncating
// division, so they hold only for later dates. 400 years are a whole number
// of days in either calendar (146097 Gregorian, 146100 Julian) and keep the
// month and day, so an earlier date is moved forwards by whole 400-year
// cycles and its day number moved back by as many.
constexpr int64_t kCycleYears = 400;
constexpr int64_t kGregorianCycleDays = 146097;
constexpr int64_t kJulianCycleDays = 146100;

// The cycles that bring a year after -4000, or a day number to 0 or later.
int64_t cycles_for_year(int64_t year) {
  return year < -4000 ? -year / kCycleYears + 1 : 0;
}
int64_t cycles_for_day(int64_t jdn, int64_t cycle_days) {
  return jdn < 0 ? -jdn / cycle_days + 1 : 0;
}

}  // namespace

int64_t julian_day_number(const CivilDate& date, bool julian_calendar) {
  const int64_t cycles = cycles_for_year(date.year);
  const int64_t year = date.year + cycles * kCycleYears;
  if (!julian_calendar) {
    return gregorian_day_number(year, date.month, date.day) - cycles * kGregorianCycleDays;
  }
  // Counted from March, so that the leap day ends the year.
  const int64_t a = (14 - date.month) / 12;
  const int64_t y = year + 4800 - a;
  const int64_t m = date.month + 12 * a - 3;
  return date.day + (153 * m + 2) / 5 + 365 * y + y / 4 - 32083 - cycles * kJulianCycleDays;
}

CivilDate gregorian_date(int64_t julian_day_number) {
  const int64_t cycles = cycles_for_day(julian_day_number, kGregorianCycleDays);
  const int64_t jdn = julian_day_number + cycles * kGregorianCycleDays;
  const int64_t f = jdn + 1401 + (((4 * jdn + 274277) / 146097) * 3) / 4 - 38;
  const int64_t e = 4 * f + 3;
  const int64_t g = (e % 1461) / 4;
  const int64_t h = 5 * g + 2;
  CivilDate d;
  d.day = static_cast<int>((h % 153) / 5 + 1);
  d.month = static_cast<int>((h / 153 + 2) % 12 + 1);
  d.year = e / 1461 - 4716 + (14 - d.month) / 12 - cycles * kCycleYears;
  return d;
}

double moment_of_date(const CivilDate& date) {
  const int64_t days = julian_day_number(date, false) - kEpochDayNumber;
  return static_cast<double>(days) - static_cast<double>(kEpochMinuteOfDay) / 1440.0;
}

static_assert(kEpochUnixSeconds ==
              (kEpochDayNumber - kUnixEpochDayNumber) * 86400 + kEpochMinuteOfDay * 60);

int64_t seconds_of_date(const CivilDate& date) {
  return (julian_day_number(date, false) - kEpochDayNumber) * 86400 - kEpochMinuteOfDay * 60;
}

int64_t whole_seconds(double moment) {
  return std::llround(moment * 86400.0);
}

int64_t seconds_of_julian_day(double julian_day) {
  // The epoch's Julian day is the clock day's plus a half, exactly.
  return whole_seconds(julian_day - (kClockEpoch + 0.5));
}

int64_t nearest_minute(int64_t seconds) {
  return floor_div(seconds + 30, 60) * 60;
}

namespace {

// Whole seconds from the clock epoch as the Julian Day Number of their UT
// day and the second of that day.
struct DaySecond {
  int64_t day_number;
  int64_t second;
};

DaySecond day_second(int64_t seconds) {
  const int64_t from_midnight = seconds + kEpochMinuteOfDay * 60;
  const int64_t days = floor_div(from_midnight, 86400);
  return {days + kEpochDayNumber, from_midnight - days * 86400};
}

std::string date_text(const CivilDate& d) {
  char text[32];
  std::snprintf(text, sizeof text, "%s%04lld-%02d-%02d", d.year < 0 ? "-" : "",
                static_cast<long long>(std::llabs(d.year)), d.month, d.day);
  return text;
}

// "YYYY-MM-DDTHH:MM:SS" of a day and a second of it.
std::string date_time_text(const DaySecond& at) {
  char time[16];
  std::snprintf(time, sizeof time, "T%02d:%02d:%02d", static_cast<int>(at.second / 3600),
                static_cast<int>(at.second / 60 % 60), static_cast<int>(at.second % 60));
  return date_text(gregorian_date(at.day_number)) + time;
}

// The Julian calendar's date of a Julian Day Number.
CivilDate julian_date(int64_t julian_day_number) {
  const int64_t cycles = cycles_for_day(julian_day_number, kJulianCycleDays);
  const int64_t c = julian_day_number + cycles * kJulianCycleDays + 32082;
  const int64_t d = (4 * c + 3) / 1461;
  const int64_t e = c - 1461 * d / 4;
  const int64_t m = (5 * e + 2) / 153;
  return {d - 4800 + m / 10 - cycles * kCycleYears, static_cast<int>(m + 3 - 12 * (m / 10)),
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

std::string utc_text(int64_t seconds) {
  return date_time_text(day_second(seconds)) + "Z";
}

std::string minute_text(int64_t seconds) {
  std::string text = date_time_text(day_second(nearest_minute(seconds)));
  text.resize(text.size() - 3);  // ":00"
  return text;
}

std::string local_text(int64_t seconds, int offset_seconds) {
  const int64_t size = std::abs(offset_seconds);
  char offset[16];
  std::snprintf(offset, sizeof offset, "%c%02d:%02d", offset_seconds < 0 ? '-' : '+',
                static_cast<int>(size / 3600), static_cast<int>(size / 60 % 60));
  std::string text = date_time_text(day_second(seconds + offset_seconds)) + offset;
  if (size % 60 != 0) {
    std::snprintf(offset, sizeof offset, ":%02d", static_cast<int>(size % 60));
    text += offset;
  }
  return text;
}

std::string julian_date_text(int64_t seconds) {
  const DaySecond at = day_second(seconds);
  if (at.day_number >= kGregorianReform) return "";
  return date_text(julian_date(at.day_number));
}

std::string instant_text(double moment) {
  return utc_text(whole_seconds(moment));
}

std::string julian_calendar_text(double moment) {
  return julian_date_text(whole_seconds(moment));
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
