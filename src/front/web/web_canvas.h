// The browser front end: the Screen on the page's <canvas id="screen">, keys
// from the page's keyboard events, the date from the browser's clock (or the
// page address's ?date=MM-DD-YYYY).
//
// The program runs on the browser's one thread. Where it waits for a key it
// suspends (asyncify) until the page hands one over; the search's key poll
// suspends about once per display frame, just long enough for the browser
// to take events and paint. A picture is converted to RGBA only when it
// changed; during the search the page puts the newest one on the canvas at
// its next animation frame, so the search draws every step but the browser
// shows only finished pictures, at the display's rate. The picture of an
// input wait goes up at once.
//
// The page can ask for a pace (steps a second, its control beside the
// picture or ?pace=STEPS in the address): the search then keeps it by the
// pace's schedule (app/pace.h), each step at a frame of its own while the
// display keeps up, and waits between them. The page's pace control offers
// the program's ladder of paces, handed over at the start with the key
// names.
//
// The canvas carries the counts of input waits and key polls so far
// (data-waits, data-polls), updated whenever the program suspends.
//
// With every picture the page learns where the program stands (Screen::where:
// the prompt that waits, the moment the clock shows), and at every input wait
// it gets the text grid for screen readers; it also gets the keys the program
// has taken so far as a key script (a link to the moment shown). A key script from the page address
// (?keys=) is typed as the headless tool types it, before any key of the page's own.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/key_script.h"
#include "app/pace.h"
#include "screen/screen.h"

namespace ulm {

class WebCanvasBackend : public Backend {
 public:
  WebCanvasBackend();

  void input_wait_begins(const Screen& screen) override;
  std::optional<Key> wait_key(const Screen& screen) override;
  std::optional<Key> poll_key(const Screen& screen) override;
  void discard_keys() override;
  std::optional<std::string> local_date() override;
  // The page never ends the program: it waits for a key instead.
  std::optional<int> end() const override { return std::nullopt; }

  // Types `script` before the page's keys; what the page queued meanwhile is
  // dropped when the script's last key has been taken.
  void replay(std::vector<ScriptLine> script);

  // The program has ended: the page says so and offers to start again.
  void program_ended();
  // Work for the time the program waits for a key: called again and again
  // (the browser running in between) while no key is there, until it
  // returns false.
  void set_idle_work(bool (*work)()) { idle_work_ = work; }

 private:
  // The oldest key: the replayed script's, else the one the page has queued
  // that the program understands. Recorded for the page's link.
  std::optional<Key> take_key(bool at_poll);
  // The program was suspended: the page ran, and may have taken keys and
  // changed its pace.
  void page_ran();
  std::optional<Key> take_page_key();
  void type_replayed(const std::vector<Key>* line);
  void end_replay();
  // The page learns that the replay is over once the program next waits for
  // input (or ends): it then shows what the headless tool shows last.
  void report_replay_end();
  // Writes a taken key into the key script of the session.
  void record(Key key, bool at_poll);
  // Hands the session's key script to the page.
  void publish_script();
  // Hands the text grid to the page (at an input wait).
  void publish_text(const Screen& screen);
  // Tells the page where the program stands, when that changed.
  void tell_where(const Where& where);
  // Makes rgba_ the screen's picture, row by row where it changed; returns
  // the first and the last row that changed (none: first > last).
  std::pair<int, int> convert(const Screen& screen);
  // Hands the picture to the page when it changed: at once, or for the next
  // animation frame; `at_wait` for the picture of an input wait.
  void show(const Screen& screen, bool at_once, bool at_wait);
  // At a pace the page asks for: shows the step just drawn and waits until
  // the next one is due.
  void keep_pace(const Screen& screen, double pace, double now);
  // Hands the search's newest picture (and the counts) to the page and lets
  // the browser go on until it has handled what waits.
  void yield_with_picture(const Screen& screen, double now);
  // Puts the counts of input waits and key polls on the canvas.
  void publish_counts();

  std::vector<uint32_t> rgba_;  // the picture as the canvas takes it
  std::vector<uint8_t> shown_;  // the palette picture rgba_ was made from
  bool shown_valid_ = false;
  bool (*idle_work_)() = nullptr;
  bool first_picture_up_ = false;  // the browser ran since the first picture was shown
  double pace_ = 0;                // the page's pace, as last read
  bool suspended_ = true;          // the page may have changed it since
  bool page_keys_ = true;          // the page may hold keys: it ran since it had none
  FrameGate frames_;               // when the running search next lets the browser run
  PaceSchedule schedule_;          // when the paced search's steps are due
  uint64_t waits_ = 0;
  uint64_t polls_ = 0;

  std::string text_;  // the text grid, as the page takes it
  Where told_;        // where the program stood, as the page was last told
  bool where_told_ = false;

  std::optional<ScriptTyper> replay_;
  std::deque<Key> replayed_;  // typed by the script, not yet taken
  bool replay_ending_ = false;

  ScriptRecorder recorder_;  // the session as a key script
};

}  // namespace ulm
