#include "app/port.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <utility>

#include "screen/text_dump.h"

namespace ulm {

namespace {

// As fast as the machine draws, the search reads the clock at every this
// many steps only: on the page a read is a call out to JavaScript, and a
// step takes a few hundredths of a millisecond.
constexpr uint64_t kPollsPerClockRead = 32;

// While a key script is typed, the platform gets a turn at least once in
// this many display frames (give_turn).
constexpr double kFramesPerTurn = 6;

bool is_pace_key(Key key) {
  return key == Key{0, kScanPageUp} || key == Key{0, kScanPageDown};
}

}  // namespace

Port::Port(Backend& backend, PortOptions options, PortListener* listener)
    : backend_(backend), options_(options), listener_(listener) {}

void Port::set_pace(double steps_per_second) {
  pace_ = steps_per_second > 0 ? steps_per_second : 0;
}

void Port::change_pace(double pace) {
  set_pace(pace);
  // The new pace starts with the next step, which goes on at once.
  pace_changed_ = true;
  schedule_.restart();
}

void Port::replay(std::vector<ScriptLine> script) {
  replay_.emplace(std::move(script));
  scripted_ = true;
  if (listener_) listener_->replaying(true);
}

void Port::type_replayed(const ScriptLine* line) {
  if (!line) {
    end_replay();
    return;
  }
  if (line->wait_seconds) {
    hold_until_ = backend_.now() + static_cast<double>(*line->wait_seconds) * 1000;
  }
  replayed_.insert(replayed_.end(), line->keys.begin(), line->keys.end());
}

void Port::end_replay() {
  replay_.reset();
  replayed_.clear();
  // Keys typed while the script played would change where it leads.
  backend_.discard_keys();
  pending_.clear();
  replay_ending_ = true;
}

void Port::drop_typed_keys() {
  // The backend's sleep ends at a key; one left queued would end every
  // sleep of the pause at once, and the pause would spin until it ends.
  // Keys typed while a script plays are dropped anyway when its last key
  // has been taken (replay()); the pace keys still set the pace.
  while (backend_key()) {
  }
}

void Port::report_replay_end() {
  if (!replay_ending_) return;
  replay_ending_ = false;
  if (listener_) listener_->replaying(false);
}

void Port::take_events() {
  const WindowEvents events = backend_.events();
  if (events.closed && !end_) end_ = 0;
  if (events.pace && *events.pace != pace_) change_pace(*events.pace);
}

std::optional<Key> Port::backend_key() {
  for (;;) {
    std::optional<Key> key;
    if (!pending_.empty()) {
      key = pending_.front();
      pending_.pop_front();
    } else {
      key = backend_.take_key();
    }
    if (!key || !take_pace_key(*key)) return key;
  }
}

bool Port::take_pace_key(Key key) {
  // Page Up and Page Down set the search's pace; the program ignores them
  // anyway, at every prompt and during the search.
  if (!options_.pace_keys || !is_pace_key(key)) return false;
  change_pace(next_pace(pace_, key.scan == kScanPageUp));
  return true;
}

std::optional<Key> Port::take_key(bool at_poll) {
  std::optional<Key> key;
  if (replay_) {
    if (!replayed_.empty()) {
      key = replayed_.front();
      replayed_.pop_front();
    }
    if (replayed_.empty() && replay_->used_up() && !holding()) end_replay();
    // The script's next line comes at a later wait or poll.
    if (!key && replay_) return std::nullopt;
  }
  if (!key) key = backend_key();
  // (The listener hears of the script with the counts, before the program
  // shows what the key did.)
  if (key) recorder_.record(*key, at_poll, polls_);
  return key;
}

void Port::tell_counts() {
  if (!listener_) return;
  listener_->counts(waits_, polls_);
  // The search runs when it has polled since the last wait.
  const bool searching = !finished_ && polls_ > polls_at_wait_;
  // The script is compared by what it is made of, not copied and compared
  // at every wait: a run's time grows with its script's length, not with
  // its square. Only a script that pauses the search is built here, at a
  // picture of the search.
  const Told now{recorder_.lines(), searching, searching ? polls_ : 0};
  if (now == told_) return;
  told_ = now;
  if (searching) {
    std::string script = recorder_.script_paused_at(polls_);
    if (script == paused_told_) return;
    paused_told_ = std::move(script);
    listener_->script(paused_told_);
    return;
  }
  // The finished lines differ from any script told before but the one that
  // paused the search at the poll where its Enter then came.
  const bool same = recorder_.script() == paused_told_;
  paused_told_.clear();
  if (!same) listener_->script(recorder_.script());
}

void Port::tell_where() {
  if (!listener_ || where_told_ == where_) return;
  if (!where_told_ || where_told_->prompt != where_.prompt)
    listener_->prompt_changed(where_.prompt);
  if (!where_told_ || where_told_->moment != where_.moment) listener_->moment_shown(where_.moment);
  where_told_ = where_;
}

void Port::tell_lines(const Screen& screen, bool whole) {
  // A row is compared with what stood at its place at the last wait: the
  // text told then moved up with the screen's scrolling since, or since it
  // was last cleared (a screen drawn afresh is drawn at the same places).
  const uint64_t from = screen.clears != clears_told_ ? screen.scrolls_at_clear : scrolls_told_;
  const size_t scrolled = std::min<uint64_t>(screen.scrolls - from, kScrollBottom);
  uint8_t* const told = cells_told_.data();
  std::memmove(told, told + scrolled * kCols, (kScrollBottom - scrolled) * kCols);
  std::memset(told + (kScrollBottom - scrolled) * kCols, ' ', scrolled * kCols);
  std::array<uint8_t, kCols * kRows> now;
  for (size_t at = 0; at < now.size(); ++at) {
    now[at] = screen.picture_text[at] ? ' ' : screen.cells[at];
  }
  const auto tell = [&](int r) {
    const size_t at = static_cast<size_t>(r - 1) * kCols;
    if (!whole && (screen.printed_at[r - 1] <= prints_told_ ||
                   (r != screen.row && std::memcmp(now.data() + at, told + at, kCols) == 0))) {
      return;
    }
    const std::string line = reading_row(screen, r);
    if (!line.empty()) listener_->line_printed(line);
  };
  for (int r = 1; r <= kRows; ++r) {
    if (r != screen.row) tell(r);
  }
  tell(screen.row);
  cells_told_ = now;
  prints_told_ = screen.prints;
  scrolls_told_ = screen.scrolls;
  clears_told_ = screen.clears;
}

void Port::present(const Screen& screen, Show how) {
  tell_where();
  backend_.present(screen, how);
  tell_counts();
}

void Port::input_wait_begins(const Screen& screen) {
  if (waits_ >= options_.max_waits) {
    // The wait that ends the program: nothing more is shown or typed.
    end_ = 3;
    return;
  }
  ++waits_;
  polls_at_wait_ = polls_;
  schedule_.restart();
  report_search();
  if (replay_ && replayed_.empty() && !holding()) type_replayed(replay_->line_for_wait());
  present(screen, Show::Wait);
  if (listener_) {
    tell_lines(screen, replay_ending_);
    listener_->input_wait(screen);
  }
  // Where the headless program would have ended the run.
  report_replay_end();
  if (replay_) give_turn();
}

void Port::give_turn() {
  // A script's answers come as fast as the program takes them; the
  // platform still gets a turn every six display frames (0.1 s at 60 Hz),
  // else a long script would hold it to its end (the page: its events, its
  // painting). Not more often: a turn costs the script the browser's
  // painting and the page's panels following the moment shown. On the
  // in-memory clock, which stands still while nothing sleeps, a turn is a
  // sleep until now, which lets no time pass.
  const double now = backend_.now();
  if (now < next_turn_) return;
  backend_.sleep_until(now);
  next_turn_ = backend_.now() + kFramesPerTurn * backend_.frame_ms();
}

std::optional<Key> Port::wait_key(const Screen& screen) {
  return wait_key_until(screen, Backend::kForever);
}

std::optional<Key> Port::wait_key_for(const Screen& screen, double ms) {
  return wait_key_until(screen, backend_.now() + ms);
}

std::optional<Key> Port::wait_key_until(const Screen& screen, double due) {
  // The program waits: its picture goes up now. An unchanged picture costs
  // the display nothing.
  schedule_.restart();
  present(screen, Show::Key);
  for (;;) {
    take_events();
    if (end_) return std::nullopt;
    if (const std::optional<Key> key = take_key(false)) {
      // The picture of the wait is up: what the key starts (a search, say)
      // runs a whole display frame before the next picture.
      frames_.shown(backend_.now(), backend_.frame_ms());
      return key;
    }
    // A script that ends with a pause is done when the pause is: at this
    // wait, the first after its last key.
    report_replay_end();
    if (replay_ && holding()) {
      // The script's pause: the clock moves on, nothing is typed.
      if (backend_.now() >= due) return std::nullopt;
      drop_typed_keys();
      backend_.sleep_until(std::min(due, hold_until_));
      continue;
    }
    if (replay_) {
      type_replayed(replay_->line_for_wait());
      continue;
    }
    if (scripted_ && options_.script_only) {
      end_ = 0;
      return std::nullopt;
    }
    if (backend_.now() >= due) return std::nullopt;
    backend_.sleep_until(due);
  }
}

std::optional<Key> Port::poll_key(const Screen& screen) {
  if (end_) return std::nullopt;
  if (polls_ >= options_.max_polls) {
    end_ = 3;
    return std::nullopt;
  }
  if (listener_) listener_->search_step(screen);
  if (replay_) {
    if (const ScriptLine* line = replay_->line_for_poll()) type_replayed(line);
  }
  ++polls_;
  if (options_.report_searches) {
    const double now = backend_.now();
    if (search_polls_++ == 0) first_poll_ms_ = now;
    last_poll_ms_ = now;
  }
  if (pace_ > 0) {
    keep_pace(screen, backend_.now());
  } else if (polls_ % kPollsPerClockRead == 0) {
    const double now = backend_.now();
    if (frames_.due(now)) {
      // The search's newest picture; the platform handles what waits.
      present(screen, Show::Frame);
      backend_.sleep_until(now);
      frames_.shown(now, backend_.frame_ms());
    }
  }
  take_events();
  if (end_) return std::nullopt;
  return take_key(true);
}

void Port::keep_pace(const Screen& screen, double now) {
  const double frame_ms = backend_.frame_ms();
  const PaceSchedule::Step step = schedule_.step(now, pace_, frame_ms);
  // A step the display can follow goes up at once; otherwise the newest
  // step, as often as the display can show one.
  const bool shown = step.own_frame || frames_.due(now);
  if (shown) {
    present(screen, Show::Frame);
    frames_.shown(now, frame_ms);
  }
  if (now >= step.due) {
    // Behind the schedule: the steps that are due go on without a wait.
    if (shown) backend_.sleep_until(now);
    return;
  }
  // Until the next step is due. Keys typed meanwhile wait for the program;
  // a pace key or a closed window ends the wait.
  pace_changed_ = false;
  for (;;) {
    tell_counts();
    backend_.sleep_until(step.due);
    while (const std::optional<Key> key = backend_.take_key()) {
      if (!take_pace_key(*key)) pending_.push_back(*key);
    }
    take_events();
    if (end_ || pace_changed_ || backend_.now() >= step.due) return;
  }
}

void Port::report_search() {
  if (options_.report_searches && search_polls_ > 0) {
    std::fprintf(stderr,
                 "ulmclock: search of %llu steps, %.3f s from the first to the last, "
                 "at the pace of %g steps a second\n",
                 static_cast<unsigned long long>(search_polls_),
                 (last_poll_ms_ - first_poll_ms_) / 1000, pace_);
  }
  search_polls_ = 0;
}

void Port::discard_keys() {
  backend_.discard_keys();
  pending_.clear();
  replayed_.clear();
}

std::optional<std::string> Port::local_date() {
  return backend_.local_date();
}

std::optional<int64_t> Port::utc_ms() {
  return backend_.utc_ms();
}

void Port::finish() {
  // The rest of a script is never typed.
  if (replay_) end_replay();
  // The key that ended the program finishes the script's last line.
  recorder_.finish_line();
  finished_ = true;
  tell_counts();
  report_replay_end();
}

}  // namespace ulm
