/*
 * Keeps keys, clock and timed actions in memory, so a run does not depend on real time. The clock
 * now_ moves only in sleep_until, which runs at most one due action per call. The UT is derived
 * from the same clock.
 */
#include "front/headless/memory_backend.h"

#include <algorithm>
#include <cmath>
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

void MemoryBackend::set_utc_ms(std::optional<int64_t> ms) {
  utc_at_zero_.reset();
  // Stores the UT at clock zero: 10000 set when now_ is 500 gives 9500.
  if (ms) utc_at_zero_ = static_cast<double>(*ms) - now_;
}

std::optional<int64_t> MemoryBackend::utc_ms() {
  if (!utc_at_zero_) return std::nullopt;
  return static_cast<int64_t>(std::floor(*utc_at_zero_ + now_));
}

void MemoryBackend::at(double at_ms, std::function<void()> action) {
  // Actions with equal times keep the order they were added in.
  const auto later = std::upper_bound(
      actions_.begin(), actions_.end(), at_ms,
      [](double t, const std::pair<double, std::function<void()>>& a) { return t < a.first; });
  actions_.insert(later, {at_ms, std::move(action)});
}

void MemoryBackend::sleep_until(double due) {
  if (!actions_.empty() && actions_.front().first <= due) {
    now_ = std::max(now_, actions_.front().first);
    const std::function<void()> action = std::move(actions_.front().second);
    // Removed before it runs, so the action may itself schedule others.
    actions_.pop_front();
    action();
    return;
  }
  if (due == kForever) {
    // An endless wait with no action and no key left could never end.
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
