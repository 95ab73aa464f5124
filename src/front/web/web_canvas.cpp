#include "front/web/web_canvas.h"

#include <emscripten.h>

#include <cstring>

#include "screen/keys.h"

// The page's side of each call is in src/front/web/page.js (Module.ulm).

// Takes the oldest queued key: -1 when there is none; a typed character as
// its Unicode code point; any other key as kSpecialKey | scan << 8 | ch.
EM_JS(int, ulm_web_take_key, (), { return Module.ulm.takeKey(); });
// Suspends until the page has a key queued (at once when one is waiting).
EM_JS(void, ulm_web_wait_key, (),
      { return Asyncify.handleSleep(function(wakeUp) { Module.ulm.whenKey(wakeUp); }); });
// Suspends until the browser has handled what is waiting (events, painting).
EM_JS(void, ulm_web_yield, (),
      { return Asyncify.handleSleep(function(wakeUp) { Module.ulm.soon(wakeUp); }); });
EM_JS(void, ulm_web_discard_keys, (), { Module.ulm.discardKeys(); });
EM_JS(void, ulm_web_show, (const uint32_t* rgba, int at_once),
      { Module.ulm.show(rgba, at_once != 0); });
EM_JS(void, ulm_web_counts, (double waits, double polls), { Module.ulm.counts(waits, polls); });
// Writes "MM-DD-YYYY" to `out` (11 bytes with the terminating 0); 0 when the
// date cannot be read.
EM_JS(int, ulm_web_local_date, (char* out), {
  const text = Module.ulm.localDate();
  if (!text) return 0;
  for (let i = 0; i < 10; ++i) HEAPU8[out + i] = text.charCodeAt(i);
  HEAPU8[out + 10] = 0;
  return 1;
});
EM_JS(void, ulm_web_ended, (), { Module.ulm.ended(); });
// The search's pace: steps a second, 0 for as fast as the machine draws.
EM_JS(double, ulm_web_pace, (), { return Module.ulmPace.pace(); });
// Suspends until the first display frame at or after `due` (on the clock of
// emscripten_get_now) and puts the picture up in it.
EM_JS(void, ulm_web_step_at, (const uint32_t* rgba, double due), {
  return Asyncify.handleSleep(function(wakeUp) { Module.ulmPace.stepAt(rgba, due, wakeUp); });
});
// Suspends until `due`; the browser meanwhile paints what it has.
EM_JS(void, ulm_web_sleep_until, (double due), {
  return Asyncify.handleSleep(function(wakeUp) { Module.ulmPace.sleepUntil(due, wakeUp); });
});
// Tells the page the program's code for a key by its KeyboardEvent.key name
// (ASCII, `length` bytes at `name`).
EM_JS(void, ulm_web_name_key, (const char* name, int length, int code), {
  let text = "";
  for (let i = 0; i < length; ++i) text += String.fromCharCode(HEAPU8[name + i]);
  Module.ulm.nameKey(text, code);
});

