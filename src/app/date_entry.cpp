// The dialogue that chooses the moment: year, month, day and GMT time.
#include <cmath>
#include <string>

#include "app/dialogue.h"
#include "astro/narrow.h"

namespace ulm {

namespace {

constexpr int kTextColumn = 10;
constexpr double kDefaultHours = 13;
// Used for the defaults when the computer's date cannot be read.
constexpr std::string_view kFallbackDate = "01-01-2000";

std::string local_date_or_fallback(Screen& s) {
  std::optional<std::string> date = local_date_text(s);
  if (!date || date->size() != kFallbackDate.size()) return std::string(kFallbackDate);
  return *date;
}

float date_part(Screen& s, size_t first, size_t count) {
  return narrow_to_float(text_to_number(local_date_or_fallback(s).substr(first, count)));
}

// Each question stands on its own row after an empty one, from column 10.
void begin_question(Screen& s) {
  line_break(s);
  advance_to_column(s, kTextColumn);
}

std::optional<float> ask_number(Screen& s, PromptKind kind, std::string_view question,
                                float default_value, std::string_view closing) {
  begin_question(s);
  print_text(s, question);
  print_number(s, default_value);
  print_text(s, closing);
  print_text(s, "? ");
  return answer_number(s, kind);
}

void print_message(Screen& s, std::string_view message) {
  advance_to_column(s, kTextColumn);
  print_text(s, message, true);
}

// q = a / n in single precision is whole.
bool divisible(float a, float n) {
  const float q = a / n;
  return q == std::trunc(q);
}

// The Gregorian rule on the astronomical year (-1 counts as 0).
bool is_leap_year(float year) {
  const float astronomical = year < 0 ? year + 1 : year;
  if (!divisible(astronomical, 4)) return false;
  if (!divisible(astronomical, 100)) return true;
  return divisible(astronomical, 400);
}

std::optional<float> enter_year(Screen& s) {
  const float default_year = date_part(s, 6, 4);
  const std::optional<float> answer = ask_number(
      s, PromptKind::Year, "Jahr eingeben JJJJ - f\x81r vor Christus (", default_year, "); ");
  if (!answer) return std::nullopt;
  const float year = *answer != 0 ? *answer : default_year;
  print_message(s, is_leap_year(year) ? "Dies ist ein Schaltjahr" : "Dies ist kein Schaltjahr");
  return year;
}

// A month above 12 asks again, with the default read afresh.
std::optional<float> enter_month(Screen& s) {
  for (;;) {
    const float default_month = date_part(s, 0, 2);
    const std::optional<float> answer =
        ask_number(s, PromptKind::Month, "Monat eingeben MM (", default_month, ")");
    if (!answer) return std::nullopt;
    const float month = *answer != 0 ? *answer : default_month;
    if (!(month > 12)) return month;
  }
}

std::optional<float> enter_day(Screen& s) {
  const float default_day = date_part(s, 3, 2);
  const std::optional<float> answer =
      ask_number(s, PromptKind::Day, "Tag eingeben JJ (", default_day, ")");
  if (!answer) return std::nullopt;
  return (*answer == 0 || *answer > 31) ? default_day : *answer;
}

// "HH:MM" or "H:MM": the hours are the first character of a four-character
// answer and the first two of a longer one, the minutes always the last two;
// what lies between is not read. So "0930" gives 0:30, not 9:30. Answers
// shorter than four characters, and "HH:M", get a format message; times
// outside 0 to 24 hours are asked again silently.
std::optional<double> enter_time(Screen& s) {
  for (;;) {
    begin_question(s);
    print_text(s, "GMT-Zeit eingeben HH:MM (");
    print_formatted(s, "##", kDefaultHours);
    print_text(s, ":00)");
    print_text(s, "? ");
    const std::optional<std::string> typed = answer_text(s, PromptKind::Time);
    if (!typed) return std::nullopt;
    const std::string& answer = *typed;
    if (answer.empty()) return kDefaultHours;
    if (answer.size() < 4 || (answer.size() == 4 && answer[2] == ':')) {
      line_break(s);
      print_message(s, "Format beachten!");
      continue;
    }
    const double hours = time_answer_hours(answer);
    if (hours >= 0 && hours <= 24) return hours;
  }
}

}  // namespace

double time_answer_hours(std::string_view answer) {
  const std::string_view hour_text = answer.substr(0, answer.size() == 4 ? 1 : 2);
  const std::string_view minute_text = answer.substr(answer.size() - 2);
  return text_to_number(hour_text) + text_to_number(minute_text) / 60;
}

DateTimeEntry typed_entry(std::string_view year, std::string_view month, std::string_view day,
                          std::string_view time) {
  return DateTimeEntry{numeric_line_value(day), numeric_line_value(month), numeric_line_value(year),
                       time_answer_hours(time)};
}

std::optional<DateTimeEntry> enter_date_and_time(Screen& s) {
  const std::optional<float> year = enter_year(s);
  if (!year) return std::nullopt;
  const std::optional<float> month = enter_month(s);
  if (!month) return std::nullopt;
  const std::optional<float> day = enter_day(s);
  if (!day) return std::nullopt;
  const std::optional<double> hours = enter_time(s);
  if (!hours) return std::nullopt;
  return DateTimeEntry{*day, *month, *year, *hours};
}

}  // namespace ulm
