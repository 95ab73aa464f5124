// Keys by name, the key a typed character gives and the key Ctrl with a
// letter gives: the one table and the rules that the window, the web page
// and key scripts share, so that the same typing reaches the program alike
// in each.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

#include "screen/backend.h"

namespace ulm {

// A key that is not a typed character. `script` is its name in a key script
// ({UP}; empty where scripts have none: Enter ends every script line), `web`
// the browser's KeyboardEvent.key for it, `window` the window system's name
// for it (SDL's key name), `keypad` the name of the keypad key that stands
// for it where the keypad types no digits (SDL's scan code name; empty for
// none).
struct NamedKey {
  std::string_view script;
  std::string_view web;
  std::string_view window;
  std::string_view keypad;
  Key key;
};

std::span<const NamedKey> named_keys();

// The key a key script's {NAME} stands for.
std::optional<Key> script_key(std::string_view name);

// Decodes the UTF-8 code point at `pos` and moves `pos` past it; nothing for
// a malformed or cut-off sequence, an overlong form, a surrogate or a code
// point above U+10FFFF (`pos` is left where it was).
std::optional<char32_t> next_code_point(std::string_view text, size_t& pos);

// The key a typed character gives: its code page 437 byte. Nothing for a
// character code page 437 lacks, and nothing for one whose byte lies below
// 32: those bytes are the control keys' own codes (Enter 13, Backspace 8,
// Tab 9, Escape 27), which only key presses give; a typed symbol that shares
// one ("♪" is 13) is not typed.
std::optional<Key> typed_key(char32_t cp);

// Modifier keys held with a key press.
struct Modifiers {
  bool ctrl = false;
  bool alt = false;
  bool gui = false;  // the "Windows" or Command key
};

// Ctrl+letter as a PC keyboard types it: the control characters 1 to 26 for
// A to Z. `letter` is the character the keyboard's layout gives the key (the
// window's key symbol, the page's KeyboardEvent.key), so that Ctrl with the
// key that types "a" is Ctrl+A on every layout; Shift does not matter.
// Nothing for any other character, or with Alt or the GUI key held too
// (Ctrl+Alt is AltGr on some layouts, which types characters of its own).
std::optional<Key> control_key(char32_t letter, Modifiers mods);

// The keys that switch between window and full screen: F11, and Enter with
// Alt. They belong to the window and the page and never reach the program.
bool toggles_full_screen(bool f11, bool enter, Modifiers mods);

// A keyboard buffer that nobody reads should not grow without bound: the
// window's and the page's hold this many keys at most. A PC's held only 15
// keys; this is plenty for any typist.
inline constexpr size_t kMaxQueuedKeys = 4096;

}  // namespace ulm