namespace ulm {

namespace {

constexpr int kSpecialKey = 1 << 24;
// The search suspends this often, about once per display frame.
constexpr double kYieldIntervalMs = 1000.0 / 60.0;
// A paced search shows every step on a frame of its own when the steps are
// at least this far apart (a display's frame), else as many as frames come.
constexpr double kFrameMs = 1000.0 / 60.0;
// A paced search starts a new schedule after each prompt, and when it has
// fallen this far behind (a busy machine, a hidden page): a shorter delay is
// made up by steps without a wait.
constexpr double kPaceResyncMs = 1000;

// kPalette as the canvas's RGBA bytes in memory.
constexpr std::array<uint32_t, 16> rgba_palette() {
  std::array<uint32_t, 16> out{};
  for (size_t i = 0; i < out.size(); ++i) {
    const uint32_t c = kPalette[i];
    out[i] = 0xFF000000u | (c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF);
  }
  return out;
}

constexpr std::array<uint32_t, 16> kRgbaPalette = rgba_palette();

}  // namespace

WebCanvasBackend::WebCanvasBackend()
    : rgba_(static_cast<size_t>(kWidth) * kHeight), shown_(rgba_.size()) {
  // The page maps the keys it does not type as text through the program's
  // own table of named keys.
  for (const NamedKey& named : named_keys()) {
    ulm_web_name_key(named.web.data(), static_cast<int>(named.web.size()),
                     kSpecialKey | named.key.scan << 8 | named.key.ch);
  }
}

std::optional<Key> WebCanvasBackend::take_key() {
  for (;;) {
    const int v = ulm_web_take_key();
    if (v < 0) return std::nullopt;
    if (v & kSpecialKey) {
      return Key{static_cast<uint8_t>(v & 0xFF), static_cast<uint8_t>(v >> 8 & 0xFF)};
    }
    // A typed character, as every front end types it.
    if (const std::optional<Key> key = typed_key(static_cast<char32_t>(v))) return key;
  }
}

bool WebCanvasBackend::convert(const Screen& screen) {
  if (shown_valid_ && std::memcmp(shown_.data(), screen.pixels.data(), shown_.size()) == 0) {
    return false;
  }
  std::memcpy(shown_.data(), screen.pixels.data(), shown_.size());
  shown_valid_ = true;
  for (size_t i = 0; i < rgba_.size(); ++i) rgba_[i] = kRgbaPalette[shown_[i] & 15];
  return true;
}

void WebCanvasBackend::show(const Screen& screen, bool at_once) {
  if (convert(screen) || at_once) ulm_web_show(rgba_.data(), at_once ? 1 : 0);
}

void WebCanvasBackend::publish_counts() {
  ulm_web_counts(static_cast<double>(waits_), static_cast<double>(polls_));
}

void WebCanvasBackend::input_wait_begins(const Screen& screen) {
  ++waits_;
  restart_pace_ = true;
  suspended_ = true;
  show(screen, true);
  publish_counts();
}

Key WebCanvasBackend::wait_key(const Screen& screen) {
  restart_pace_ = true;
  show(screen, true);
  publish_counts();
  for (;;) {
    if (const std::optional<Key> key = take_key()) return *key;
    if (idle_work_ != nullptr && idle_work_()) {
      ulm_web_yield();
      continue;
    }
    idle_work_ = nullptr;
    ulm_web_wait_key();
  }
}

std::optional<Key> WebCanvasBackend::poll_key(const Screen& screen) {
  ++polls_;
  const double now = emscripten_get_now();
  if (pace_ > 0) {
    keep_pace(screen, pace_, now);
  } else if (now >= next_yield_ms_) {
    show(screen, false);
    publish_counts();
    ulm_web_yield();
    suspended_ = true;
    next_yield_ms_ = now + kYieldIntervalMs;
  }
  // The page's control changes only while the program is suspended.
  if (suspended_) {
    pace_ = ulm_web_pace();
    suspended_ = false;
  }
  return take_key();
}

void WebCanvasBackend::keep_pace(const Screen& screen, double pace, double now) {
  const double interval = 1000.0 / pace;
  if (restart_pace_ || now > step_due_ms_ + kPaceResyncMs) step_due_ms_ = now;
  restart_pace_ = false;
  if (interval >= kFrameMs) {
    // Every step on a frame of its own, once it is due.
    convert(screen);
    publish_counts();
    ulm_web_step_at(rgba_.data(), step_due_ms_);
    suspended_ = true;
    next_yield_ms_ = emscripten_get_now() + kYieldIntervalMs;
  } else if (now < step_due_ms_) {
    // Several steps a frame: the newest goes up at each frame.
    show(screen, false);
    publish_counts();
    ulm_web_sleep_until(step_due_ms_);
    suspended_ = true;
    next_yield_ms_ = emscripten_get_now() + kYieldIntervalMs;
  } else if (now >= next_yield_ms_) {
    show(screen, false);
    publish_counts();
    ulm_web_yield();
    suspended_ = true;
    next_yield_ms_ = now + kYieldIntervalMs;
  }
  step_due_ms_ += interval;
}

void WebCanvasBackend::discard_keys() {
  ulm_web_discard_keys();
}

std::optional<std::string> WebCanvasBackend::local_date() {
  char text[11];
  if (ulm_web_local_date(text) == 0) return std::nullopt;
  return std::string(text);
}

void WebCanvasBackend::program_ended() {
  publish_counts();
  ulm_web_ended();
}

}  // namespace ulm
