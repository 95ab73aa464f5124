// What a front end provides: the first file to read when porting the clock.
//
// The program draws into a `Screen` (screen.h), which is plain memory and the
// same everywhere. A front end supplies the rest through `Backend`: the keys,
// the moments when a finished picture is to be shown, and the local date.
// The SDL window (front/sdl), the web canvas (front/web) and the in-memory
// screen (front/headless, which the scripted front end and the tests use) are
// the implementations. Keys that typed text gives are turned into `Key`s by
// the rule in screen/keys.h, so every front end types alike.
#pragma once

#include <cstdint>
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

// What a front end provides. Every call gets the screen so that the backend
// can show (present) the current picture.
class Backend {
 public:
  virtual ~Backend() = default;
  // The program starts waiting for input (a line input or the ending
  // screen's key wait). The picture is complete: show it now.
  virtual void input_wait_begins(const Screen& screen) = 0;
  // The next key, blocking until one is there. Shows the picture first.
  // Nothing when the program has to end instead (end() says so).
  virtual std::optional<Key> wait_key(const Screen& screen) = 0;
  // The oldest waiting key, or nothing; never blocks. The picture is
  // complete whenever this is called; a backend may show it. Nothing too
  // when the program has to end.
  virtual std::optional<Key> poll_key(const Screen& screen) = 0;
  // Drops every key that is waiting.
  virtual void discard_keys() = 0;
  // The local date as "MM-DD-YYYY", or nothing when it cannot be read.
  virtual std::optional<std::string> local_date() = 0;
  // Once the program has to stop at once (the window was closed, a test
  // script has run out): the status it ends with. Every wait and every
  // loop of the program then returns, up to the entry point.
  virtual std::optional<int> end() const = 0;
};

}  // namespace ulm
