// What a front end provides: the first file to read when porting the clock.
//
// The program draws into a `Screen` (screen.h), which is plain memory and the
// same everywhere. A platform supplies the rest through `Backend`, in the
// shape of a small game's port: put up a picture, the time now, sleep until
// a time, take a key, the local date, the system clock's UT, and the
// window's own events. The SDL window (front/sdl), the web canvas
// (front/web) and the in-memory screen (front/headless, which the scripted
// front end and the tests use) are the implementations. Keys that typed
// text gives are turned into `Key`s by the rule in screen/keys.h, so every
// front end types alike.
//
// Everything else a front end does is the core's, the same for all: the
// search's pace and its keys, the report of a search, typing and writing key
// scripts (app/port.h, which answers the screen's `Terminal` over a Backend).
#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

namespace ulm {

// One key press. A typed character has `ch` != 0 (code page 437; Enter 13,
// Backspace 8, Tab 9, Escape 27). A special key (arrows, F-keys, ...) has
// `ch` == 0 and its PC scan code in `scan`.
struct Key {
  uint8_t ch = 0;
  uint8_t scan = 0;
  friend bool operator==(const Key&, const Key&) = default;
};

inline constexpr uint8_t kEnter = 13;
inline constexpr uint8_t kBackspace = 8;
inline constexpr uint8_t kTab = 9;
inline constexpr uint8_t kEscape = 27;
// PC scan codes of the special keys the front ends produce.
inline constexpr uint8_t kScanF1 = 0x3B;  // F1..F10 are 0x3B..0x44
inline constexpr uint8_t kScanF11 = 0x85;
inline constexpr uint8_t kScanF12 = 0x86;
inline constexpr uint8_t kScanUp = 0x48;
inline constexpr uint8_t kScanDown = 0x50;
inline constexpr uint8_t kScanLeft = 0x4B;
inline constexpr uint8_t kScanRight = 0x4D;
inline constexpr uint8_t kScanHome = 0x47;
inline constexpr uint8_t kScanEnd = 0x4F;
inline constexpr uint8_t kScanPageUp = 0x49;
inline constexpr uint8_t kScanPageDown = 0x51;
inline constexpr uint8_t kScanInsert = 0x52;
inline constexpr uint8_t kScanDelete = 0x53;

struct Screen;

// Why a picture goes up.
enum class Show {
  Wait,   // an input wait begins: the picture is complete, up at once
  Key,    // the program waits for a key: up at once (often unchanged)
  Frame,  // a step of the running search: up at the display's next frame,
          // a newer one replacing it if it has not gone up by then
};

// The window's own events since they were last asked for.
struct WindowEvents {
  bool closed = false;         // the window was closed: the program ends
  std::optional<double> pace;  // the pace the window's own control asks for
};

// What a platform provides.
class Backend {
 public:
  static constexpr double kForever = std::numeric_limits<double>::infinity();

  virtual ~Backend() = default;
  // Puts the screen's picture up, as `how` says.
  virtual void present(const Screen& screen, Show how) = 0;
  // Milliseconds on a steady clock.
  virtual double now() = 0;
  // How often the display shows a new picture, in milliseconds.
  virtual double frame_ms() const = 0;
  // Waits until `due` (on now()'s clock; kForever: no time), returning
  // sooner when a key or a window event arrives; the platform handles its
  // events (and shows the pictures presented) meanwhile. A due time that
  // has passed still lets it handle what waits.
  virtual void sleep_until(double due) = 0;
  // The oldest key typed, or nothing; never blocks.
  virtual std::optional<Key> take_key() = 0;
  // Drops every key that is waiting.
  virtual void discard_keys() = 0;
  // The local date as "MM-DD-YYYY", or nothing when it cannot be read.
  virtual std::optional<std::string> local_date() = 0;
  // The system clock's UT: milliseconds since 1970-01-01 0:00 UT, or nothing
  // when it cannot be read. Unlike now() it may jump, back or forward.
  virtual std::optional<int64_t> utc_ms() = 0;
  // The window's own events since the last call.
  virtual WindowEvents events() = 0;
};

// What the screen's keyboard and date services ask for while the program
// runs (screen.h): answered by the core's port over a Backend (app/port.h),
// and by test doubles.
class Terminal {
 public:
  virtual ~Terminal() = default;
  // The program starts waiting for input (a line input or the ending
  // screen's key wait). The picture is complete: show it now.
  virtual void input_wait_begins(const Screen& screen) = 0;
  // The next key, blocking until one is there. Shows the picture first.
  // Nothing when the program has to end instead (end() says so).
  virtual std::optional<Key> wait_key(const Screen& screen) = 0;
  // wait_key that gives up after `ms` milliseconds on a steady clock with
  // nothing (end() then says whether the program has to end).
  virtual std::optional<Key> wait_key_for(const Screen& screen, double ms) = 0;
  // The oldest waiting key, or nothing; never blocks. The picture is
  // complete whenever this is called; it may be shown. Nothing too when the
  // program has to end.
  virtual std::optional<Key> poll_key(const Screen& screen) = 0;
  // Drops every key that is waiting.
  virtual void discard_keys() = 0;
  // The local date as "MM-DD-YYYY", or nothing when it cannot be read.
  virtual std::optional<std::string> local_date() = 0;
  // The system clock's UT in milliseconds since 1970-01-01 0:00 UT, or
  // nothing when it cannot be read.
  virtual std::optional<int64_t> utc_ms() = 0;
  // Once the program has to stop at once (the window was closed, a test
  // script has run out): the status it ends with. Every wait and every
  // loop of the program then returns, up to the entry point.
  virtual std::optional<int> end() const = 0;
};

}  // namespace ulm
