// The clock at the present minute: the system clock's minute drawn as typing
// that date and GMT time draws it, kept at the minute the system clock shows
// while the choice prompt waits, and what happens when that clock cannot say.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/main_line.h"
#include "app/port.h"
#include "front/headless/memory_backend.h"
#include "screen/text_dump.h"

namespace ulm::testing {
namespace {

// UT as milliseconds since 1970, by the standard library's calendar (the C
// library's time_t is 32 bits wide in some builds, too narrow for 2399).
int64_t utc(int year, int month, int day, int hour, int minute, int second = 0) {
  namespace chrono = std::chrono;
  const chrono::sys_days date{chrono::year{year} / month / day};
  const chrono::sys_seconds at =
      date + chrono::hours{hour} + chrono::minutes{minute} + chrono::seconds{second};
  return at.time_since_epoch().count() * int64_t{1000};
}

// The screens of a run at each of its waits for input and where the port
// told the dialogue stood then, and the screen it ends with.
struct NowRun {
  std::vector<Screen> waits;
  std::vector<Where> wheres;
  std::vector<std::vector<std::string>> lines;  // told printed since the wait before
  std::unique_ptr<Screen> last;
  Where last_where;  // as the port told it last
  int status = -1;
};

class Waits : public PortListener {
 public:
  explicit Waits(NowRun& run) : run_(run) {}
  void prompt_changed(PromptKind kind) override { run_.last_where.prompt = kind; }
  void moment_shown(const std::optional<ShownMoment>& moment) override {
    run_.last_where.moment = moment;
  }
  void line_printed(std::string_view line) override { lines_.emplace_back(line); }
  void input_wait(const Screen& s) override {
    run_.waits.push_back(s);
    run_.wheres.push_back(run_.last_where);
    run_.lines.push_back(std::move(lines_));
    lines_.clear();
  }

