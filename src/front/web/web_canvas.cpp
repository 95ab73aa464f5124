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

void WebCanvasBackend::show(const Screen& screen, bool at_once) {
  if (!shown_valid_ || std::memcmp(shown_.data(), screen.pixels.data(), shown_.size()) != 0) {
    std::memcpy(shown_.data(), screen.pixels.data(), shown_.size());
    shown_valid_ = true;
    for (size_t i = 0; i < rgba_.size(); ++i) rgba_[i] = kRgbaPalette[shown_[i] & 15];
    ulm_web_show(rgba_.data(), at_once ? 1 : 0);
  } else if (at_once) {
    ulm_web_show(rgba_.data(), 1);
  }
}

void WebCanvasBackend::publish_counts() {
  ulm_web_counts(static_cast<double>(waits_), static_cast<double>(polls_));
}

void WebCanvasBackend::input_wait_begins(const Screen& screen) {
  ++waits_;
  show(screen, true);
  publish_counts();
}

Key WebCanvasBackend::wait_key(const Screen& screen) {
  show(screen, true);
  publish_counts();
  for (;;) {
    if (const std::optional<Key> key = take_key()) return *key;
    ulm_web_wait_key();
  }
}

std::optional<Key> WebCanvasBackend::poll_key(const Screen& screen) {
  ++polls_;
  const double now = emscripten_get_now();
  if (now >= next_yield_ms_) {
    show(screen, false);
    publish_counts();
    ulm_web_yield();
    next_yield_ms_ = now + kYieldIntervalMs;
  }
  return take_key();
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
