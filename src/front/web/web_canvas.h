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
// The canvas carries the counts of input waits and key polls so far
// (data-waits, data-polls), updated whenever the program suspends.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "screen/screen.h"

namespace ulm {

class WebCanvasBackend : public Backend {
 public:
  WebCanvasBackend();

  void input_wait_begins(const Screen& screen) override;
  Key wait_key(const Screen& screen) override;
  std::optional<Key> poll_key(const Screen& screen) override;
  void discard_keys() override;
  std::optional<std::string> local_date() override;

  // The program has ended: the page says so and offers to start again.
  void program_ended();

 private:
  // The oldest key the page has queued that the program understands.
  std::optional<Key> take_key();
  // Hands the picture to the page when it changed: at once, or for the next
  // animation frame.
  void show(const Screen& screen, bool at_once);
  // Puts the counts of input waits and key polls on the canvas.
  void publish_counts();

  std::vector<uint32_t> rgba_;  // the picture as the canvas takes it
  std::vector<uint8_t> shown_;  // the palette picture rgba_ was made from
  bool shown_valid_ = false;
  double next_yield_ms_ = 0;
  uint64_t waits_ = 0;
  uint64_t polls_ = 0;
};

}  // namespace ulm