 private:
  NowRun& run_;
  std::vector<std::string> lines_;
};

// Runs the program on the in-memory screen from `start`, with the keys typed
// ahead and what `script` schedules on the run's clock (set the system clock,
// type). The run ends at a wait for a key that no key and no action can end.
NowRun run(Start start, std::optional<int64_t> clock, const std::string& keys,
           const std::function<void(MemoryBackend&)>& script = {}) {
  MemoryBackend backend("05-09-2024");
  backend.set_utc_ms(clock);
  backend.type(keys);
  if (script) script(backend);
  NowRun result;
  Waits waits(result);
  Port port(backend, {}, &waits);
  result.last = std::make_unique<Screen>();
  open_screen(*result.last, port);
  result.status = run_clock(*result.last, start);
  return result;
}

// The typed way to the first display of a moment: the introduction, its
// date and time, then Enter at the start prompt; the keys then typed at the
// choice prompt.
NowRun typed(const std::string& year, const std::string& month, const std::string& day,
             const std::string& time, const std::string& at_choice = "") {
  return run(Start::Dialogue, std::nullopt,
             "\r" + year + "\r" + month + "\r" + day + "\r" + time + "\r\r" + at_choice);
}

void expect_same_picture(const Screen& now, const Where& now_where, const Screen& typed,
                         const Where& typed_where) {
  EXPECT_TRUE(now.pixels == typed.pixels) << "the pixels differ";
  EXPECT_EQ(screen_text(now), screen_text(typed));
  EXPECT_TRUE(now.picture_text == typed.picture_text);
  EXPECT_EQ(now.row, typed.row);
  EXPECT_EQ(now.col, typed.col);
  EXPECT_TRUE(now_where.moment == typed_where.moment) << "the moment told differs";
}

// Typed "n" + Enter at the minute shown (a new entry): the run then ends at
// the year question, where nothing more is typed.
void new_entry_at(MemoryBackend& memory, double at_ms) {
  memory.at(at_ms, [&memory] { memory.type("n\r"); });
}

struct Moment {
  const char* name;
  int64_t clock;
  const char* year;
  const char* month;
  const char* day;
  const char* time;
};

const Moment kMoments[] = {
    {"ordinary", utc(2024, 4, 8, 18, 17, 37), "2024", "4", "8", "18:17"},
    {"midnight", utc(2024, 5, 9, 0, 0, 0), "2024", "5", "9", "00:00"},
    {"last minute of a day", utc(2023, 7, 14, 23, 59, 59), "2023", "7", "14", "23:59"},
    {"leap day", utc(2024, 2, 29, 6, 5, 1), "2024", "2", "29", "06:05"},
    {"new year", utc(2025, 1, 1, 0, 0, 30), "2025", "1", "1", "00:00"},
    {"far on", utc(2399, 12, 31, 12, 0), "2399", "12", "31", "12:00"},
};

TEST(Now, DrawsTheMinuteAsTypingItsDateAndTimeDoes) {
  for (const Moment& m : kMoments) {
    SCOPED_TRACE(m.name);
    const NowRun now =
        run(Start::Now, m.clock, "", [](MemoryBackend& memory) { new_entry_at(memory, 500); });
    const NowRun by_hand = typed(m.year, m.month, m.day, m.time);
    ASSERT_EQ(by_hand.waits.size(), 7u);
    // The clock comes at once, with the choice prompt; no introduction.
    ASSERT_EQ(now.waits.size(), 2u);
    expect_same_picture(now.waits[0], now.wheres[0], by_hand.waits[6], by_hand.wheres[6]);
    EXPECT_EQ(now.wheres[0].prompt, PromptKind::Choice);
    // "n" there leads to the entry, as after any first display.
    EXPECT_EQ(now.wheres[1].prompt, PromptKind::Year);
  }
}

TEST(Now, TheClockMovesOnWithTheMinuteKeepingWhatWasTyped) {
  // "b" typed at once; at 18:18 the clock shows the new minute with "b" still
  // on the prompt, as if the minute had been typed and then "b".
  const NowRun now = run(Start::Now, utc(2024, 4, 8, 18, 17, 50), "b", [](MemoryBackend& memory) {
    memory.at(75'000, [&memory] { memory.type("\r"); });
  });
  const NowRun by_hand = typed("2024", "4", "8", "18:18", "b");
  ASSERT_EQ(now.waits.size(), 4u);  // 18:17, 18:18, 18:19, then the search's direction
  expect_same_picture(now.waits[1], now.wheres[1], *by_hand.last, by_hand.last_where);
  // Enter then takes "b": the search, from the moment shown (18:19).
  EXPECT_EQ(now.wheres[3].prompt, PromptKind::Direction);
  EXPECT_EQ(now.wheres[2].moment->minute, 19);
  // Each new minute is told as the header's new time, with the prompt.
  const std::string prompt = "N = neu, B = bewegen bis zur nächsten Finsternis?";
  EXPECT_EQ(now.lines[1], (std::vector<std::string>{"18:18", prompt + " b"}));
  EXPECT_EQ(now.lines[2], (std::vector<std::string>{"18:19", prompt + " b"}));
}

struct Jump {
  const char* name;
  int64_t from;
  int64_t to;  // set 5 s into the run
  // The minute then shown, typed; nothing when the minute stays.
  std::optional<std::vector<std::string>> shown;
};

TEST(Now, FollowsASystemClockThatJumps) {
  const std::vector<Jump> jumps = {
      {"back an hour", utc(2024, 4, 8, 18, 17, 10), utc(2024, 4, 8, 17, 17, 10),
       std::vector<std::string>{"2024", "4", "8", "17:17"}},
      {"forward across midnight", utc(2024, 4, 8, 22, 10), utc(2024, 4, 9, 1, 5, 59),
       std::vector<std::string>{"2024", "4", "9", "01:05"}},
      {"back across a year", utc(2025, 1, 1, 0, 0, 30), utc(2024, 12, 31, 23, 59, 0),
       std::vector<std::string>{"2024", "12", "31", "23:59"}},
      {"forward across a year", utc(2024, 12, 31, 23, 58, 0), utc(2025, 1, 1, 0, 0, 1),
       std::vector<std::string>{"2025", "1", "1", "00:00"}},
      {"within the minute", utc(2024, 4, 8, 18, 17, 10), utc(2024, 4, 8, 18, 17, 40), std::nullopt},
  };
  for (const Jump& j : jumps) {
    SCOPED_TRACE(j.name);
    const NowRun now = run(Start::Now, j.from, "", [&j](MemoryBackend& memory) {
      memory.at(5'000, [&memory, &j] { memory.set_utc_ms(j.to); });
      // Before the minute after the jump is over.
      new_entry_at(memory, 5'900);
    });
    if (!j.shown) {
      ASSERT_EQ(now.waits.size(), 2u);
      continue;
    }
    ASSERT_EQ(now.waits.size(), 3u);
    const std::vector<std::string>& t = *j.shown;
    const NowRun by_hand = typed(t[0], t[1], t[2], t[3]);
    expect_same_picture(now.waits[1], now.wheres[1], by_hand.waits[6], by_hand.wheres[6]);
  }
}

TEST(Now, AClockThatCannotSayTheMinuteIsToldAndTheEntryFollows) {
  const std::string kUnset = "         Die Uhr dieses Computers ist nicht gestellt (vor 1980).";
  const std::string kUnreadable = "         Die Uhr dieses Computers kann nicht gelesen werden.";
  struct Case {
    const char* name;
    std::optional<int64_t> clock;
    std::optional<int64_t> later;  // set 5 s into the run
    const std::string& said;
  };
  const Case cases[] = {
      {"unreadable", std::nullopt, std::nullopt, kUnreadable},
      {"at 1970", 0, std::nullopt, kUnset},
      {"just before 1980", utc(1980, 1, 1, 0, 0) - 1, std::nullopt, kUnset},
      {"before 1970", -86'400'000, std::nullopt, kUnset},
      {"set back to 1970 later", utc(2024, 4, 8, 18, 17), 0, kUnset},
      {"unreadable later", utc(2024, 4, 8, 18, 17), std::nullopt, kUnreadable},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const bool later = c.clock && *c.clock >= utc(1980, 1, 1, 0, 0);
    const NowRun now = run(Start::Now, c.clock, "", [&c, later](MemoryBackend& memory) {
      if (later) memory.at(5'000, [&memory, &c] { memory.set_utc_ms(c.later); });
      memory.at(6'000, [&memory] { memory.type("\r"); });
    });
    const size_t told = later ? 1 : 0;
    ASSERT_EQ(now.waits.size(), told + 2);
    const std::string text = screen_text(now.waits[told]);
    EXPECT_EQ(text_row(text, 2), c.said);
    EXPECT_EQ(text_row(text, 3), "         Datum und GMT-Zeit bitte selbst eingeben.");
    EXPECT_EQ(text_row(text, 5), "         Taste *Enter* drücken, um weiterzugehen?");
    EXPECT_FALSE(now.wheres[told].moment.has_value());
    // A key, and the entry asks for the date.
    EXPECT_EQ(now.wheres[told + 1].prompt, PromptKind::Year);
    EXPECT_EQ(text_row(screen_text(now.waits[told + 1]), 2),
              "         Jahr eingeben JJJJ - für vor Christus ( 2024 ); ?");
  }
}

TEST(Now, TheChoiceLeadsToANewEntryOrTheSearchFromTheMinuteShown) {
  struct Case {
    const char* typed;
    PromptKind next;
  };
  for (const Case c : {Case{"N\r", PromptKind::Year}, Case{"n\r", PromptKind::Year},
                       Case{"b\r", PromptKind::Direction}, Case{"\r", PromptKind::Direction}}) {
    SCOPED_TRACE(c.typed);
    const NowRun now = run(Start::Now, utc(2024, 4, 8, 18, 17), c.typed);
    ASSERT_EQ(now.waits.size(), 2u);
    EXPECT_EQ(now.wheres[1].prompt, c.next);
  }
  // The search starts from the minute shown: "+" finds the same eclipse as
  // typed.
  const NowRun now = run(Start::Now, utc(2024, 4, 8, 18, 17), "b\r+\r");
  const NowRun by_hand = typed("2024", "4", "8", "18:17", "b\r+\r");
  ASSERT_EQ(now.waits.size(), 3u);
  ASSERT_EQ(by_hand.waits.size(), 9u);
  expect_same_picture(now.waits[2], now.wheres[2], by_hand.waits[8], by_hand.wheres[8]);
}

}  // namespace
}  // namespace ulm::testing
