// The desktop front end: an SDL2 window that shows the Screen and feeds the
// keyboard to the program.
//
// The Screen keeps its 8-bit palette picture; the window only converts it to
// its own pixel format when it shows a picture. Pictures are shown when the
// program says one is complete (at a key wait or a key poll), and at most once
// per display refresh, so drawing never waits for the display.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <deque>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "screen/screen.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
union SDL_Event;

namespace ulm {

// No window could be opened (no display, no video driver, ...).
struct WindowUnavailable : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class SdlBackend : public Backend {
 public:
  // Opens the window "Untitled" with a 640 x 480 client area; throws
  // WindowUnavailable when SDL cannot.
  SdlBackend();
  ~SdlBackend() override;
  SdlBackend(const SdlBackend&) = delete;
  SdlBackend& operator=(const SdlBackend&) = delete;

  void input_wait_begins(const Screen& screen) override;
  Key wait_key(const Screen& screen) override;
  std::optional<Key> poll_key(const Screen& screen) override;
  void discard_keys() override;
  std::optional<std::string> local_date() override;

 private:
  using Clock = std::chrono::steady_clock;

  void pump_events();
  // Waits up to `ms` milliseconds for one event and handles it.
  void wait_event(int ms);
  void handle(const SDL_Event& ev);
  void push_key(Key k);
  void push_text(const char* utf8);
  Key pop_key();

  // True when the window does not show `screen` as it is now.
  bool out_of_date(const Screen& screen) const;
  // Shows the picture if it changed and a refresh interval has passed.
  void show_if_due(const Screen& screen);
  void present(const Screen& screen);

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  std::array<uint32_t, 16> palette_{};  // kPalette in the texture's format
  std::vector<uint32_t> converted_;     // reused buffer of the texture upload
  std::vector<uint8_t> shown_;          // palette picture the window shows now
  bool window_dirty_ = true;            // exposed or resized since the last present

  std::deque<Key> keys_;
  Clock::duration refresh_interval_{};
  Clock::time_point last_present_{};
  Clock::time_point last_check_{};  // last present, or last look that found nothing new
  Clock::time_point last_pump_{};
};

}  // namespace ulm
