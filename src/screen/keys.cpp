/*
 * Turns key names, typed characters and Ctrl with a letter into the Key values a program reads. A
 * Key holds either a character code with scan 0 or character 0 with a scan code. Script names are
 * looked up in one constant table, which callers can also walk themselves. Typed text takes two
 * steps, from UTF-8 bytes to a code point and from there to a code page 437 byte. No function here
 * keeps state between calls; the position in the text belongs to the caller.
 */
#include "screen/keys.h"

#include <cstdint>

#include "screen/screen.h"

namespace ulm {

namespace {

// Character 0 marks a key without a character; poll_key then answers with two bytes, a zero and
// the scan code.
constexpr Key special(uint8_t scan) {
  return Key{0, scan};
}

// F1 to F10 count up from kScanF1, so F10 is kScanF1 + 9; F11 and F12 lie outside that run and
// have constants of their own.
constexpr NamedKey kNamedKeys[] = {
    {"", "Enter", "Return", "Keypad Enter", {kEnter, 0}},
    {"BS", "Backspace", "Backspace", "", {kBackspace, 0}},
    {"TAB", "Tab", "Tab", "", {kTab, 0}},
    {"ESC", "Escape", "Escape", "", {kEscape, 0}},
    {"UP", "ArrowUp", "Up", "Keypad 8", special(kScanUp)},
    {"DOWN", "ArrowDown", "Down", "Keypad 2", special(kScanDown)},
    {"LEFT", "ArrowLeft", "Left", "Keypad 4", special(kScanLeft)},
    {"RIGHT", "ArrowRight", "Right", "Keypad 6", special(kScanRight)},
    {"", "Home", "Home", "Keypad 7", special(kScanHome)},
    {"", "End", "End", "Keypad 1", special(kScanEnd)},
    {"", "PageUp", "PageUp", "Keypad 9", special(kScanPageUp)},
    {"", "PageDown", "PageDown", "Keypad 3", special(kScanPageDown)},
    {"", "Insert", "Insert", "Keypad 0", special(kScanInsert)},
    {"", "Delete", "Delete", "Keypad .", special(kScanDelete)},
    {"F1", "F1", "F1", "", special(kScanF1)},
    {"F2", "F2", "F2", "", special(kScanF1 + 1)},
    {"F3", "F3", "F3", "", special(kScanF1 + 2)},
    {"F4", "F4", "F4", "", special(kScanF1 + 3)},
    {"F5", "F5", "F5", "", special(kScanF1 + 4)},
    {"F6", "F6", "F6", "", special(kScanF1 + 5)},
    {"F7", "F7", "F7", "", special(kScanF1 + 6)},
    {"F8", "F8", "F8", "", special(kScanF1 + 7)},
    {"F9", "F9", "F9", "", special(kScanF1 + 8)},
    {"F10", "F10", "F10", "", special(kScanF1 + 9)},
    {"F11", "F11", "F11", "", special(kScanF11)},
    {"F12", "F12", "F12", "", special(kScanF12)},
};

}  // namespace

// The table has static storage, so the span and the names in it stay valid for the whole run.
std::span<const NamedKey> named_keys() {
  return kNamedKeys;
}

std::optional<Key> script_key(std::string_view name) {
  // Without this an empty name would match the first row with an empty script name and give Enter.
  if (name.empty()) return std::nullopt;
  for (const NamedKey& named : kNamedKeys) {
    if (named.script == name) return named.key;
  }
  return std::nullopt;
}

// `pos` must lie inside `text`: the lead byte is read before any length check.
std::optional<char32_t> next_code_point(std::string_view text, size_t& pos) {
  const auto byte = [&](size_t i) { return static_cast<uint8_t>(text[i]); };
  const uint8_t lead = byte(pos);
  size_t length = 0;
  char32_t cp = 0;
  if (lead < 0x80) {
    length = 1, cp = lead;
  } else if ((lead & 0xE0) == 0xC0) {
    length = 2, cp = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, cp = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, cp = lead & 0x07;
  } else {
    return std::nullopt;
  }
  if (pos + length > text.size()) return std::nullopt;
  for (size_t i = 1; i < length; ++i) {
    if ((byte(pos + i) & 0xC0) != 0x80) return std::nullopt;
    // Each continuation byte adds six bits: C3 A9 starts as 3 and becomes 3 * 64 + 0x29 = 0xE9.
    cp = (cp << 6) | (byte(pos + i) & 0x3F);
  }
  // The shortest form only (C0 81 would be an "A" past a check of its
  // bytes), and Unicode scalar values only: no surrogate, nothing above
  // U+10FFFF (RFC 3629, Unicode's table 3-7 of well-formed sequences).
  constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < kLeast[length] || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) return std::nullopt;
  pos += length;
  return cp;
}

std::optional<Key> typed_key(char32_t cp) {
  const std::optional<uint8_t> ch = unicode_to_cp437(cp);
  if (!ch || *ch < 32) return std::nullopt;
  return Key{*ch, 0};
}

std::optional<Key> control_key(char32_t letter, Modifiers mods) {
  if (!mods.ctrl || mods.alt || mods.gui) return std::nullopt;
  // "c" gives 3. Ctrl+M gives 13, the same Key as Enter, so the line input ends on it too.
  if (letter >= U'a' && letter <= U'z') return Key{static_cast<uint8_t>(letter - U'a' + 1), 0};
  if (letter >= U'A' && letter <= U'Z') return Key{static_cast<uint8_t>(letter - U'A' + 1), 0};
  return std::nullopt;
}

bool toggles_full_screen(bool f11, bool enter, Modifiers mods) {
  // F11 counts whatever modifiers are held, while Enter needs Alt without Ctrl or the GUI key.
  return f11 || (enter && mods.alt && !mods.ctrl && !mods.gui);
}

}  // namespace ulm
