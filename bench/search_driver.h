// Drives the real eclipse search (run_search) through a year for the
// benchmarks: "+" at the direction prompt, Enter at every found prompt, and
// the end of the run once the moment has passed the end of the year. The
// keys come from here; showing the picture and the key poll go to the front
// end under test (the in-memory screen or the SDL window), so both are
// measured on the very same search.
#pragma once

#include <cmath>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>

#include "app/dialogue.h"
#include "astro/calendar.h"
#include "astro/hand_angles.h"
#include "astro/search_step.h"
#include "screen/screen.h"

namespace ulm::bench {

// The moment of 0 h GMT of a date, as the main line forms it.
inline double moment_of(float day, float month, float year) {
  return entered_moment(day, month, year, 0);
}

class YearSearch : public Terminal {
 public:
  YearSearch(Terminal& front_end, const RunState& run, double end)
      : front_end_(front_end), run_(run), last_(end) {}

  void input_wait_begins(const Screen& s) override {
    if (stop_when_past_the_end()) return;
    // Every prompt after the direction prompt is a found prompt: Enter
    // searches on. (A pause prompt never comes: no key is typed.)
    if (keys_.empty()) {
      keys_.push_back(Key{kEnter, 0});
      ++found_prompts_;
    }
    front_end_.input_wait_begins(s);
  }
  std::optional<Key> wait_key(const Screen&) override {
    if (end_) return std::nullopt;
    const Key k = keys_.front();
    keys_.pop_front();
    return k;
  }
  std::optional<Key> poll_key(const Screen& s) override {
    if (stop_when_past_the_end()) return std::nullopt;
    ++polls_;
    return front_end_.poll_key(s);
  }
  void discard_keys() override { keys_.clear(); }
  std::optional<std::string> local_date() override { return std::nullopt; }
  std::optional<int64_t> utc_ms() override { return std::nullopt; }
  std::optional<Key> wait_key_for(const Screen& s, double) override { return wait_key(s); }
  std::optional<int> end() const override { return end_; }

  // Answers the direction prompt with "+".
  void forwards() {
    keys_.push_back(Key{'+', 0});
    keys_.push_back(Key{kEnter, 0});
  }
  // Search steps drawn: each is followed by a key poll or a found prompt.
  uint64_t steps() const { return polls_ + found_prompts_; }

 private:
  // Ends the run once the moment has passed the end; true then.
  bool stop_when_past_the_end() {
    if (run_.moment > last_) end_ = 0;
    return end_.has_value();
  }

  Terminal& front_end_;
  const RunState& run_;
  double last_;
  std::optional<int> end_;
  std::deque<Key> keys_;
  uint64_t polls_ = 0;
  uint64_t found_prompts_ = 0;
};

// Searches from moment `from` until the moment passes `to` on screen `s`,
// whose front end is `front_end`; returns the steps.
inline uint64_t search_span(Screen& s, Terminal& front_end, double from, double to) {
  RunState run;
  run.moment = from;
  YearSearch search(front_end, run, to);
  search.forwards();
  open_screen(s, search);
  run_search(s, run);
  s.terminal = &front_end;
  return search.steps();
}

// Searches from 1 January 2024, 0 h, until the moment passes 1 January 2025.
inline uint64_t search_2024(Screen& s, Terminal& front_end) {
  return search_span(s, front_end, moment_of(1, 1, 2024), moment_of(1, 1, 2025));
}

}  // namespace ulm::bench
