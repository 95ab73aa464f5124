// Calendar dates and Julian days. Both directions hold most intermediate
// values in single precision, and that precision is part of the result: it
// decides which fractions of a day survive and how far the conversions stay
// exact (every whole-day date of the years -47000 to 41000).
#pragma once

#include <string_view>

namespace ulm {

// Day, month and year in single precision; the year in astronomical
// numbering (the year before 1 is 0). Every date is Gregorian.
struct CalendarDate {
  float day;
  float month;
  float year;
};

// The Julian day of 0 h GMT of a date ends in .5. Nothing is rejected: a day
// past the end of its month rolls into the next one, month 13 is January of
// the following year.
double date_to_julian_day(float day, float month, float year);

// Back from a Julian day; only whole-day values (ending in .5) come back
// exactly, a fraction of a day survives rounded with J + 0.5 to single
// precision.
CalendarDate julian_day_to_date(double julian_day);

// Whether `text` is a computer's local date as the program reads it:
// "MM-DD-YYYY", zero-padded, with a month from 01 to 12 and a day that month
// has in the Gregorian calendar (02-29 only in a leap year; 02-30-2015 is no
// date). Every front end holds the date it hands over to this rule: the
// window's clock, the page's ?date=, the headless program's --date.
bool is_local_date_text(std::string_view text);

}  // namespace ulm
