// The local date text's form, which every front end checks a date by.
#include "screen/screen.h"

namespace ulm {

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
