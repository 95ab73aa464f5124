// The browser front end: the Screen on the page's <canvas id="screen">, keys
// from the page's keyboard events, the date from the browser's clock (or the
// page address's ?date=MM-DD-YYYY).
//
// The program runs on the browser's one thread. Where it sleeps (waits for a
// key, keeps the search's pace, or lets the browser take its turn during the
// search) it suspends (asyncify) until the page wakes it. A picture is
// converted to RGBA only when it changed; during the search the page puts
// the newest one on the canvas at its next animation frame, so the search
// draws every step but the browser shows only finished pictures, at the
// display's rate. The picture of an input wait goes up at once.
//
// The page's pace control (steps a second, or ?pace=STEPS in the address)
// is the window's own pace: the core keeps it (app/port.h). The control
// offers the program's ladder of paces, handed over at the start with the
// key names.
//
// The canvas carries the counts of input waits and key polls so far
// (data-waits, data-polls), updated whenever the program suspends.
//
// With every picture the page learns where the program stands (the port's
// events: the prompt that waits, the moment the clock shows), and at every
// input wait the lines the dialogue printed since the wait before, for a
// screen reader (the port's events too); with the counts it
// gets the keys the program has taken so far as a key script that leads to
// the picture shown (a link to the moment shown), and it hears whether the
// key script of its address (?keys=) is being typed.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/port.h"
#include "screen/screen.h"

namespace ulm {

class WebCanvasBackend : public Backend, public PortListener {
 public:
  WebCanvasBackend();

  // A key the page has queued; asked for only when the page has run since
  // it last had none.
  std::optional<Key> take_key() override;
  void discard_keys() override;
  // The browser's date, or the address's ?date=.
  std::optional<std::string> local_date() override;
  std::optional<int64_t> utc_ms() override;
  // The page's pace control, read whenever the page has run since.
  WindowEvents events() override;
  // The picture of a wait goes up at once, a search's at the page's next
  // animation frame.
  void present(const Screen& screen, Show how) override;
  // Suspends: until the page has a key (doing the idle work meanwhile, in
  // pieces), until `due`, or for the browser's turn when `due` has passed.
  void sleep_until(double due) override;
  double now() override;
  double frame_ms() const override { return kFrameMs; }

  void input_wait(const Screen& screen) override;
  void counts(uint64_t waits, uint64_t polls) override;
  void script(const std::string& script) override;
  void replaying(bool replaying) override;
  void prompt_changed(PromptKind kind) override;
  void moment_shown(const std::optional<ShownMoment>& moment) override;
  void line_printed(std::string_view line) override;

  // The program has ended: the page says so and offers to start again.
  void program_ended();
  // Work for the time the program waits for a key: called again and again
  // (the browser running in between) while no key is there, until it
  // returns false.
  void set_idle_work(bool (*work)()) { idle_work_ = work; }

 private:
  // A display's frame, as the page is taken to show them.
  static constexpr double kFrameMs = 1000.0 / 60.0;

  // The program was suspended: the page ran, and may have taken keys and
  // changed its pace.
  void page_ran();
  // Tells the page where the program stands, when that changed.
  void tell_where();
  // Makes rgba_ the screen's picture, row by row where it changed; returns
  // the first and the last row that changed (none: first > last).
  std::pair<int, int> convert(const Screen& screen);

  std::vector<uint32_t> rgba_;  // the picture as the canvas takes it
  std::vector<uint8_t> shown_;  // the palette picture rgba_ was made from
  bool shown_valid_ = false;
  bool (*idle_work_)() = nullptr;
  bool frame_put_ = false;         // a search step went on the canvas since the last sleep
  bool first_picture_up_ = false;  // the browser ran since the first picture was shown
  bool suspended_ = true;          // the page may have changed its pace since
  bool page_keys_ = true;          // the page may hold keys: it ran since it had none

  std::string lines_;           // the lines printed since the last input wait, each ended by "\n"
  Where where_;                 // where the program stands, as the port told it
  bool where_changed_ = false;  // since the page was last told
};

}  // namespace ulm
