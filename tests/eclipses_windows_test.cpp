// The eclipse list's windows against the program's own search, and the
// skipping scan against classifying every step.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <memory>
#include <optional>

#include "app/dialogue.h"
#include "astro/search_step.h"
#include "eclipse_list/civil_time.h"
#include "eclipse_list/clock_windows.h"
#include "screen/text_dump.h"

namespace ulm {
namespace {

// The kind whose two label rows the screen shows (rows 5 and 6 in a search
// step), or NoEclipse.
EclipseKind label_on_screen(const Screen& s) {
  const std::string text = screen_text(s);
  for (EclipseKind k : {EclipseKind::TotalSolar, EclipseKind::PartialSolar, EclipseKind::TotalLunar,
                        EclipseKind::PartialLunar, EclipseKind::Penumbral}) {
    const EclipseTexts t = eclipse_texts(k);
    if (text_row(text, 5) == t.first && text_row(text, 6) == t.second) return k;
  }
  return EclipseKind::NoEclipse;
}

// Drives run_search as a user would: a direction, then Enter at every found
// prompt, until the moment has passed `limit`. Collects the reported steps
// into windows: reports with no key poll between them are consecutive steps.
class SearchRecorder : public Terminal {
 public:
  SearchRecorder(const RunState& run, char direction, double limit)
      : run_(run), forwards_(direction == '+'), limit_(limit) {
    keys_ = {Key{static_cast<uint8_t>(direction), 0}, Key{kEnter, 0}};
  }

  void input_wait_begins(const Screen& s) override {
    if (stop_past_limit()) return;
    if (!keys_.empty()) return;  // the direction prompt
    const EclipseKind kind = label_on_screen(s);
    EXPECT_NE(kind, EclipseKind::NoEclipse);
    if (windows_.empty() || polls_ != polls_at_last_report_) windows_.emplace_back();
    ClockWindow& w = windows_.back();
    if (w.kinds.empty()) w.start = run_.moment;
    w.end = run_.moment;
    w.kinds.push_back(kind);
    polls_at_last_report_ = polls_;
    keys_.push_back(Key{kEnter, 0});
  }
  std::optional<Key> wait_key(const Screen&) override {
    if (end_) return std::nullopt;
    const Key k = keys_.front();
    keys_.pop_front();
    return k;
  }
  std::optional<Key> poll_key(const Screen&) override {
    if (stop_past_limit()) return std::nullopt;
    ++polls_;
    return std::nullopt;
  }
  void discard_keys() override {}
  std::optional<std::string> local_date() override { return std::nullopt; }
  std::optional<int64_t> utc_ms() override { return std::nullopt; }
  std::optional<Key> wait_key_for(const Screen& s, double) override { return wait_key(s); }
  std::optional<int> end() const override { return end_; }

  // The windows in time order.
  std::vector<ClockWindow> windows() const {
    std::vector<ClockWindow> in_time = windows_;
    if (!forwards_) {
      std::reverse(in_time.begin(), in_time.end());
      for (ClockWindow& w : in_time) {
        std::swap(w.start, w.end);
        std::reverse(w.kinds.begin(), w.kinds.end());
      }
    }
    return in_time;
  }

 private:
  // Ends the run once the moment has passed the limit; true then.
  bool stop_past_limit() {
    if (forwards_ ? run_.moment > limit_ : run_.moment < limit_) end_ = 0;
    return end_.has_value();
  }

