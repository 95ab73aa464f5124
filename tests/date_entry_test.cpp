// The date and time entry: defaults, repeated questions and time answers.
#include <gtest/gtest.h>

#include <cmath>

#include "app/dialogue.h"
#include "front/headless/memory_backend.h"
#include "screen/text_dump.h"

namespace ulm {
namespace {

struct Entry {
  DateTimeEntry result;
  std::string screen;
};

// Answers the questions with `lines` on a fresh screen; local date 9 May 2024.
Entry enter(const std::vector<std::string>& lines) {
  // The date is given month first: "05-09-2024" must yield the defaults month 5 and day 9, which
  // the tests below rely on.
  MemoryTerminal backend("05-09-2024");
  // All answers are queued before the first question, in the order year, month, day, time. A
  // question that is asked again takes one more line, so such cases need a fifth entry.
  for (const std::string& line : lines) backend.type_line(line);
  auto s = std::make_unique<Screen>();
  open_screen(*s, backend);
  Entry entry;
  // If the dialogue returns no entry, the tests compare against a default-constructed one instead
  // of reading an empty optional.
  entry.result = enter_date_and_time(*s).value_or(DateTimeEntry{});
  entry.screen = screen_text(*s);
  return entry;
}

std::string row(const std::string& screen, int r) {
  return text_row(screen, r);
}

TEST(DateEntry, EnterAloneKeepsEveryDefault) {
  const Entry e = enter({"", "", "", ""});
  EXPECT_EQ(e.result.year, 2024.0f);
  EXPECT_EQ(e.result.month, 5.0f);
  EXPECT_EQ(e.result.day, 9.0f);
  EXPECT_EQ(e.result.entered_hours, 13.0);
}

TEST(DateEntry, ZeroKeepsTheDefaultAndDigitsAfterALeadingZeroAreRefused) {
  // The default month is also 5, so the result alone could not tell "05" from "0". The echoed row
  // settles it: the 5 after the leading zero never reached the answer.
  const Entry e = enter({"0", "05", "0", ""});
  EXPECT_EQ(e.result.year, 2024.0f);
  EXPECT_EQ(e.result.month, 5.0f);
  EXPECT_EQ(e.result.day, 9.0f);
  EXPECT_EQ(row(e.screen, 5), "         Monat eingeben MM ( 5 )? 0");
}

TEST(DateEntry, LeapYearMessages) {
  struct Case {
    const char* year;
    bool leap;
  };
  // The expected answers for negative years fit a calendar without a year 0, shifted by one: -1
  // and -5 act as 0 and -4, -101 as -100 (no leap year) and -401 as -400 (leap year).
  const Case cases[] = {{"2024", true},  {"2000", true}, {"2023", false},
                        {"1900", false}, {"-1", true},   {"-5", true},
                        {"-101", false}, {"-401", true}, {"2024.5", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.year);
    const Entry e = enter({c.year, "", "", ""});
    EXPECT_EQ(row(e.screen, 3),
              c.leap ? "         Dies ist ein Schaltjahr" : "         Dies ist kein Schaltjahr");
  }
}

TEST(DateEntry, MonthAndDayRules) {
  struct Case {
    std::vector<std::string> lines;
    float month;
    float day;
  };
  const Case cases[] = {
      {{"", "13", "", "", ""}, 5, 9},  // month asked again
      {{"", "-3", "", ""}, -3, 9},    {{"", "2.5", "", ""}, 2.5f, 9},
      {{"", "", "31", ""}, 5, 31},    {{"", "", "32", ""}, 5, 9},
      {{"", "", "-2", ""}, 5, -2},    {{"", "", "10.5", ""}, 5, 10.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines[1] + "/" + c.lines[2]);
    const Entry e = enter(c.lines);
    EXPECT_EQ(e.result.month, c.month);
    EXPECT_EQ(e.result.day, c.day);
  }
  // The refused 13 stays visible on row 5, and the repeated question starts two rows further down.
  const Entry again = enter({"", "13", "", "", ""});
  EXPECT_EQ(row(again.screen, 5), "         Monat eingeben MM ( 5 )? 13");
  EXPECT_EQ(row(again.screen, 6), "");
  EXPECT_EQ(row(again.screen, 7), "         Monat eingeben MM ( 5 )?");
}

TEST(DateEntry, TimeAnswers) {
  struct Case {
    const char* answer;
    double hours;
  };
  // The expected values fit one rule: the last two characters are minutes, the one before them is
  // skipped whatever it is, and the rest is hours. So "2130" gives 2 + 30/60 = 2.5, "21:30:00"
  // gives 21 + 0, and "10:75" carries into the next hour.
  const Case cases[] = {
      {"21:30", 21.5},  {"09:05", 9 + 5.0 / 60}, {"9:30", 9.5},   {"0930", 0.5},
      {"2130", 2.5},    {"21h30", 21.5},         {"21.30", 21.5}, {"21:30:00", 21},
      {"10:75", 11.25}, {"24:00", 24},           {"ab:cd", 0},    {"", 13},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    EXPECT_EQ(enter({"", "", "", c.answer}).result.entered_hours, c.hours);
  }
}

TEST(DateEntry, ShortTimeAnswersAskAgainWithAMessage) {
  // Length alone does not decide: "21:3" is as long as the accepted "9:30" but has a single digit
  // after its colon.
  for (const char* answer : {"21", "9:3", "21:3"}) {
    SCOPED_TRACE(answer);
    const Entry e = enter({"", "", "", answer, ""});
    EXPECT_EQ(e.result.entered_hours, 13.0);
    EXPECT_EQ(row(e.screen, 10), "");
    EXPECT_EQ(row(e.screen, 11), "         Format beachten!");
    EXPECT_EQ(row(e.screen, 12), "");
    EXPECT_EQ(row(e.screen, 13), "         GMT-Zeit eingeben HH:MM (13:00)?");
  }
}

TEST(DateEntry, TimesOutsideTheDayAskAgainSilently) {
  // Whereas 24:00 is accepted above, 24:30 is past the end of the day. Row 11 holds the new
  // question itself, where a badly formed answer would have put its message.
  for (const char* answer : {"24:30", "-1:00"}) {
    SCOPED_TRACE(answer);
    const Entry e = enter({"", "", "", answer, "07:15"});
    EXPECT_EQ(e.result.entered_hours, 7.25);
    EXPECT_EQ(row(e.screen, 10), "");
    EXPECT_EQ(row(e.screen, 11), "         GMT-Zeit eingeben HH:MM (13:00)? 07:15");
  }
}

TEST(DateEntry, ACommaCannotBeTypedIntoTheTime) {
  // The comma is refused, so "21,30" arrives as "2130": two and a half hours.
  EXPECT_EQ(enter({"", "", "", "21,30"}).result.entered_hours, 2.5);
}

}  // namespace
}  // namespace ulm
