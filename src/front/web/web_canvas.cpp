#include "front/web/web_canvas.h"

#include <emscripten.h>
#include <wasm_simd128.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "app/pace.h"
#include "front/web/page_bridge.h"
#include "screen/keys.h"

namespace ulm {

namespace {

constexpr int kSpecialKey = 1 << 24;

// One channel of kPalette (0xRRGGBB; shift 16 red, 8 green, 0 blue), a byte
// for each of the sixteen colours.
v128_t palette_channel(int shift) {
  std::array<uint8_t, 16> bytes{};
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(kPalette[i] >> shift);
  return wasm_v128_load(bytes.data());
}

// Whether 16 bytes at `a` and at `b` are the same.
bool same16(const uint8_t* a, const uint8_t* b) {
  return !wasm_v128_any_true(wasm_v128_xor(wasm_v128_load(a), wasm_v128_load(b)));
}

// Sixteen palette pixels at `in` as the canvas's RGBA bytes at `out`: each
// channel is looked up for all sixteen at once, and the four channels are
// then interleaved, pixel by pixel.
void rgba16(const uint8_t* in, uint8_t* out, v128_t red, v128_t green, v128_t blue) {
  const v128_t index = wasm_v128_and(wasm_v128_load(in), wasm_i8x16_splat(15));
  const v128_t r = wasm_i8x16_swizzle(red, index);
  const v128_t g = wasm_i8x16_swizzle(green, index);
  const v128_t b = wasm_i8x16_swizzle(blue, index);
  const v128_t a = wasm_i8x16_splat(static_cast<int8_t>(0xFF));
  const v128_t rg_lo =
      wasm_i8x16_shuffle(r, g, 0, 16, 1, 17, 2, 18, 3, 19, 4, 20, 5, 21, 6, 22, 7, 23);
  const v128_t rg_hi =
      wasm_i8x16_shuffle(r, g, 8, 24, 9, 25, 10, 26, 11, 27, 12, 28, 13, 29, 14, 30, 15, 31);
  const v128_t ba_lo =
      wasm_i8x16_shuffle(b, a, 0, 16, 1, 17, 2, 18, 3, 19, 4, 20, 5, 21, 6, 22, 7, 23);
  const v128_t ba_hi =
      wasm_i8x16_shuffle(b, a, 8, 24, 9, 25, 10, 26, 11, 27, 12, 28, 13, 29, 14, 30, 15, 31);
  wasm_v128_store(out, wasm_i16x8_shuffle(rg_lo, ba_lo, 0, 8, 1, 9, 2, 10, 3, 11));
  wasm_v128_store(out + 16, wasm_i16x8_shuffle(rg_lo, ba_lo, 4, 12, 5, 13, 6, 14, 7, 15));
  wasm_v128_store(out + 32, wasm_i16x8_shuffle(rg_hi, ba_hi, 0, 8, 1, 9, 2, 10, 3, 11));
  wasm_v128_store(out + 48, wasm_i16x8_shuffle(rg_hi, ba_hi, 4, 12, 5, 13, 6, 14, 7, 15));
}

static_assert(kWidth % 16 == 0, "a row is whole vectors");

}  // namespace

WebCanvasBackend::WebCanvasBackend()
    : rgba_(static_cast<size_t>(kWidth) * kHeight), shown_(rgba_.size()) {
  // The page maps the keys it does not type as text through the program's
  // own table of named keys.
  for (const NamedKey& named : named_keys()) {
    ulm_web_name_key(named.web.data(), static_cast<int>(named.web.size()),
                     kSpecialKey | named.key.scan << 8 | named.key.ch);
  }
  // And Ctrl with a key by the character the keyboard's layout gives it.
  for (char32_t letter = 0x21; letter < 0x7F; ++letter) {
    if (const std::optional<Key> key = control_key(letter, Modifiers{.ctrl = true})) {
      ulm_web_control_key(static_cast<int>(letter), kSpecialKey | key->scan << 8 | key->ch);
    }
  }
  // Its pace control offers the program's ladder.
  for (const PaceRung& rung : pace_ladder()) {
    const std::string_view unit = pace_unit_name(rung.unit);
    ulm_web_pace_rung(rung.steps, rung.count, unit.data(), static_cast<int>(unit.size()));
  }
  ulm_web_paces_told();
}

void WebCanvasBackend::page_ran() {
  suspended_ = true;
  page_keys_ = true;
}

std::optional<Key> WebCanvasBackend::take_key() {
  // The page takes keys only while the program is suspended: until it is
  // again, there is nothing to ask for (the search polls at every step).
  if (!page_keys_) return std::nullopt;
  for (;;) {
    const int v = ulm_web_take_key();
    if (v < 0) {
      page_keys_ = false;
      return std::nullopt;
    }
    if (v & kSpecialKey) {
      return Key{static_cast<uint8_t>(v & 0xFF), static_cast<uint8_t>(v >> 8 & 0xFF)};
    }
    // A typed character, as every front end types it.
    if (const std::optional<Key> key = typed_key(static_cast<char32_t>(v))) return key;
  }
}

void WebCanvasBackend::script(const std::string& script) {
  ulm_web_script(script.data(), static_cast<int>(script.size()));
}

void WebCanvasBackend::replaying(bool replaying) {
  ulm_web_replaying(replaying ? 1 : 0);
}

void WebCanvasBackend::prompt_changed(PromptKind kind) {
  where_.prompt = kind;
  where_changed_ = true;
}

void WebCanvasBackend::moment_shown(const std::optional<ShownMoment>& moment) {
  where_.moment = moment;
  where_changed_ = true;
}

void WebCanvasBackend::line_printed(std::string_view line) {
  lines_ += line;
  lines_ += '\n';
}

void WebCanvasBackend::tell_where() {
  if (!where_changed_) return;
  where_changed_ = false;
  const std::string_view prompt = prompt_name(where_.prompt);
  const ShownMoment moment = where_.moment.value_or(ShownMoment{});
  ulm_web_where(prompt.data(), static_cast<int>(prompt.size()), where_.moment ? 1 : 0, moment.year,
                moment.month, moment.day, moment.hours, moment.julian_day,
                static_cast<double>(moment.hour), static_cast<double>(moment.minute));
}

std::pair<int, int> WebCanvasBackend::convert(const Screen& screen) {
  // The page learns where the program stands with the picture that shows it.
  tell_where();
  // Compared and converted a row at a time: between two frames of the search
  // only the rows the hands and the header cross change. Sixteen pixels at
  // a time (the page needs WebAssembly SIMD; memcmp would compare byte by
  // byte).
  const v128_t red = palette_channel(16);
  const v128_t green = palette_channel(8);
  const v128_t blue = palette_channel(0);
  int top = kHeight;
  int bottom = -1;
  for (int y = 0; y < kHeight; ++y) {
    const size_t at = static_cast<size_t>(y) * kWidth;
    const uint8_t* const now = screen.pixels.data() + at;
    uint8_t* const before = shown_.data() + at;
    if (shown_valid_) {
      size_t x = 0;
      while (x < kWidth && same16(now + x, before + x)) x += 16;
      if (x == kWidth) continue;
    }
    std::memcpy(before, now, kWidth);
    auto* const out = reinterpret_cast<uint8_t*>(rgba_.data() + at);
    for (size_t x = 0; x < kWidth; x += 16) rgba16(before + x, out + 4 * x, red, green, blue);
    top = std::min(top, y);
    bottom = y;
  }
  shown_valid_ = true;
  return {top, bottom};
}

void WebCanvasBackend::present(const Screen& screen, Show how) {
  const bool at_once = how != Show::Frame;
  const auto [top, bottom] = convert(screen);
  if (top > bottom && !at_once) return;
  ulm_web_show(rgba_.data(), top, bottom, at_once ? 1 : 0, how == Show::Wait ? 1 : 0);
  if (how == Show::Frame) frame_put_ = true;
}

void WebCanvasBackend::counts(uint64_t waits, uint64_t polls) {
  ulm_web_counts(static_cast<double>(waits), static_cast<double>(polls));
}

void WebCanvasBackend::input_wait(const Screen& /*screen*/) {
  ulm_web_text(lines_.data(), static_cast<int>(lines_.size()));
  lines_.clear();
}

double WebCanvasBackend::now() {
  return emscripten_get_now();
}

void WebCanvasBackend::sleep_until(double due) {
  if (due == kForever) {
    if (idle_work_ != nullptr) {
      // Idle work goes in pieces, the browser's turn after each; the
      // program's first picture goes up before any.
      if (first_picture_up_ && !idle_work_()) {
        idle_work_ = nullptr;
        return;
      }
      ulm_web_yield();
      page_ran();
      first_picture_up_ = true;
      return;
    }
    ulm_web_wait_key();
  } else if (due <= emscripten_get_now()) {
    ulm_web_yield();
  } else if (frame_put_) {
    // A search step just put on the canvas waits for a display frame: the
    // next step then begins in that frame's turn, so that each step shown
    // gets a frame of its own however the browser's timers fall.
    ulm_web_sleep_until(due, 1);
  } else {
    // A key ends the wait (a prompt that wakes by itself takes it at once).
    ulm_web_sleep_until_key(due);
  }
  frame_put_ = false;
  page_ran();
}

WindowEvents WebCanvasBackend::events() {
  // The page's control changes only while the program is suspended.
  if (!suspended_) return {};
  suspended_ = false;
  return WindowEvents{false, ulm_web_pace()};
}

void WebCanvasBackend::discard_keys() {
  ulm_web_discard_keys();
}

std::optional<std::string> WebCanvasBackend::local_date() {
  char text[11];
  if (ulm_web_local_date(text) == 0) return std::nullopt;
  return std::string(text);
}

std::optional<int64_t> WebCanvasBackend::utc_ms() {
  const double ms = ulm_web_utc_ms();
  if (!std::isfinite(ms)) return std::nullopt;
  return static_cast<int64_t>(std::floor(ms));
}

void WebCanvasBackend::program_ended() {
  ulm_web_ended();
}

}  // namespace ulm
