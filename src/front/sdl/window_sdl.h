// The desktop front end: an SDL2 window that shows the Screen and feeds the
// keyboard to the program.
//
// The window has a thread of its own, which makes every SDL call: it opens
// the window, reads the window system's events and shows the pictures. The
// program's thread only hands over a copy of its 8-bit palette picture when
// the core presents one (app/port.h: at most once per display refresh
// during the search), and takes the keys the window thread has queued.
// Converting the picture to the window's pixel format, uploading it and
// waiting for the display all happen on the window thread, so the search
// never waits for them.
//
// F2 (which never reaches the program) lays the real sky's hands over the
// picture and takes them off again: the window thread draws them over a
// copy of the picture it was handed, for the moment that picture shows, so
// the program's own picture never holds them.
#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "app/port.h"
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

class SdlBackend : public Backend, public PortListener {
 public:
  // Opens the window "Untitled" at the largest whole multiple of 640 x 480
  // that fits its display comfortably in the desktop's logical pixels, with
  // the icon given (`icon_size` square, RGBA rows from the top), if any;
  // `user_scale` (1 to kMaxScale, 0 for none) is the user's own setting of
  // the desktop's scale; `real_sky` opens it with the real sky's hands
  // shown. Throws WindowUnavailable when SDL cannot.
  explicit SdlBackend(const uint8_t* icon_rgba = nullptr, int icon_size = 0, int user_scale = 0,
                      bool real_sky = false);
  ~SdlBackend() override;
  SdlBackend(const SdlBackend&) = delete;
  SdlBackend& operator=(const SdlBackend&) = delete;

  // Hands a copy of the screen's picture to the window thread, which shows
  // it as soon as the display can take another one.
  void present(const Screen& screen, Show how) override;
  // The port says which moment a clock shows before it hands over the
  // picture that shows it: the real sky's layer follows it.
  void moment_shown(const std::optional<ShownMoment>& moment) override;
  double now() override;
  double frame_ms() const override { return frame_ms_; }
  void sleep_until(double due) override;
  std::optional<Key> take_key() override;
  void discard_keys() override;
  std::optional<std::string> local_date() override;
  std::optional<int64_t> utc_ms() override;
  WindowEvents events() override { return WindowEvents{quit_.load(), std::nullopt}; }

  // Pictures put on the display so far.
  uint64_t frames_presented() const { return frames_presented_.load(); }

 private:
  using Clock = std::chrono::steady_clock;
  using Picture = std::vector<uint8_t>;

  // ---- The window thread ----
  void window_thread(const uint8_t* icon_rgba, int icon_size);
  // Opens the window; the reason when it cannot.
  std::optional<std::string> open_window(const uint8_t* icon_rgba, int icon_size);
  // Sizes the hidden new window for its display.
  void choose_window_size();
  void set_icon(const uint8_t* rgba, int size);
  void toggle_full_screen();
  void close_window();
  void handle(const SDL_Event& ev);
  // Handles every event that is waiting.
  void drain_events();
  void push_key(Key k);
  void push_text(const char* utf8);
  // Makes frame_ the newest picture handed over again and has it uploaded
  // anew at the next present (the texture lost, the layer switched).
  void show_again();
  // The picture to upload: frame_, or the layered copy of it.
  const uint8_t* picture_to_show();
  void present();

  // ---- Shared, under mutex_ ----
  std::mutex mutex_;
  std::condition_variable changed_;  // keys, quit, the end, the window's start
  std::deque<Key> keys_;
  std::atomic<bool> quit_{false};        // the window was closed
  bool stop_ = false;                    // the backend is going away
  bool started_ = false;                 // the window is open, or could not be opened
  std::string start_error_;              // why not
  Picture posted_;                       // the latest picture handed over
  std::optional<double> posted_moment_;  // the Julian day it shows, if a clock
  bool picture_posted_ = false;          // posted_ is newer than what the window thread has
  std::atomic<uint64_t> frames_presented_{0};

  // ---- Set before the window thread starts ----
  int user_scale_ = 0;
  bool real_sky_ = false;  // then the window thread's only: F2 switches it

  // ---- Set by the window thread before the start is reported ----
  Clock::duration refresh_interval_{};
  double frame_ms_ = 0;  // the same in milliseconds

  // ---- The program's thread only ----
  Picture spare_;                       // filled, then swapped with posted_
  std::optional<double> shown_moment_;  // the Julian day the next picture shows

  // ---- The window thread only ----
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  std::array<uint32_t, 16> palette_{};  // kPalette in the texture's format
  std::vector<uint32_t> converted_;     // reused buffer of the texture upload
  Picture frame_;                       // the newest picture taken over
  std::optional<double> frame_moment_;  // the Julian day it shows
  Picture shown_;                       // the picture the texture holds
  bool shown_layered_ = false;          // with the real sky's hands: frame_ is kept
  std::unique_ptr<Screen> layered_;     // the layered picture, drawn over a copy
  bool new_frame_ = false;              // frame_ has not been shown yet
  bool window_dirty_ = true;            // exposed or resized since the last present
  Clock::time_point next_present_{};
  Clock::time_point busy_until_{};  // short waits for events until then

  std::thread thread_;
};

}  // namespace ulm
