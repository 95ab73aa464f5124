// The in-memory front end: a scripted keyboard, a fixed local date and a
// clock that only moves when the program sleeps. The system clock, where it
// is set, moves on with that clock, and may be set again (a jump). The picture is the Screen
// itself; nothing is shown anywhere.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "app/port.h"
#include "screen/screen.h"

namespace ulm {

class MemoryBackend : public Backend {
 public:
  // `date` is what local_date() reports ("MM-DD-YYYY"), or nothing.
  explicit MemoryBackend(std::optional<std::string> date = std::string("01-01-2000"));

  // Queues code page 437 characters as typed keys; '\r' is Enter.
  void type(std::string_view cp437_chars);
  // Queues the characters and then Enter.
  void type_line(std::string_view cp437);
  // Queues one key, a special key included.
  void press(Key key);
  size_t pending() const { return keys_.size(); }
  // The system clock reads `ms` (UT, ms since 1970) now, and moves on with
  // now(); nothing: it cannot be read (as at first).
  void set_utc_ms(std::optional<int64_t> ms);
  // Runs `action` (typing, setting the system clock) when the clock reaches
  // `at_ms`: a sleep past that time ends there. Actions are kept in order of
  // their times.
  void at(double at_ms, std::function<void()> action);

  void present(const Screen&, Show) override {}
  double now() override { return now_; }
  double frame_ms() const override { return kFrameMs; }
  // Waiting for a key that never comes (no key is queued) closes the
  // "window": the script has run out, which ends the program with status 0.
  void sleep_until(double due) override;
  std::optional<Key> take_key() override;
  void discard_keys() override;
  std::optional<std::string> local_date() override;
  std::optional<int64_t> utc_ms() override;
  WindowEvents events() override { return WindowEvents{closed_, std::nullopt}; }

 private:
  static constexpr double kFrameMs = 1000.0 / 60;
  std::deque<Key> keys_;
  std::optional<std::string> date_;
  std::optional<double> utc_at_zero_;  // the system clock when now() was 0
  std::deque<std::pair<double, std::function<void()>>> actions_;
  double now_ = 0;
  bool closed_ = false;
};

// The in-memory screen's keyboard as the screen uses it: the core's port over
// the in-memory backend. What the tests and the benchmarks type at.
struct MemoryBackendHolder {
  MemoryBackend memory;
};

class MemoryTerminal : private MemoryBackendHolder, public Port {
 public:
  explicit MemoryTerminal(std::optional<std::string> date = std::string("01-01-2000"))
      : MemoryBackendHolder{MemoryBackend(std::move(date))}, Port(memory) {}

  void type(std::string_view cp437_chars) { memory.type(cp437_chars); }
  void type_line(std::string_view cp437) { memory.type_line(cp437); }
  void press(Key key) { memory.press(key); }
  size_t pending() const { return memory.pending(); }
  void set_utc_ms(std::optional<int64_t> ms) { memory.set_utc_ms(ms); }
  void at(double at_ms, std::function<void()> action) { memory.at(at_ms, std::move(action)); }
};

}  // namespace ulm
