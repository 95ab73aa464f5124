// Calendar dates to Julian days and back.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

#include "astro/calendar.h"

namespace ulm {
namespace {

struct DateCase {
  float day, month, year;
  double julian_day;
  float back_day, back_month, back_year;  // the date the Julian day converts back to
};

// Gregorian throughout, astronomical year numbering, no rejected input.
constexpr DateCase kDates[] = {
    {20, 3, 2015, 2457101.5, 20, 3, 2015},
    {1, 1, 2000, 2451544.5, 1, 1, 2000},
    {4, 10, 1957, 2436115.5, 4, 10, 1957},
    {1, 1, 1900, 2415020.5, 1, 1, 1900},
    {28, 2, 1900, 2415078.5, 28, 2, 1900},
    {1, 3, 1900, 2415079.5, 1, 3, 1900},
    {29, 2, 1900, 2415079.5, 1, 3, 1900},  // 1900 has no leap day
    {29, 2, 2024, 2460369.5, 29, 2, 2024},
    {4, 10, 1582, 2299149.5, 4, 10, 1582},  // no switch to the Julian calendar
    {10, 10, 1582, 2299155.5, 10, 10, 1582},
    {15, 10, 1582, 2299160.5, 15, 10, 1582},
    {1, 1, 0, 1721059.5, 1, 1, 0},
    {31, 12, -1, 1721058.5, 31, 12, -1},
    {29, 2, 0, 1721118.5, 29, 2, 0},        // year 0 is a leap year,
    {29, 2, -400, 1575021.5, 29, 2, -400},  // so is -400,
    {29, 2, -100, 1684594.5, 1, 3, -100},   // but not -100
    {1, 1, -4712, 37.5, 1, 1, -4712},
    {1, 1, -10000, -1931365.5, 1, 1, -10000},
    {31, 2, 2023, 2460006.5, 3, 3, 2023},       // a day past the month rolls over
    {0, 3, 2023, 2460003.5, 28, 2, 2023},       // day 0 is the last of the month before
    {1, 13, 2023, 2460310.5, 1, 1, 2024},       // month 13 is next year's January
    {15.5, 6, 2024, 2460477.0, 15.5, 6, 2024},  // a half day is carried through
};

TEST(Calendar, ReferenceDatesAndRoundTrips) {
  for (const DateCase& c : kDates) {
    SCOPED_TRACE(testing::Message() << c.day << "." << c.month << "." << c.year);
    EXPECT_EQ(date_to_julian_day(c.day, c.month, c.year), c.julian_day);
    const CalendarDate back = julian_day_to_date(c.julian_day);
    EXPECT_EQ(back.day, c.back_day);
    EXPECT_EQ(back.month, c.back_month);
    EXPECT_EQ(back.year, c.back_year);
  }
}

TEST(Calendar, FractionOfADayIsRoundedWithSinglePrecision) {
  // J + 0.5 = 2457102.40625 is held as a float: quarter days near 2^21.
  const CalendarDate d = julian_day_to_date(2457101.90625);
  EXPECT_EQ(d.day, 20.5f);
  EXPECT_EQ(d.month, 3.0f);
  EXPECT_EQ(d.year, 2015.0f);
}

// The Gregorian rule, written independently of the conversion.
int days_in_month(int month, int year) {
  constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

struct Ymd {
  int day, month, year;
};

Ymd next_day(Ymd d) {
  if (d.day < days_in_month(d.month, d.year)) return {d.day + 1, d.month, d.year};
  if (d.month < 12) return {1, d.month + 1, d.year};
  return {1, 1, d.year + 1};
}

void expect_exact_day(Ymd d) {
  SCOPED_TRACE(testing::Message() << d.day << "." << d.month << "." << d.year);
  const double j = date_to_julian_day(static_cast<float>(d.day), static_cast<float>(d.month),
                                      static_cast<float>(d.year));
  ASSERT_EQ(j - std::floor(j), 0.5);
  const CalendarDate back = julian_day_to_date(j);
  ASSERT_EQ(back.day, d.day);
  ASSERT_EQ(back.month, d.month);
  ASSERT_EQ(back.year, d.year);
  const Ymd n = next_day(d);
  ASSERT_EQ(date_to_julian_day(n.day, n.month, n.year), j + 1.0);
}

// Within the years -47000 to 41000 every whole-day date converts there and
// back unchanged, and the next calendar day is the next Julian day.
TEST(Calendar, WholeDaysRoundTripFromMinus47000To41000) {
  for (const Ymd& d : {Ymd{1, 1, -47000}, Ymd{31, 12, 41000}, Ymd{28, 2, -47000}, Ymd{28, 2, 40000},
                       Ymd{31, 12, -1}, Ymd{28, 2, 1600}}) {
    expect_exact_day(d);
  }
  std::mt19937_64 rng(20150320);
  for (int i = 0; i < 300000; ++i) {
    const int year = -47000 + static_cast<int>(rng() % 88001);
    const int month = 1 + static_cast<int>(rng() % 12);
    const int day = 1 + static_cast<int>(rng() % days_in_month(month, year));
    expect_exact_day({day, month, year});
  }
}

// Typed years, months and days reach the float range's end; the
// conversions must neither hang nor hit undefined behaviour.
TEST(Calendar, HugeAndNonFiniteInputs) {
  constexpr float kInf = std::numeric_limits<float>::infinity();
  constexpr float kMax = std::numeric_limits<float>::max();
  EXPECT_EQ(date_to_julian_day(1, 1, 1e38f), std::numeric_limits<double>::infinity());
  EXPECT_EQ(date_to_julian_day(1, 3, kMax), std::numeric_limits<double>::infinity());
  EXPECT_EQ(date_to_julian_day(1, 3, -kMax), -std::numeric_limits<double>::infinity());
  EXPECT_EQ(date_to_julian_day(1, 1e38f, 2015), std::numeric_limits<double>::infinity());
  EXPECT_EQ(date_to_julian_day(-1e38f, 3, 2015), -1e38f - 1524.5);
  for (float v : {kInf, -kInf, std::numeric_limits<float>::quiet_NaN()}) {
    EXPECT_FALSE(std::isfinite(date_to_julian_day(1, 3, v)));
    EXPECT_FALSE(std::isfinite(date_to_julian_day(1, v, 2015)));
    EXPECT_FALSE(std::isfinite(date_to_julian_day(v, 3, 2015)));
  }
  for (double j :
       {1e300, -1e300, 1e39, -1e39, std::numeric_limits<double>::infinity(),
        -std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()}) {
    const CalendarDate d = julian_day_to_date(j);
    EXPECT_FALSE(std::isfinite(d.day) && std::isfinite(d.month) && std::isfinite(d.year)) << j;
  }
}

// The rule every front end holds a computer's date to.
TEST(Calendar, LocalDateTexts) {
  for (const char* date : {"05-09-2024", "02-29-2024", "02-29-2000", "12-31-9999", "01-01-0000",
                           "02-29-0000", "04-30-2024"}) {
    EXPECT_TRUE(is_local_date_text(date)) << date;
  }
  for (const char* date : {"02-29-1900", "02-29-2023", "02-30-2015", "04-31-2024", "13-01-2024",
                           "00-10-2024", "01-00-2024", "5-9-2024", "05-09-24", "05/09/2024",
                           "05-09-2024 ", "+5-09-2024", "05-09-20x4", ""}) {
    EXPECT_FALSE(is_local_date_text(date)) << date;
  }
}

}  // namespace
}  // namespace ulm
