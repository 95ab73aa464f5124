// Civil dates and times for the eclipse list, exact in whole numbers: the
// Julian Day Number of a date in either calendar, and moments (days from the
// clock epoch, double precision) as UT date and time text.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "astro/civil_calendar.h"

namespace ulm {

// Dates and their day numbers: astro/civil_calendar.h.

// The moment of 0 h UT of a proleptic Gregorian date.
double moment_of_date(const CivilDate& date);

// Instants in whole seconds from the clock epoch (UT), as the real sky
// counts them: its moment is `seconds / 86400.0`. The clock epoch in Unix
// time (seconds from 1970-01-01T00:00:00Z, kUnixEpochDayNumber), which the
// time zone database counts in.
inline constexpr int64_t kEpochUnixSeconds = 1426844700;

// The seconds of 0 h UT of a proleptic Gregorian date.
int64_t seconds_of_date(const CivilDate& date);

// The instant of a Julian day (UT), as the program tells the page the
// moment it shows, in whole seconds from the clock epoch.
int64_t seconds_of_julian_day(double julian_day);

// A moment rounded to the nearest whole second.
int64_t whole_seconds(double moment);

// "YYYY-MM-DDTHH:MM:SSZ" (ISO 8601, proleptic Gregorian, astronomical years:
// four digits at least and a leading '-' when negative).
std::string utc_text(int64_t seconds);

// The same instant in a time `offset_seconds` ahead of UT, with its offset:
// "YYYY-MM-DDTHH:MM:SS+HH:MM", or +HH:MM:SS for an offset with seconds
// (local mean times).
std::string local_text(int64_t seconds, int offset_seconds);

// The date in the Julian calendar of the instant's UT day as "YYYY-MM-DD";
// empty from 15 October 1582 on, when the civil calendar is the Gregorian.
std::string julian_date_text(int64_t seconds);

// Every text of the real sky, the command line's and the page's, shows an
// instant to the minute by this one rule: the nearest minute, a half minute
// up (09:46:30 is 09:47). The epoch is a whole minute, so that this is the
// nearest minute of UT, and of a legal time whose offset is whole minutes.
int64_t nearest_minute(int64_t seconds);

// utc_text of the nearest minute without its seconds: "YYYY-MM-DDTHH:MM".
// Of `seconds` plus a zone's offset, the legal time's date and time.
std::string minute_text(int64_t seconds);

// The moment's UT, rounded to the minute, as "YYYY-MM-DDTHH:MM" in the
// proleptic Gregorian calendar; the year has four digits at least and a
// leading '-' when negative.
std::string moment_text(double moment);

// utc_text and julian_date_text of the moment rounded to the second.
std::string instant_text(double moment);
std::string julian_calendar_text(double moment);

// An origin "MM-DD-YYYY HH:MM" (GMT) as the date entry reads a date and
// time; its moment is formed as the main line forms an entered one. Nothing
// for text of any other shape, a month outside 1..12, a day outside 1..31, a
// year 0 or beyond +-9999 or a time past 24:00.
std::optional<double> parse_origin(std::string_view text);

}  // namespace ulm
