// The desktop front end: an SDL2 window that shows the Screen and feeds the
// keyboard to the program.
//
// The window has a thread of its own, which makes every SDL call: it opens
// the window, reads the window system's events and shows the pictures. The
// program's thread only hands over a copy of its 8-bit palette picture when
// one is complete (at a key wait or a key poll), at most once per display
// refresh, and takes the keys the window thread has queued. Converting the
// picture to the window's pixel format, uploading it and waiting for the
// display all happen on the window thread, so the search never waits for
// them.
#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "app/pace.h"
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
  // Opens the window "Untitled" at the largest whole multiple of 640 x 480
  // that fits its display comfortably in the desktop's logical pixels, with
  // the icon given (`icon_size` square, RGBA rows from the top), if any;
  // `user_scale` (1 to kMaxScale, 0 for none) is the user's own setting of
  // the desktop's scale. Throws WindowUnavailable when SDL cannot.
  explicit SdlBackend(const uint8_t* icon_rgba = nullptr, int icon_size = 0, int user_scale = 0);
  ~SdlBackend() override;
  SdlBackend(const SdlBackend&) = delete;
  SdlBackend& operator=(const SdlBackend&) = delete;

  void input_wait_begins(const Screen& screen) override;
  std::optional<Key> wait_key(const Screen& screen) override;
  std::optional<Key> poll_key(const Screen& screen) override;
  void discard_keys() override;
  std::optional<std::string> local_date() override;
  // A closed window ends the program with status 0.
  std::optional<int> end() const override {
    return quit_.load() ? std::optional<int>(0) : std::nullopt;
  }

  // Pictures put on the display so far.
  uint64_t frames_presented() const { return frames_presented_.load(); }

  // The pace of the search: at most this many steps a second, each shown;
  // 0 (the start) is as fast as the machine draws. Page Up and Page Down
  // change it while the program runs; the program never sees those keys.
  void set_pace(double steps_per_second);
  double pace() const { return pace_.load(); }

  // Whether every search, when it ends at a prompt, reports its steps and
  // the time from its first to its last step on the standard error
  // (ULMCLOCK_REPORT_SEARCHES; the window test reads it).
  void set_report_searches(bool report) { report_searches_ = report; }

 private:
  using Clock = std::chrono::steady_clock;
  using Picture = std::vector<uint8_t>;

  // ---- The program's thread ----
  // Hands a copy of the screen's picture to the window thread.
  void post(const Screen& screen);
  // At a pace: shows the step just drawn as the pace's schedule says and
  // waits until the next one is due.
  void keep_pace(const Screen& screen, double pace, double now);
  // The search that just ended, when searches are reported.
  void report_search();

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
  // Page Up (`faster`) or Page Down: the next pace of the ladder.
  void change_pace(bool faster);
  void push_text(const char* utf8);
  void present();

  // ---- Shared, under mutex_ ----
  std::mutex mutex_;
  std::condition_variable changed_;  // keys, quit, the end, the window's start
  std::deque<Key> keys_;
  std::atomic<bool> quit_{false};  // the window was closed
  bool stop_ = false;            // the backend is going away
  bool started_ = false;         // the window is open, or could not be opened
  std::string start_error_;      // why not
  Picture posted_;               // the latest picture handed over
  bool picture_posted_ = false;  // posted_ is newer than what the window thread has
  std::atomic<uint64_t> frames_presented_{0};
  std::atomic<double> pace_{0};  // steps a second, 0: no limit
  bool pace_changed_ = false;    // a waiting step goes on at once

  // ---- Set before the window thread starts ----
  int user_scale_ = 0;

  // ---- Set by the window thread before the start is reported ----
  Clock::duration refresh_interval_{};
  double frame_ms_ = 0;  // the same in milliseconds

  // ---- The program's thread only ----
  Picture spare_;          // filled, then swapped with posted_
  FrameGate frames_;       // when the running search's next picture may go up
  PaceSchedule schedule_;  // when the paced search's steps are due
  bool report_searches_ = false;
  uint64_t search_polls_ = 0;  // key polls since the last prompt
  double first_poll_ms_ = 0;
  double last_poll_ms_ = 0;

  // ---- The window thread only ----
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  std::array<uint32_t, 16> palette_{};  // kPalette in the texture's format
  std::vector<uint32_t> converted_;     // reused buffer of the texture upload
  Picture frame_;                       // the newest picture taken over
  Picture shown_;                       // the picture the texture holds
  bool new_frame_ = false;              // frame_ has not been shown yet
  bool window_dirty_ = true;            // exposed or resized since the last present
  Clock::time_point next_present_{};
  Clock::time_point busy_until_{};  // short waits for events until then

  std::thread thread_;
};

}  // namespace ulm
