// The civil calendar in whole numbers: days from a date and a date from
// days, exact for any year, in the proleptic Gregorian calendar and in the
// Julian one (the canons' dates before 1582). The clock's own calendar
// (calendar.h, with the original's float arithmetic) is another thing: this
// is the exact arithmetic around it, for the system clock, the command
// lines and the canons.
#pragma once

#include <cstdint>

namespace ulm {

// a / b rounded down (towards minus infinity), for b != 0: the division
// that keeps a day or a minute before 1970 in the day or minute it lies in.
constexpr int64_t floor_div(int64_t a, int64_t b) {
  const int64_t q = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// A date with the year in astronomical numbering (1 BC is 0).
struct CivilDate {
  int64_t year;
  int month;  // 1..12
  int day;    // 1..31
};

// The Julian Day Number (the day that begins at noon) of 1970-01-01, the day
// that the days below count from and the system clock's time begins at.
inline constexpr int64_t kUnixEpochDayNumber = 2440588;

namespace civil_detail {

// Both calendars are counted in eras from 1 March of the year 0, so that the
// leap day ends each year of an era: 400 Gregorian years of 146097 days,
// 4 Julian years of 1461. The era's first day lies this many days before
// 1970-01-01.
inline constexpr int64_t kGregorianEraDays = 146097;
inline constexpr int64_t kJulianEraDays = 1461;
inline constexpr int64_t kGregorianEraStart = 719468;
inline constexpr int64_t kJulianEraStart = 719470;

// The day of the year counted from 1 March (0..365) and back.
constexpr int64_t day_from_march(int month, int day) {
  return (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
}
// The date of a year counted from March: `year` is the year that holds its
// March.
constexpr CivilDate date_from_march(int64_t year, int64_t day_of_year) {
  const int64_t month_from_march = (5 * day_of_year + 2) / 153;
  const int day = static_cast<int>(day_of_year - (153 * month_from_march + 2) / 5 + 1);
  const int month =
      static_cast<int>(month_from_march < 10 ? month_from_march + 3 : month_from_march - 9);
  return {year + (month <= 2 ? 1 : 0), month, day};
}

}  // namespace civil_detail

// Days from 1970-01-01 to a date of the proleptic Gregorian calendar.
constexpr int64_t days_from_civil(const CivilDate& date) {
  using namespace civil_detail;
  const int64_t year = date.year - (date.month <= 2 ? 1 : 0);
  const int64_t era = floor_div(year, 400);
  const int64_t year_of_era = year - era * 400;
  const int64_t day_of_era = year_of_era * 365 + year_of_era / 4 - year_of_era / 100 +
                             day_from_march(date.month, date.day);
  return era * kGregorianEraDays + day_of_era - kGregorianEraStart;
}

// The proleptic Gregorian date of a day counted from 1970-01-01.
constexpr CivilDate civil_from_days(int64_t days) {
  using namespace civil_detail;
  const int64_t z = days + kGregorianEraStart;
  const int64_t era = floor_div(z, kGregorianEraDays);
  const int64_t day_of_era = z - era * kGregorianEraDays;
  const int64_t year_of_era =
      (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
  return date_from_march(era * 400 + year_of_era,
                         day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100));
}

// Days from 1970-01-01 (Gregorian) to a date of the Julian calendar.
constexpr int64_t days_from_julian_calendar(const CivilDate& date) {
  using namespace civil_detail;
  const int64_t year = date.year - (date.month <= 2 ? 1 : 0);
  const int64_t era = floor_div(year, 4);
  const int64_t year_of_era = year - era * 4;
  return era * kJulianEraDays + year_of_era * 365 + day_from_march(date.month, date.day) -
         kJulianEraStart;
}

// The Julian calendar's date of a day counted from 1970-01-01.
constexpr CivilDate julian_calendar_from_days(int64_t days) {
  using namespace civil_detail;
  const int64_t z = days + kJulianEraStart;
  const int64_t era = floor_div(z, kJulianEraDays);
  const int64_t day_of_era = z - era * kJulianEraDays;
  const int64_t year_of_era = (day_of_era - day_of_era / 1460) / 365;
  return date_from_march(era * 4 + year_of_era, day_of_era - 365 * year_of_era);
}

// The Julian Day Number of a date in the Gregorian or the Julian calendar,
// and the Gregorian date of a Julian Day Number.
constexpr int64_t julian_day_number(const CivilDate& date, bool julian_calendar = false) {
  return (julian_calendar ? days_from_julian_calendar(date) : days_from_civil(date)) +
         kUnixEpochDayNumber;
}
constexpr CivilDate gregorian_date(int64_t julian_day_number) {
  return civil_from_days(julian_day_number - kUnixEpochDayNumber);
}

}  // namespace ulm
