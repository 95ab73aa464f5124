#include "front/headless/memory_backend.h"

#include <algorithm>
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

void MemoryBackend::sleep_until(double due) {
  if (due == kForever) {
    if (keys_.empty()) closed_ = true;
    return;
  }
  now_ = std::max(now_, due);
}

std::optional<Key> MemoryBackend::take_key() {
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
