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

}  // namespace ulm
