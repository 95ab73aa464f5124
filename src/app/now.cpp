// The clock at the present minute: the system clock's UT, to the minute,
// drawn as the first display of that date and GMT time typed at the entry,
// and kept at the minute the system clock shows while the choice prompt
// waits.
#include <algorithm>
#include <cstdio>
#include <string>

#include "app/dialogue.h"
#include "astro/civil_calendar.h"

namespace ulm {

namespace {

constexpr int64_t kMsPerMinute = 60'000;
constexpr int64_t kMinutesPerDay = 1440;
// 1980-01-01 0:00 UT: a system clock that shows an earlier time has not been
// set (a machine without a clock battery starts at 1970).
constexpr int64_t kSetClockMs = 315'532'800'000;
// The longest wait for a key on the steady clock: a system clock that jumps
// (set by hand, or by the network) is followed within it.
constexpr double kLongestWaitMs = 1000;
constexpr int kTextColumn = 10;

struct ClockReading {
  bool readable = false;
  std::optional<int64_t> minute;  // minutes since 1970; nothing when unset
};

ClockReading read_clock(Screen& s, std::optional<int64_t>* ms_out = nullptr) {
  const std::optional<int64_t> ms = system_clock_ms(s);
  if (ms_out) *ms_out = ms;
  if (!ms) return {};
  if (*ms < kSetClockMs) return {true, std::nullopt};
  return {true, floor_div(*ms, kMsPerMinute)};
}

// The entry typed for a minute since 1970: its UT date (the proleptic
// Gregorian calendar, by days since 1970) and its time as "HH:MM".
DateTimeEntry minute_entry(int64_t minute) {
  const int64_t days = floor_div(minute, kMinutesPerDay);
  const int64_t of_day = minute - days * kMinutesPerDay;
  const CivilDate date = civil_from_days(days);
  char time[16];
  std::snprintf(time, sizeof time, "%02d:%02d", static_cast<int>(of_day / 60),
                static_cast<int>(of_day % 60));
  return typed_entry(std::to_string(date.year), std::to_string(date.month),
                     std::to_string(date.day), time);
}

// Says that the system clock cannot give the present minute; then the
// entry asks for one.
NowEnd tell_no_clock(Screen& s, bool readable) {
  clear_dialogue(s);
  line_break(s);
  advance_to_column(s, kTextColumn);
  print_text(s,
             readable ? "Die Uhr dieses Computers ist nicht gestellt (vor 1980)."
                      : "Die Uhr dieses Computers kann nicht gelesen werden.",
             true);
  advance_to_column(s, kTextColumn);
  print_text(s, "Datum und GMT-Zeit bitte selbst eingeben.", true);
  line_break(s);
  advance_to_column(s, kTextColumn);
  print_text(s,
             "Taste *Enter* dr\x81"
             "cken, um weiterzugehen");
  print_text(s, "? ");
  if (!answer_text(s, PromptKind::Introduction)) return NowEnd::End;
  return NowEnd::NoClock;
}

}  // namespace

NowEnd show_now(Screen& s, RunState& state) {
  ClockReading shown = read_clock(s);
  // What is typed at the choice prompt, kept while the clock moves on.
  std::string typed;
  for (;;) {
    if (!shown.minute) return tell_no_clock(s, shown.readable);
    take_entry(state, minute_entry(*shown.minute));
    show_moment(s, state, Display::First);
    locate(s, 29, 2);
    ClockReading now = shown;
    // At every wake the minute is read afresh: one that differs from the
    // minute shown, either way, ends the wait; else it lasts to the next
    // minute, and never longer than a second.
    const InputWake wake = [&]() -> std::optional<double> {
      std::optional<int64_t> ms;
      now = read_clock(s, &ms);
      if (now.minute != shown.minute) return std::nullopt;
      const double to_next = static_cast<double>((*now.minute + 1) * kMsPerMinute - *ms);
      return std::min(kLongestWaitMs, to_next);
    };
    switch (ask_waking(s, PromptKind::Choice, kChoicePrompt, typed, wake)) {
      case LineEnd::Ended:
        return NowEnd::End;
      case LineEnd::Entered:
        if (upper_answer(typed) == "N") return NowEnd::NewEntry;
        run_search(s, state);
        return NowEnd::Search;
      case LineEnd::Woken:
        shown = now;
        break;
    }
  }
}

}  // namespace ulm
