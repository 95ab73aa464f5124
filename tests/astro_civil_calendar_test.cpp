// The exact civil calendar: days from 1970-01-01 to a date and back, in the
// proleptic Gregorian calendar and in the Julian one, and the division
// rounded down that both rest on.
#include <gtest/gtest.h>

#include <cstdint>

#include "astro/civil_calendar.h"

namespace ulm {
namespace {

std::string text(const CivilDate& d) {
  return std::to_string(d.year) + "-" + std::to_string(d.month) + "-" + std::to_string(d.day);
}

bool same(const CivilDate& a, const CivilDate& b) {
  return a.year == b.year && a.month == b.month && a.day == b.day;
}

TEST(CivilCalendar, FloorDivisionRoundsDown) {
  const struct {
    int64_t a, b, quotient;
  } cases[] = {
      {7, 2, 3},
      {-7, 2, -4},
      {7, -2, -4},
      {-7, -2, 3},
      {-8, 2, -4},
      {0, 5, 0},
      {-1, 1440, -1},
      {-1440, 1440, -1},
      {-1441, 1440, -2},
      {1439, 1440, 0},
      {-86'400'001, 86'400'000, -2},
  };
  for (const auto& c : cases) EXPECT_EQ(floor_div(c.a, c.b), c.quotient) << c.a << " / " << c.b;
}

// Reference days: the Gregorian ones from Python's proleptic calendar
// (date.toordinal() - 719163) and, before the year 1, from day number 0
// (24 November -4713 Gregorian, 1 January -4712 Julian); the Julian ones
// from the reform (4 October 1582 Julian was followed by 15 October
// Gregorian) and the 13 days the calendars lie apart since 1900.
TEST(CivilCalendar, ReferenceDaysBothWays) {
  const struct {
    CivilDate date;
    bool julian;
    int64_t days;
  } cases[] = {
      {{1970, 1, 1}, false, 0},
      {{1969, 12, 31}, false, -1},
      {{2000, 2, 29}, false, 11016},
      {{2000, 3, 1}, false, 11017},
      {{1900, 2, 28}, false, -25509},
      {{1900, 3, 1}, false, -25508},
      {{1600, 2, 29}, false, -135081},
      {{2015, 3, 20}, false, 16514},
      {{2038, 1, 19}, false, 24855},
      {{1582, 10, 15}, false, -141427},
      {{1, 1, 1}, false, -719162},
      {{0, 3, 1}, false, -719468},
      {{0, 2, 29}, false, -719469},  // the year 0 is a leap year
      {{9999, 12, 31}, false, 2932896},
      {{-4713, 11, 24}, false, -kUnixEpochDayNumber},
      {{-4712, 1, 1}, true, -kUnixEpochDayNumber},
      {{1582, 10, 4}, true, -141428},
      {{2000, 1, 1}, true, 10970},
      {{1900, 2, 29}, true, -25496},  // Julian 1900 has its leap day
      {{0, 2, 29}, true, -719471},
  };
  for (const auto& c : cases) {
    const int64_t days = c.julian ? days_from_julian_calendar(c.date) : days_from_civil(c.date);
    EXPECT_EQ(days, c.days) << text(c.date) << (c.julian ? " Julian" : "");
    const CivilDate back = c.julian ? julian_calendar_from_days(c.days) : civil_from_days(c.days);
    EXPECT_TRUE(same(back, c.date)) << c.days << " gives " << text(back);
    EXPECT_EQ(julian_day_number(c.date, c.julian), c.days + kUnixEpochDayNumber);
  }
  static_assert(julian_day_number({2015, 3, 20}) == 2457102);
}

// Every day from before the year -13000 to after 9000 is followed by the next
// date, in either calendar, with its own leap rule: no day lost or doubled at
// a month's, a year's or an era's end, and the day back gives the day.
TEST(CivilCalendar, EachDayIsFollowedByTheNextDate) {
  for (const bool julian : {false, true}) {
    const auto date = [julian](int64_t days) {
      return julian ? julian_calendar_from_days(days) : civil_from_days(days);
    };
    const auto leap = [julian](int64_t year) {
      return julian ? year % 4 == 0 : (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    };
    CivilDate d = date(-7'500'000);
    for (int64_t days = -7'500'000; days < 2'000'000; ++days) {
      const int lengths[] = {31, leap(d.year) ? 29 : 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
      const CivilDate expected = d.day < lengths[d.month - 1]
                                     ? CivilDate{d.year, d.month, d.day + 1}
                                 : d.month < 12 ? CivilDate{d.year, d.month + 1, 1}
                                                : CivilDate{d.year + 1, 1, 1};
      const CivilDate next = date(days + 1);
      ASSERT_TRUE(same(next, expected))
          << text(d) << " is followed by " << text(next) << (julian ? " (Julian)" : "");
      ASSERT_EQ(julian ? days_from_julian_calendar(next) : days_from_civil(next), days + 1);
      d = next;
    }
  }
}

}  // namespace
}  // namespace ulm
