// The core's side of every front end: the screen's Terminal answered over a
// platform's Backend (screen/backend.h). What the window, the page and the
// in-memory screen once each did for themselves is here, once:
//
//   - the search's pace: its schedule and the rule which steps are shown
//     (app/pace.h), and the pace keys, Page Up and Page Down, where a front
//     end lets them set it;
//   - a picture of the running search at most once a display frame;
//   - the report of every search (its steps and time), where asked for;
//   - typing a key script (the headless program's, the page address's) and
//     writing the keys the program takes as one;
//   - the end of the program: a closed window, or the key polls used up.
//
// A front end that shows more than the picture (the page's text for screen
// readers and its help line, the headless program's snapshots, the real
// sky beside the clock) hears of it through a PortListener: where the
// dialogue stands and what it printed come as events, so that no front end
// reads them back from the screen.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "app/key_script.h"
#include "app/pace.h"
#include "app/shown.h"
#include "screen/screen.h"

namespace ulm {

class PortListener {
 public:
  virtual ~PortListener() = default;
  // An input wait begins; its picture has just gone up.
  virtual void input_wait(const Screen& /*screen*/) {}
  // A key poll of the search, the step's picture complete.
  virtual void search_step(const Screen& /*screen*/) {}
  // The counts of input waits and key polls so far, whenever the program
  // hands a picture over or waits.
  virtual void counts(uint64_t /*waits*/, uint64_t /*polls*/) {}
  // The keys the program has taken so far, as a key script that brings a
  // run back to the picture shown: while the search runs, with the Enter
  // that pauses it at the step shown. Said with the counts, when it changed.
  virtual void script(const std::string& /*script*/) {}
  // A key script is being typed (true), or it is done (false): said at the
  // first input wait after its last key, or at the end.
  virtual void replaying(bool /*replaying*/) {}

  // Where the dialogue stands, said with the picture that shows it (before
  // the backend gets it: at every input wait and every search step shown),
  // when it changed since it was last said; both are said with the first
  // picture. The prompt that waits (None while the search runs):
  virtual void prompt_changed(PromptKind /*kind*/) {}
  // The moment the clock shows: the first display, every search step shown,
  // the clock at the present minute as its minute changes; nothing once no
  // clock is on the screen.
  virtual void moment_shown(const std::optional<ShownMoment>& /*moment*/) {}
  // A line the dialogue printed, as a screen reader takes it (the dial's
  // numerals left out, no blanks at its ends): said at the input wait that
  // follows, before input_wait, for each row it printed on whose text is
  // not what the row said at the wait before (an answer's echo is the
  // visitor's), the rows in order and the prompt's row last. At the wait
  // where a key script's typing ends, every row of the screen, as nobody
  // heard what the script did.
  virtual void line_printed(std::string_view /*line*/) {}
};

struct PortOptions {
  // Page Up and Page Down set the pace (the program never sees them).
  bool pace_keys = false;
  // Every search that ends at a prompt reports its steps, the time from
  // its first to its last step and the pace it ended at (0: as fast as
  // the machine draws) on the standard error.
  bool report_searches = false;
  // The key polls the program may make; the next ends it with status 3.
  uint64_t max_polls = std::numeric_limits<uint64_t>::max();
  // The input waits the program may begin (the headless program's
  // snapshots, one a wait); the next ends it with status 3, unseen.
  uint64_t max_waits = std::numeric_limits<uint64_t>::max();
  // The key script's keys are all there is (the headless program): once it
  // is used up at a wait for input, the program ends with status 0, also at
  // a wait that would wake by itself (the clock at the present minute).
  bool script_only = false;
};

class Port : public DialogueTerminal {
 public:
  explicit Port(Backend& backend, PortOptions options = {}, PortListener* listener = nullptr);

  // The search's pace: steps a second, 0 for as fast as the machine draws.
  void set_pace(double steps_per_second);
  double pace() const { return pace_; }

  // Types `script` before any key of the backend's; what the backend has
  // queued meanwhile is dropped: at once during a pause of the script
  // ({wait N}), else once the script's last key has been taken.
  void replay(std::vector<ScriptLine> script);

  // The program has returned: the rest of a script is not typed, the key
  // that ended it finishes the script's last line.
  void finish();

  uint64_t input_waits() const { return waits_; }
  uint64_t polls() const { return polls_; }
  const ScriptRecorder& recorder() const { return recorder_; }

