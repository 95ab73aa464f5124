#include "astro/calendar.h"

#include <cmath>

#include "astro/narrow.h"

namespace ulm {

// Each floor of a double-precision product or quotient is stored as a float,
// through narrow_to_float: a huge typed year makes these values overflow the
// float range, which must give infinity rather than undefined behaviour.

double date_to_julian_day(float day, float month, float year) {
  // January and February count as months 13 and 14 of the year before, so
  // that the leap day comes last.
  float y = year;
  float m = month;
  if (month == 1.0f || month == 2.0f) {
    y = year - 1.0f;
    m = month + 12.0f;
  }
  const float century = std::floor(y / 100.0f);
  const float gregorian = std::floor(century / 4.0f) + (2.0f - century);
  const float year_days = narrow_to_float(std::floor(static_cast<double>(y + 4716.0f) * 365.25));
  const float month_days = narrow_to_float(std::floor(static_cast<double>(m + 1.0f) * 30.6001));
  const float sum = ((gregorian + day) + year_days) + month_days;
  return static_cast<double>(sum) - 1524.5;
}

CalendarDate julian_day_to_date(double julian_day) {
  const float s = narrow_to_float(julian_day + 0.5);
  const float z = std::floor(s);
  const float alpha = narrow_to_float(std::floor((static_cast<double>(z) - 1867216.25) / 36524.25));
  const float a = (alpha + (z + 1.0f)) - std::floor(alpha / 4.0f);
  const float b = a + 1524.0f;
  const float c = narrow_to_float(std::floor((static_cast<double>(b) - 122.1) / 365.25));
  const float k = narrow_to_float(std::floor(static_cast<double>(c) * 365.25));
  const float e = narrow_to_float(std::floor(static_cast<double>(b - k) / 30.6001));
  const float f = narrow_to_float(std::floor(static_cast<double>(e) * 30.6001));
  CalendarDate date;
  date.day = (s - z) + ((b - k) - f);
  date.month = e >= 14.0f ? e - 13.0f : e - 1.0f;
  date.year = (date.month == 1.0f || date.month == 2.0f) ? c - 4715.0f : c - 4716.0f;
  return date;
}

bool is_local_date_text(std::string_view text) {
  if (text.size() != 10 || text[2] != '-' || text[5] != '-') return false;
  for (const size_t i : {0, 1, 3, 4, 6, 7, 8, 9}) {
    if (text[i] < '0' || text[i] > '9') return false;
  }
  const auto number = [&](size_t at, size_t length) {
    int n = 0;
    for (size_t i = at; i < at + length; ++i) n = n * 10 + (text[i] - '0');
    return n;
  };
  const int month = number(0, 2);
  const int day = number(3, 2);
  const int year = number(6, 4);
  if (month < 1 || month > 12 || day < 1) return false;
  // The Gregorian calendar, as the computer's clock keeps it.
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return day <= kDays[month - 1] + (month == 2 && leap ? 1 : 0);
}

}  // namespace ulm
