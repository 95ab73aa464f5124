// Civil dates and times for the eclipse list, exact in whole numbers: the
// Julian Day Number of a date in either calendar, and moments (days from the
// clock epoch, double precision) as UT date and time text.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ulm {

// A date with the year in astronomical numbering (1 BC is 0).
struct CivilDate {
  int64_t year;
  int month;  // 1..12
  int day;    // 1..31
};

// The Julian Day Number (the day that begins at noon of the date) of a date
// in the Gregorian or the Julian calendar, for years from -4800 on.
int64_t julian_day_number(const CivilDate& date, bool julian_calendar);

// The proleptic Gregorian date of a Julian Day Number from 0 on.
CivilDate gregorian_date(int64_t julian_day_number);

// The moment of 0 h UT of a proleptic Gregorian date.
double moment_of_date(const CivilDate& date);

// The moment's UT, rounded to the minute, as "YYYY-MM-DDTHH:MM" in the
// proleptic Gregorian calendar; the year has four digits at least and a
// leading '-' when negative.
std::string moment_text(double moment);

// The moment's UT, rounded to the second, as "YYYY-MM-DDTHH:MM:SSZ" (ISO
// 8601, proleptic Gregorian, astronomical years: four digits at least and a
// leading '-' when negative).
std::string instant_text(double moment);

// The date in the Julian calendar of the moment's UT day (rounded to the
// second) as "YYYY-MM-DD"; empty from 15 October 1582 on, when the civil
// calendar is the Gregorian.
std::string julian_calendar_text(double moment);

// An origin "MM-DD-YYYY HH:MM" (GMT) as the date entry reads a date and
// time; its moment is formed as the main line forms an entered one. Nothing
// for text of any other shape, a month outside 1..12, a day outside 1..31, a
// year 0 or beyond +-9999 or a time past 24:00.
std::optional<double> parse_origin(std::string_view text);

}  // namespace ulm