  void input_wait_begins(const Screen& screen) override;
  std::optional<Key> wait_key(const Screen& screen) override;
  std::optional<Key> wait_key_for(const Screen& screen, double ms) override;
  std::optional<Key> poll_key(const Screen& screen) override;
  void discard_keys() override;
  std::optional<std::string> local_date() override;
  std::optional<int64_t> utc_ms() override;
  std::optional<int> end() const override { return end_; }
  // Where the dialogue stands, as it told the port last.
  const Where& where() const { return where_; }
  void prompt_changed(PromptKind kind) override { where_.prompt = kind; }
  void moment_changed(const std::optional<ShownMoment>& moment) override { where_.moment = moment; }

 private:
  // The oldest key for the program: the script's, else the backend's. The
  // pace keys are taken here. Recorded for the session's script.
  std::optional<Key> take_key(bool at_poll);
  // The backend's next key that is not a pace key.
  std::optional<Key> backend_key();
  // Applies a pace key (where they are on); false for any other key.
  bool take_pace_key(Key key);
  // wait_key until `due` on the backend's clock (Backend::kForever: no time).
  std::optional<Key> wait_key_until(const Screen& screen, double due);
  // Takes the window's events: its close, its pace.
  void take_events();
  void change_pace(double pace);
  // At a pace: shows the step just drawn as the schedule says and waits
  // until the next one is due.
  void keep_pace(const Screen& screen, double now);
  // Hands the picture to the backend.
  void present(const Screen& screen, Show how);
  void type_replayed(const ScriptLine* line);
  // A pause of the script ({wait N}) has not passed yet.
  bool holding() { return replay_ && backend_.now() < hold_until_; }
  // Takes and drops the keys the backend has queued (the pace keys set the
  // pace): during a pause of the script, whose keys come first.
  void drop_typed_keys();
  // While a script is typed: a sleep until now, every few display frames.
  void give_turn();
  void end_replay();
  void report_replay_end();
  void report_search();
  // Tells the listener the counts, and the session's script when it changed.
  // Costs a call nothing for the script's length while it is unchanged.
  void tell_counts();
  // Tells the listener where the dialogue stands, where that changed.
  void tell_where();
  // Tells the listener the lines printed since the last input wait
  // (`whole`: every line of the screen).
  void tell_lines(const Screen& screen, bool whole);

  Backend& backend_;
  PortOptions options_;
  PortListener* listener_;

  double pace_ = 0;
  bool pace_changed_ = false;  // a waiting step goes on at once
  PaceSchedule schedule_;      // when the paced search's steps are due
  FrameGate frames_;           // when the running search's next picture may go up
  std::deque<Key> pending_;    // taken from the backend while a step waited

  uint64_t waits_ = 0;
  uint64_t polls_ = 0;
  uint64_t polls_at_wait_ = 0;  // the key polls when the last input wait began
  bool finished_ = false;       // the program has returned
  std::optional<int> end_;

  // The report of the running search.
  uint64_t search_polls_ = 0;  // key polls since the last prompt
  double first_poll_ms_ = 0;
  double last_poll_ms_ = 0;

  std::optional<ScriptTyper> replay_;
  bool scripted_ = false;     // a key script was given
  double hold_until_ = 0;     // the script's pause lasts until then
  double next_turn_ = 0;      // the platform's next turn while a script is typed
  std::deque<Key> replayed_;  // typed by the script, not yet taken
  bool replay_ending_ = false;
  ScriptRecorder recorder_;  // the session as a key script
  // What the script the listener was told last was made of: the recorder's
  // lines and, while the search ran, the key poll its pausing Enter is for.
  struct Told {
    uint64_t lines = 0;
    bool searching = false;
    uint64_t polls = 0;
    bool operator==(const Told&) const = default;
  };
  Told told_;
  std::string paused_told_;  // the script told last, when it paused the search; else ""

  Where where_;                      // where the dialogue stands
  std::optional<Where> where_told_;  // as the listener was last told
  // The screen at the last input wait: its text as a screen reader takes it
  // (the picture's text blank), the characters printed, the rows scrolled
  // and the screens cleared by then.
  std::array<uint8_t, kCols * kRows> cells_told_{};
  uint64_t prints_told_ = 0;
  uint64_t scrolls_told_ = 0;
  uint64_t clears_told_ = 0;
};

}  // namespace ulm
