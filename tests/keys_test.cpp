// The one table of named keys and the one rule for typed characters, which
// the window, the page and key scripts all use.
#include "screen/keys.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "front/headless/headless.h"

namespace ulm {
namespace {

TEST(TypedKey, ControlKeySymbolsAreNotTyped) {
  // "♪" is 13 (Enter), "◘" 8 (Backspace), "○" 9 (Tab), "←" 27 (Escape),
  // "☺" 1 (Ctrl+A) in code page 437: typed, they are not keys at all.
  for (const char32_t cp : {U'♪', U'◘', U'○', U'←', U'☺', U'▼'}) {
    EXPECT_FALSE(typed_key(cp)) << static_cast<unsigned>(cp);
  }
  // Control characters themselves come from key presses, never as text.
  for (const char32_t cp : {U'\r', U'\b', U'\t', U'\x1b', U'\0'}) {
    EXPECT_FALSE(typed_key(cp)) << static_cast<unsigned>(cp);
  }
  EXPECT_FALSE(typed_key(U'€'));  // not in code page 437
  EXPECT_EQ(typed_key(U' '), (Key{' ', 0}));
  EXPECT_EQ(typed_key(U'ä'), (Key{0x84, 0}));
  EXPECT_EQ(typed_key(U'⌂'), (Key{0x7F, 0}));
  EXPECT_EQ(typed_key(U'β'), (Key{0xE1, 0}));  // a look-alike of ß
}

TEST(TypedKey, KeyScriptsTypeAsTheWindowDoes) {
  // The symbols are dropped, so they neither end the line (♪ as Enter) nor
  // delete (◘) nor insert blanks (○).
  auto parsed = parse_script("1♪9◘9○9\n♪\n");
  ASSERT_TRUE(std::holds_alternative<std::vector<ScriptLine>>(parsed));
  const auto& lines = std::get<std::vector<ScriptLine>>(parsed);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].keys, (std::vector<Key>{{'1', 0}, {'9', 0}, {'9', 0}, {'9', 0}, {kEnter, 0}}));
  EXPECT_EQ(lines[1].keys, (std::vector<Key>{{kEnter, 0}}));
}

TEST(NamedKeys, OneNameOneKey) {
  std::set<std::string_view> script_names;
  std::set<std::string_view> web_names;
  for (const NamedKey& named : named_keys()) {
    EXPECT_FALSE(named.web.empty());
    EXPECT_TRUE(web_names.insert(named.web).second) << named.web;
    if (!named.script.empty()) {
      EXPECT_TRUE(script_names.insert(named.script).second) << named.script;
      EXPECT_EQ(script_key(named.script), named.key);
    }
    // A special key has a scan code and no character; the others are the
    // control characters Enter, Backspace, Tab and Escape.
    EXPECT_NE(named.key.ch == 0, named.key.scan == 0) << named.web;
  }
  EXPECT_EQ(script_key("F1"), (Key{0, kScanF1}));
  EXPECT_EQ(script_key("F10"), (Key{0, 0x44}));
  EXPECT_FALSE(script_key(""));
  EXPECT_FALSE(script_key("ENTER"));
}

TEST(NamedKeys, WindowAndKeypadNamesAreEachOneKeys) {
  std::set<std::string_view> window_names;
  std::set<std::string_view> keypad_names;
  for (const NamedKey& named : named_keys()) {
    EXPECT_TRUE(window_names.insert(named.window).second) << named.window;
    if (!named.keypad.empty()) {
      EXPECT_TRUE(keypad_names.insert(named.keypad).second) << named.keypad;
    }
  }
  // The keypad's cursor block, Enter and Delete: eleven keys.
  EXPECT_EQ(keypad_names.size(), 11u);
}

