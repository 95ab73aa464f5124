#include "front/headless/memory_backend.h"

#include <utility>

namespace ulm {

MemoryBackend::MemoryBackend(std::optional<std::string> date) : date_(std::move(date)) {}

void MemoryBackend::type(std::string_view cp437_chars) {
  for (const char c : cp437_chars) keys_.push_back(Key{static_cast<uint8_t>(c), 0});
}

void MemoryBackend::type_line(std::string_view cp437) {
  type(cp437);
  keys_.push_back(Key{kEnter, 0});
}

void MemoryBackend::press(Key key) {
  keys_.push_back(key);
}

void MemoryBackend::input_wait_begins(const Screen&) {
  ++input_waits_;
}

std::optional<Key> MemoryBackend::wait_key(const Screen&) {
  if (end_) return std::nullopt;
  if (keys_.empty()) {
    end_ = 0;
    return std::nullopt;
  }
  const Key k = keys_.front();
  keys_.pop_front();
  return k;
}

std::optional<Key> MemoryBackend::poll_key(const Screen&) {
  ++polls_;
  if (keys_.empty()) return std::nullopt;
  const Key k = keys_.front();
  keys_.pop_front();
  return k;
}

void MemoryBackend::discard_keys() {
  keys_.clear();
}

std::optional<std::string> MemoryBackend::local_date() {
  return date_;
}

}  // namespace ulm