  const RunState& run_;
  bool forwards_;
  double limit_;
  std::deque<Key> keys_;
  std::vector<ClockWindow> windows_;
  uint64_t polls_ = 0;
  uint64_t polls_at_last_report_ = ~uint64_t{0};
  std::optional<int> end_;
};

std::vector<ClockWindow> search_windows(double origin, char direction, double limit) {
  RunState run;
  run.moment = origin;
  SearchRecorder recorder(run, direction, limit);
  auto s = std::make_unique<Screen>();
  open_screen(*s, recorder);
  run_search(*s, run);
  return recorder.windows();
}

// Equal to the last bit: the list visits the very moments the search shows.
void expect_same_windows(const std::vector<ClockWindow>& actual,
                         const std::vector<ClockWindow>& expected) {
  EXPECT_GE(expected.size(), 2u);
  ASSERT_EQ(actual.size(), expected.size());
  for (size_t i = 0; i < actual.size(); ++i) {
    EXPECT_EQ(actual[i].start, expected[i].start) << moment_text(expected[i].start);
    EXPECT_EQ(actual[i].end, expected[i].end) << moment_text(expected[i].end);
    EXPECT_EQ(kinds_text(actual[i]), kinds_text(expected[i])) << moment_text(expected[i].start);
  }
}

std::vector<ClockWindow> starting_in(const std::vector<ClockWindow>& windows, double from,
                                     double to) {
  std::vector<ClockWindow> kept;
  for (const ClockWindow& w : windows) {
    if (w.start >= from && w.start < to) kept.push_back(w);
  }
  return kept;
}

// 280 days of search (two eclipse seasons) in each direction from origins
// near and far from the epoch; the first half day is left out, where the
// search starts inside a window that the list begins before the origin.
TEST(EclipseWindows, AgreeWithTheSearchForwardsAndBackwards) {
  const char* origins[] = {"03-20-2015 09:45", "02-29-2400 23:30", "10-04-1582 06:15",
                           "06-15--1000 03:30"};
  for (const char* text : origins) {
    SCOPED_TRACE(text);
    const std::optional<double> origin = parse_origin(text);
    ASSERT_TRUE(origin);
    const double span = 280, half_day = 0.5;

    const double ahead_from = *origin + half_day, ahead_to = *origin + span;
    expect_same_windows(
        clock_windows(*origin, ahead_from, ahead_to),
        starting_in(search_windows(*origin, '+', ahead_to + 1), ahead_from, ahead_to));

    const double back_from = *origin - span, back_to = *origin - half_day;
    expect_same_windows(
        clock_windows(*origin, back_from, back_to),
        starting_in(search_windows(*origin, '-', back_from - 1), back_from, back_to));
  }
}

// The 2015 eclipses the search reports from the epoch (as the end-to-end
// search test shows them), with the window around the epoch itself whole.
TEST(EclipseWindows, TheYear2015FromTheEpoch) {
  const std::vector<ClockWindow> windows =
      clock_windows(0, moment_of_date({2015, 1, 1}), moment_of_date({2016, 1, 1}));
  std::vector<std::string> lines;
  lines.reserve(windows.size());
  for (const ClockWindow& w : windows) {
    lines.push_back(moment_text(w.start) + " " + moment_text(w.end) + " " + kinds_text(w));
  }
  const std::vector<std::string> expected = {
      "2015-03-20T09:15 2015-03-20T10:15 partial-solar|partial-solar|partial-solar",
      "2015-04-04T03:15 2015-04-04T04:45 total-lunar|total-lunar|total-lunar|total-lunar",
      "2015-09-13T13:15 2015-09-13T14:45 total-solar|total-solar|total-solar|total-solar",
      "2015-09-28T07:45 2015-09-28T09:15 total-lunar|total-lunar|total-lunar|partial-lunar",
  };
  EXPECT_EQ(lines, expected);
  EXPECT_EQ(windows[0].start, next_search_moment(0, -0.5f));
}

// Skipping steps must find every window that classifying each step finds,
// over centuries on both sides of the origin, and from another origin.
TEST(EclipseWindows, SkippingStepsMissesNothing) {
  struct Span {
    const char* origin;
    int from;
    int to;
  };
  const Span spans[] = {{"03-20-2015 09:45", 1900, 2100},
                        {"03-20-2015 09:45", -1999, -1900},
                        {"03-20-2015 09:45", 2900, 3000},
                        {"01-01-1000 00:00", 900, 1100}};
  for (const Span& span : spans) {
    SCOPED_TRACE(span.origin + std::string(" ") + std::to_string(span.from));
    const double origin = *parse_origin(span.origin);
    const double from = moment_of_date({span.from, 1, 1}), to = moment_of_date({span.to, 1, 1});
    const std::vector<ClockWindow> every = clock_windows(origin, from, to, Scan::Every);
    EXPECT_GT(every.size(), 4u * static_cast<size_t>(span.to - span.from));
    // Windows of a single step, where the syzygy gap dips below its limit
    // for one step only, are the ones a too bold skip would lose.
    EXPECT_GT(std::count_if(every.begin(), every.end(),
                            [](const ClockWindow& w) { return w.kinds.size() == 1; }),
              5);
    expect_same_windows(clock_windows(origin, from, to, Scan::SkipSafely), every);
  }
}

// Far from the epoch the list begins its scan near the span instead of
// adding up every step from the epoch; the moments must be those of the
// sums, to the last bit.
TEST(EclipseWindows, FarSpansFromTheEpochAreTheSumsOfTheSteps) {
  for (const int year : {-1999, 2999}) {
    SCOPED_TRACE(year);
    const double from = moment_of_date({year, 1, 1}), to = moment_of_date({year + 1, 1, 1});
    const float step = year < 2015 ? -0.5f : 0.5f;
    std::vector<ClockWindow> summed;
    double last = 0;
    int64_t last_index = 0;
    double moment = 0;
    for (int64_t k = 1; step > 0 ? moment <= to + 1 : moment >= from - 1; ++k) {
      moment = next_search_moment(moment, step);
      if (moment < from - 1 || moment > to + 1) continue;
      const EclipseKind kind = step_kind(moment);
      if (kind == EclipseKind::NoEclipse) continue;
      if (summed.empty() || k != last_index + 1) summed.push_back({moment, moment, {}});
      (step > 0 ? summed.back().end : summed.back().start) = moment;
      summed.back().kinds.push_back(kind);
      last = moment;
      last_index = k;
    }
    EXPECT_NE(last, 0);
    if (step < 0) {
      std::reverse(summed.begin(), summed.end());
      for (ClockWindow& w : summed) std::reverse(w.kinds.begin(), w.kinds.end());
    }
    expect_same_windows(clock_windows(0, from, to, Scan::Every), starting_in(summed, from, to));
  }
}

TEST(EclipseWindows, KindOfAWindow) {
  ClockWindow w;
  w.kinds = {EclipseKind::Penumbral, EclipseKind::PartialLunar, EclipseKind::TotalLunar,
             EclipseKind::PartialLunar};
  EXPECT_EQ(w.deepest(), EclipseKind::TotalLunar);
  EXPECT_FALSE(w.solar());
  EXPECT_EQ(kinds_text(w), "penumbral|partial-lunar|total-lunar|partial-lunar");
  w.kinds = {EclipseKind::PartialSolar};
  EXPECT_TRUE(w.solar());
}

}  // namespace
}  // namespace ulm