// Ctrl with a key: decided by the character the layout gives the key, as
// the window's key symbol (lower case) and the page's KeyboardEvent.key
// (upper case with Shift) report it. On AZERTY the key left of Z types "w"
// and QWERTY's "A" key types "q"; on QWERTZ QWERTY's "Y" key types "z".
TEST(ControlKey, TheLettersTheLayoutTypes) {
  const Modifiers ctrl{.ctrl = true};
  const struct {
    char32_t letter;
    Modifiers mods;
    std::optional<Key> key;
  } cases[] = {
      {U'a', ctrl, Key{1, 0}},
      {U'A', ctrl, Key{1, 0}},   // the page, with Shift
      {U'q', ctrl, Key{17, 0}},  // AZERTY's key in QWERTY's "A" place
      {U'w', ctrl, Key{23, 0}},
      {U'z', ctrl, Key{26, 0}},  // QWERTZ's key in QWERTY's "Y" place
      {U'Z', ctrl, Key{26, 0}},
      {U'm', ctrl, Key{kEnter, 0}},  // as on a PC keyboard
      {U'c', Modifiers{}, std::nullopt},
      {U'c', Modifiers{.ctrl = true, .alt = true}, std::nullopt},  // AltGr
      {U'c', Modifiers{.ctrl = true, .gui = true}, std::nullopt},
      {U'1', ctrl, std::nullopt},
      {U'`', ctrl, std::nullopt},
      {U'{', ctrl, std::nullopt},
      {U'@', ctrl, std::nullopt},  // the character before "A"
      {U'[', ctrl, std::nullopt},  // and after "Z"
      {U'ä', ctrl, std::nullopt},  // a layout's own letter: no control character
      {U'é', ctrl, std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(control_key(c.letter, c.mods), c.key) << static_cast<unsigned>(c.letter);
  }
}

TEST(ScriptKeyText, EveryKeyWrittenReadsBackAsItself) {
  // The page writes the keys a visitor typed as a key script (a link to the
  // moment shown): each form must give that key again, and no other.
  std::vector<Key> keys;
  for (int ch = 1; ch < 256; ++ch) keys.push_back({static_cast<uint8_t>(ch), 0});
  for (const NamedKey& named : named_keys()) keys.push_back(named.key);
  int written = 0;
  for (const Key& key : keys) {
    const std::optional<std::string> text = script_key_text(key);
    if (!text) continue;
    ++written;
    auto parsed = parse_script(*text + "\n");
    ASSERT_TRUE(std::holds_alternative<std::vector<ScriptLine>>(parsed)) << *text;
    const auto& lines = std::get<std::vector<ScriptLine>>(parsed);
    ASSERT_EQ(lines.size(), 1u) << *text;
    EXPECT_EQ(lines[0].keys, (std::vector<Key>{key, {kEnter, 0}})) << *text;
  }
  // No form: "{" (it opens a name), Enter (it ends the line), the control
  // characters but Backspace, Tab and Escape, and Home to Delete.
  for (const Key key :
       {Key{'{', 0}, Key{kEnter, 0}, Key{1, 0}, Key{0, kScanHome}, Key{0, kScanDelete}}) {
    EXPECT_FALSE(script_key_text(key)) << int{key.ch} << " " << int{key.scan};
  }
  EXPECT_EQ(script_key_text({kBackspace, 0}), "{BS}");
  EXPECT_EQ(script_key_text({0, kScanF12}), "{F12}");
  EXPECT_EQ(script_key_text({0x84, 0}), "ä");
  // The 223 printable characters but "{", and the 19 named keys with a name.
  EXPECT_EQ(written, 223 + 3 + 19);
}

TEST(NextCodePoint, DecodesAndRefusesMalformed) {
  const std::string text = "a\xC3\xA4\xE2\x99\xAA\xF0\x9F\x95\x90";
  size_t pos = 0;
  EXPECT_EQ(next_code_point(text, pos), U'a');
  EXPECT_EQ(next_code_point(text, pos), U'ä');
  EXPECT_EQ(next_code_point(text, pos), U'♪');
  EXPECT_EQ(next_code_point(text, pos), U'\U0001F550');
  EXPECT_EQ(pos, text.size());
  for (const std::string bad : {"\xFF", "\x80", "\xC3", "\xE2\x99", "\xC3("}) {
    size_t at = 0;
    EXPECT_FALSE(next_code_point(bad, at));
    EXPECT_EQ(at, 0u);
  }
}

// Well-formed UTF-8 as RFC 3629 and Unicode's table 3-7 define it: each code
// point in its shortest form, no surrogate, nothing above U+10FFFF. The
// overlong forms of "A" and "/" are the classic way past a check of bytes.
TEST(NextCodePoint, RefusesOverlongFormsSurrogatesAndBeyondUnicode) {
  struct Case {
    std::string bytes;
    std::optional<char32_t> decoded;
  };
  const Case cases[] = {
      {"\xC1\x81", std::nullopt},          // "A" in two bytes
      {"\xC0\xAF", std::nullopt},          // "/" in two bytes
      {"\xE0\x81\x81", std::nullopt},      // "A" in three
      {"\xF0\x80\x81\x81", std::nullopt},  // "A" in four
      {"\xE0\x9F\xBF", std::nullopt},      // U+07FF in three
      {"\xF0\x8F\xBF\xBF", std::nullopt},  // U+FFFF in four
      {"\xED\xA0\x80", std::nullopt},      // U+D800, the first surrogate
      {"\xED\xBF\xBF", std::nullopt},      // U+DFFF, the last
      {"\xF4\x90\x80\x80", std::nullopt},  // U+110000
      {"\xF7\xBF\xBF\xBF", std::nullopt},  // U+1FFFFF, the most four bytes hold
      {"\xC2\x80", U'\u0080'},             // the least of each length
      {"\xE0\xA0\x80", U'\u0800'},
      {"\xF0\x90\x80\x80", U'\U00010000'},
      {"\xED\x9F\xBF", U'\uD7FF'},  // beside the surrogates
      {"\xEE\x80\x80", U'\uE000'},
      {"\xF4\x8F\xBF\xBF", U'\U0010FFFF'},  // the last code point
  };
  for (const Case& c : cases) {
    size_t pos = 0;
    EXPECT_EQ(next_code_point(c.bytes, pos), c.decoded) << testing::PrintToString(c.bytes);
    EXPECT_EQ(pos, c.decoded ? c.bytes.size() : 0u);
  }
}

// The window's and the page's own keys.
TEST(FullScreenKeys, F11AndAltEnterToggleFullScreen) {
  const Modifiers none{};
  const Modifiers alt{false, true, false};
  EXPECT_TRUE(toggles_full_screen(true, false, none));
  EXPECT_TRUE(toggles_full_screen(true, false, alt));
  EXPECT_TRUE(toggles_full_screen(false, true, alt));
  EXPECT_FALSE(toggles_full_screen(false, true, none));  // Enter is the program's
  EXPECT_FALSE(toggles_full_screen(false, true, Modifiers{true, true, false}));
  EXPECT_FALSE(toggles_full_screen(false, false, alt));
}

}  // namespace
}  // namespace ulm
