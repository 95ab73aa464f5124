/*
 * Converts between calendar dates, moments in days from the clock epoch, whole seconds from that
 * epoch, and ISO-style text. Dates go in through Julian Day Numbers, less the epoch's own minute
 * of the day, since the epoch does not fall on midnight. Text comes out the opposite way: the
 * epoch's minute is added back, a floored division splits off the day, and the day number becomes
 * a calendar date. Both directions must use the same epoch constants, or a date would not survive
 * the round trip.
 */
#include "eclipse_list/civil_time.h"

#include <cmath>
#include <cstdio>
#include <regex>

#include "astro/clock_epoch.h"
#include "astro/search_step.h"

namespace ulm {

double moment_of_date(const CivilDate& date) {
  const int64_t days = julian_day_number(date, false) - kEpochDayNumber;
  return static_cast<double>(days) - static_cast<double>(kEpochMinuteOfDay) / 1440.0;
}

// Ties the header's literal to the calendar's day numbers, so that moving the epoch without it
// stops the build.
static_assert(kEpochUnixSeconds ==
              (kEpochDayNumber - kUnixEpochDayNumber) * 86400 + kEpochMinuteOfDay * 60);

// Stays in integers throughout, so no rounding enters: the epoch's own date gives minus its
// minutes times 60.
int64_t seconds_of_date(const CivilDate& date) {
  return (julian_day_number(date, false) - kEpochDayNumber) * 86400 - kEpochMinuteOfDay * 60;
}

// A half goes away from zero: half a second before the epoch becomes -1, not 0.
int64_t whole_seconds(double moment) {
  return std::llround(moment * 86400.0);
}

int64_t seconds_of_julian_day(double julian_day) {
  // The epoch's Julian day is the clock day's plus a half, exactly.
  return whole_seconds(julian_day - (kClockEpoch + 0.5));
}

int64_t nearest_minute(int64_t seconds) {
  // Flooring after adding 30 sends halves up on both sides of the epoch: 90 gives 120, -30 gives 0
  // and -31 gives -60.
  return floor_div(seconds + 30, 60) * 60;
}

namespace {

// Whole seconds from the clock epoch as the Julian Day Number of their UT
// day and the second of that day.
struct DaySecond {
  int64_t day_number;
  // From 0 to 86399, also for instants before the epoch.
  int64_t second;
};

DaySecond day_second(int64_t seconds) {
  const int64_t from_midnight = seconds + kEpochMinuteOfDay * 60;
  // Plain division would truncate towards zero; one second before the epoch day's midnight must be
  // day -1, second 86399.
  const int64_t days = floor_div(from_midnight, 86400);
  return {days + kEpochDayNumber, from_midnight - days * 86400};
}

std::string date_text(const CivilDate& d) {
  // The sign is printed apart from the digits because %04lld would count it in the width: year -44
  // is "-0044", not "-044".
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

// The first day of the Gregorian calendar, 15 October 1582.
constexpr int64_t kGregorianReform = julian_day_number({1582, 10, 15});

}  // namespace

std::string moment_text(double moment) {
  // Rounding comes before the split into day and minute, so 23:59:40 carries into the next day's
  // T00:00.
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
  // The sign is written separately, as an offset of -1800 has zero hours and would otherwise lose
  // it: "-00:30".
  const int64_t size = std::abs(offset_seconds);
  char offset[16];
  std::snprintf(offset, sizeof offset, "%c%02d:%02d", offset_seconds < 0 ? '-' : '+',
                static_cast<int>(size / 3600), static_cast<int>(size / 60 % 60));
  std::string text = date_time_text(day_second(seconds + offset_seconds)) + offset;
  // An offset of 3208 seconds gives "+00:53" and then ":28".
  if (size % 60 != 0) {
    std::snprintf(offset, sizeof offset, ":%02d", static_cast<int>(size % 60));
    text += offset;
  }
  return text;
}

std::string julian_date_text(int64_t seconds) {
  const DaySecond at = day_second(seconds);
  // 14 October 1582 in Gregorian reckoning still gives "1582-10-04"; the day after gives nothing.
  if (at.day_number >= kGregorianReform) return "";
  return date_text(julian_calendar_from_days(at.day_number - kUnixEpochDayNumber));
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
  // The whole text must match, and the shape caps the digits, so the stoi calls below cannot
  // overflow.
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
  // 24:00 passes as a full day, while 24:01 is refused.
  if (hours > 24) return std::nullopt;
  return entered_moment(static_cast<float>(day), static_cast<float>(month),
                        static_cast<float>(year), hours / 24);
}

}  // namespace ulm
