// The in-memory front end: a scripted keyboard and a fixed local date. The
// picture is the Screen itself; nothing is shown anywhere.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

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
  // How often the program polled the keyboard, and began waiting for input.
  uint64_t polls() const { return polls_; }
  uint64_t input_waits() const { return input_waits_; }

  void input_wait_begins(const Screen& screen) override;
  // The next queued key; an empty queue means the script has run out, which
  // ends the program with status 0.
  std::optional<Key> wait_key(const Screen& screen) override;
  std::optional<Key> poll_key(const Screen& screen) override;
  void discard_keys() override;
  std::optional<std::string> local_date() override;
  std::optional<int> end() const override { return end_; }

 protected:
  // Ends the program with `status`.
  void end_program(int status) { end_ = status; }

 private:
  std::deque<Key> keys_;
  std::optional<std::string> date_;
  uint64_t polls_ = 0;
  uint64_t input_waits_ = 0;
  std::optional<int> end_;
};

}  // namespace ulm
