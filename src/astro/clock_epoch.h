// The clock's epoch: 20 March 2015, 09:45 GMT, a new moon at the node when
// the sun and moon hands stand together (a total solar eclipse). Every form
// of it the program uses is derived here from the date and the time of day.
#pragma once

#include <cstdint>

#include "astro/civil_calendar.h"

namespace ulm {

inline constexpr int kEpochYear = 2015;
inline constexpr int kEpochMonth = 3;
inline constexpr int kEpochDay = 20;
inline constexpr int kEpochHour = 9;
inline constexpr int kEpochMinute = 45;

// Minutes and hours from 0 h GMT of the epoch's day to the epoch.
inline constexpr int64_t kEpochMinuteOfDay = kEpochHour * 60 + kEpochMinute;
inline constexpr double kEpochHours = static_cast<double>(kEpochMinuteOfDay) / 60.0;
// The same as a part of the day (exact: 585/1440 is a short binary fraction).
inline constexpr double kEpochDayFraction = static_cast<double>(kEpochMinuteOfDay) / 1440.0;

// The Julian Day Number of the epoch's date (the day beginning at its noon).
inline constexpr int64_t kEpochDayNumber = julian_day_number({kEpochYear, kEpochMonth, kEpochDay});

// 0 h GMT of the epoch's day as a Julian day, and the epoch itself on the
// clock day scale (the Julian day minus one half, whole at 0 h GMT). A moment
// counts days from kClockEpoch.
inline constexpr double kEpochDayJulian = static_cast<double>(kEpochDayNumber) - 0.5;
inline constexpr double kClockEpoch = (kEpochDayJulian - 0.5) + kEpochDayFraction;

// The sun hand's angle at the epoch: the time of day on the 24-hour dial.
inline constexpr double kEpochAngle = kEpochDayFraction * 360.0;

static_assert(kEpochDayNumber == 2457102);
static_assert(kEpochHours == 9.75);
static_assert(kEpochDayFraction == 0.40625);
static_assert(kEpochDayJulian == 2457101.5);
static_assert(kClockEpoch == 2457101.40625);
static_assert(kEpochAngle == 146.25);

}  // namespace ulm
