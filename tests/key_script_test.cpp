// Key scripts: what a malformed one says, a session written as a key script
// (as the page writes one for its links) that, typed back as the headless
// program types it, shows the same pictures, and the link the core's port
// tells for every picture of the search.
#include "app/key_script.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "app/main_line.h"
#include "app/port.h"
#include "front/headless/headless.h"
#include "front/headless/memory_backend.h"
#include "screen/screen.h"

namespace ulm {
namespace {

TEST(KeyScript, ErrorsNameTheLineAndWhat) {
  const struct {
    const char* script;
    const char* message;
  } cases[] = {
      {"{BS\n", "script line 1: {BS has no closing }"},
      {"12{\n", "script line 1: { has no closing }"},
      {"\n{F1{BS}\n", "script line 2: unknown key {F1{BS}"},
      {"x\n\ny{NOPE}\n", "script line 3: unknown key {NOPE}"},
      {"{}\n", "script line 1: unknown key {}"},
      {"{after 4\n", "script line 1: {after N} needs a whole number N"},
      {"{after -1}\n", "script line 1: {after N} needs a whole number N"},
      {"\n{wait 5}x\n",
       "script line 2: {wait N} needs a whole number N and stands alone on its line"},
      {"{wait five}\n",
       "script line 1: {wait N} needs a whole number N and stands alone on its line"},
      {"x\n{wait 86401}\n", "script line 2: {wait N} lasts at most 86400 seconds (a day)"},
      {"{wait 99999999}\n", "script line 1: {wait N} lasts at most 86400 seconds (a day)"},
      {"{wait 18446744073709551616}\n",
       "script line 1: {wait N} needs a whole number N and stands alone on its line"},
      {"a\xC3\n", "script line 1: not valid UTF-8"},
      // Overlong forms of "A", a surrogate, a code point above U+10FFFF.
      {"\n\xC1\x81\n", "script line 2: not valid UTF-8"},
      {"\xE0\x81\x81\n", "script line 1: not valid UTF-8"},
      {"\xF0\x80\x81\x81\n", "script line 1: not valid UTF-8"},
      {"\xED\xA0\x80\n", "script line 1: not valid UTF-8"},
      {"\xF4\x90\x80\x80\n", "script line 1: not valid UTF-8"},
      {"€\n", "script line 1: a character with no code page 437 form"},
  };
  for (const auto& c : cases) {
    const auto parsed = parse_script(c.script);
    ASSERT_TRUE(std::holds_alternative<std::string>(parsed)) << c.script;
    EXPECT_EQ(std::get<std::string>(parsed), c.message);
  }
}

// A script at its bounds is taken, one a byte or a line beyond is refused
// with the bound named.
TEST(KeyScript, AScriptBeyondItsBoundsIsRefusedNamingTheBound) {
  const std::string most_lines(kMaxScriptLines, '\n');
  const auto lines = parse_script(most_lines);
  ASSERT_TRUE(std::holds_alternative<std::vector<ScriptLine>>(lines));
  EXPECT_EQ(std::get<std::vector<ScriptLine>>(lines).size(), kMaxScriptLines);
  EXPECT_EQ(std::get<std::string>(parse_script(most_lines + "x")),
            "script line 100001: a key script may have at most 100000 lines");

  std::string most_bytes(kMaxScriptBytes, 'x');
  for (size_t at = 99; at < most_bytes.size(); at += 100) most_bytes[at] = '\n';
  EXPECT_TRUE(std::holds_alternative<std::vector<ScriptLine>>(parse_script(most_bytes)));
  EXPECT_EQ(std::get<std::string>(parse_script(most_bytes + "x")),
            "the key script has 1048577 bytes, more than the 1048576 a script may have");
}

TEST(KeyScript, APauseOfADayAtMost) {
  const auto parsed = parse_script("{wait 86400}\n");
  ASSERT_TRUE(std::holds_alternative<std::vector<ScriptLine>>(parsed));
  EXPECT_EQ(std::get<std::vector<ScriptLine>>(parsed).at(0).wait_seconds, 86400u);
}

TEST(KeyScript, ALinksScriptHasAtMost4096Bytes) {
  EXPECT_EQ(link_script_length_error(0), std::nullopt);
  EXPECT_EQ(link_script_length_error(kMaxLinkScriptBytes), std::nullopt);
  EXPECT_EQ(link_script_length_error(kMaxLinkScriptBytes + 1),
            "the key script has 4097 bytes, a link's at most 4096");
}

// A backend whose sleep ends at once while a key is queued, as the window's
// and the page's do; it counts its sleeps, and closes its "window" after
// many, so that a port that spins fails instead of hanging.
class WakingBackend : public MemoryBackend {
 public:
  using MemoryBackend::MemoryBackend;
  void sleep_until(double due) override {
    if (++sleeps > kMostSleeps) return;
    if (pending() > 0) return;
    MemoryBackend::sleep_until(due);
  }
  WindowEvents events() override {
    WindowEvents events = MemoryBackend::events();
    if (sleeps > kMostSleeps) events.closed = true;
    return events;
  }
  static constexpr int kMostSleeps = 1000;
  int sleeps = 0;
};

// A key typed during a script's pause: the pause sleeps on to its end, the
// key is dropped, a pace key among them sets the pace.
TEST(KeyScript, APauseHoldsWithoutSpinningAndDropsTheKeysTyped) {
  auto parsed = parse_script("{wait 10}\nx\n");
  ASSERT_TRUE(std::holds_alternative<std::vector<ScriptLine>>(parsed));
  WakingBackend backend;
  Port port(backend, PortOptions{.pace_keys = true});
  port.set_pace(5);
  port.replay(std::move(std::get<std::vector<ScriptLine>>(parsed)));
  backend.at(1000, [&] {
    backend.type("q");
    backend.press(Key{0, kScanPageUp});
  });
  backend.at(2000, [&] { backend.type("r"); });
  auto screen = std::make_unique<Screen>();
  port.input_wait_begins(*screen);
  const std::optional<Key> key = port.wait_key(*screen);
  EXPECT_EQ(key, (Key{'x', 0}));
  EXPECT_EQ(backend.now(), 10000);
  // Three sleeps to the two keys and the pause's end, a few more at most.
  EXPECT_LE(backend.sleeps, 6);
  EXPECT_EQ(backend.pending(), 0u);
  EXPECT_GT(port.pace(), 5);
}

// Hears whether a key script is being typed.
class Replaying : public PortListener {
 public:
  void replaying(bool replaying) override { told.push_back(replaying); }
  std::vector<bool> told;
};

// A script that ends with a pause is done at the wait where the pause ends,
// though no key comes.
TEST(KeyScript, AScriptEndingWithAPauseIsDoneWhenThePauseIs) {
  auto parsed = parse_script("{wait 10}\n");
  ASSERT_TRUE(std::holds_alternative<std::vector<ScriptLine>>(parsed));
  MemoryBackend backend;
  Replaying listener;
  Port port(backend, PortOptions{}, &listener);
  port.replay(std::move(std::get<std::vector<ScriptLine>>(parsed)));
  auto screen = std::make_unique<Screen>();
  port.input_wait_begins(*screen);
  std::vector<bool> at_end;
  backend.at(20000, [&] { at_end = listener.told; });
  EXPECT_EQ(port.wait_key(*screen), std::nullopt);
  EXPECT_EQ(at_end, (std::vector<bool>{true, false}));
}

// What the program showed at a wait for input: its text and its picture.
struct Snapshot {
  std::array<uint8_t, kCols * kRows> cells;
  std::array<uint8_t, kWidth * kHeight> pixels;
  bool operator==(const Snapshot&) const = default;
};

// A visitor at the keyboard: at each wait for input the next answer's keys
// (no Enter added), and during the search keys at given key polls, counted
// from the last wait. The keys the program takes are written down as the
// page writes them.
class Visitor : public MemoryTerminal {
 public:
  Visitor(std::vector<std::vector<Key>> answers, std::map<uint64_t, Key> at_polls)
      : MemoryTerminal("03-01-2015"),
        answers_(std::move(answers)),
        at_polls_(std::move(at_polls)) {}

  void input_wait_begins(const Screen& s) override {
    snapshots.push_back({s.cells, s.pixels});
    polls_since_wait_ = 0;
    if (pending() == 0 && next_ < answers_.size()) {
      for (const Key& key : answers_[next_]) press(key);
      ++next_;
    }
    MemoryTerminal::input_wait_begins(s);
  }
  std::optional<Key> wait_key(const Screen& s) override {
    const std::optional<Key> key = MemoryTerminal::wait_key(s);
    if (key) recorder.record(*key, false, polls_);
    return key;
  }
  std::optional<Key> poll_key(const Screen& s) override {
    ++polls_;
    if (const auto at = at_polls_.find(++polls_since_wait_); at != at_polls_.end()) {
      press(at->second);
    }
    const std::optional<Key> key = MemoryTerminal::poll_key(s);
    // A link made at this step is the script the Enter here writes.
    const std::string link = recorder.script_paused_at(polls_);
    if (key && recorder.record(*key, true, polls_)) {
      EXPECT_EQ(recorder.script(), link) << "at poll " << polls_;
      ++pauses;
    }
    return key;
  }

  std::vector<Snapshot> snapshots;
  ScriptRecorder recorder;
  int pauses = 0;  // Enters taken at a key poll

 private:
  std::vector<std::vector<Key>> answers_;
  size_t next_ = 0;
  std::map<uint64_t, Key> at_polls_;
  uint64_t polls_ = 0;
  uint64_t polls_since_wait_ = 0;
};

std::vector<Key> keys(std::string_view text, bool enter = true) {
  std::vector<Key> out;
  for (const char c : text) out.push_back({static_cast<uint8_t>(c), 0});
  if (enter) out.push_back({kEnter, 0});
  return out;
}

TEST(KeyScript, ASessionWrittenAndTypedBackShowsTheSamePictures) {
  // A mistyped day mended with Backspace, a key the line input ignores
  // (F12, written {F12}), a search paused twice by Enter, a key the search
  // drops ("x"), and the ending screen's key, which has no Enter after it.
  std::vector<Key> day = keys("1", false);
  day.push_back({kBackspace, 0});
  day.push_back({0, kScanF12});
  for (const Key& k : keys("10")) day.push_back(k);
  Visitor visitor({keys(""), keys("2015"), keys("3"), day, keys("09:00"), keys(""), keys("B"),
                   keys("+"), keys(""), keys("S"), keys("q", false)},
                  {{7, Key{'x', 0}}, {20, Key{kEnter, 0}}});
  auto screen = std::make_unique<Screen>();
  open_screen(*screen, visitor);
  run_clock(*screen);
  visitor.recorder.finish_line();
  const std::string& script = visitor.recorder.script();
  EXPECT_EQ(script, "\n2015\n3\n1{BS}{F12}10\n09:00\n\nB\n+\n{after 19}\n\n{after 19}\nS\nq\n");
  EXPECT_EQ(visitor.pauses, 2);

  auto parsed = parse_script(script);
  ASSERT_TRUE(std::holds_alternative<std::vector<ScriptLine>>(parsed))
      << std::get<std::string>(parsed);
  std::vector<Snapshot> replayed;
  const SnapshotSink sink = [&](const Screen& s, uint64_t) {
    replayed.push_back({s.cells, s.pixels});
  };
  run_headless("03-01-2015", std::move(std::get<std::vector<ScriptLine>>(parsed)), 100'000, sink);
  ASSERT_EQ(replayed.size(), visitor.snapshots.size());
  for (size_t i = 0; i < replayed.size(); ++i) {
    EXPECT_TRUE(replayed[i] == visitor.snapshots[i]) << "snapshot " << i + 1;
  }
}

// Hears the links the port tells: the key script that brings a run back to
// the picture shown.
class Links : public PortListener {
 public:
  void script(const std::string& script) override { told.push_back(script); }
  std::vector<std::string> told;
};

TEST(KeyScript, ThePortLinksEveryStepShownToTheEnterThatPausesThere) {
  const std::string script = "\n2015\n3\n10\n09:00\n\nB\n+\n{after 19}\n\n{after 19}\nS\nq\n";
  auto parsed = parse_script(script);
  ASSERT_TRUE(std::holds_alternative<std::vector<ScriptLine>>(parsed))
      << std::get<std::string>(parsed);
  MemoryBackend backend("03-01-2015");
  Links links;
  Port port(backend, PortOptions{}, &links);
  // At a pace the display can follow, every step of the search is shown.
  port.set_pace(5);
  port.replay(std::move(std::get<std::vector<ScriptLine>>(parsed)));
  auto screen = std::make_unique<Screen>();
  open_screen(*screen, port);
  run_clock(*screen);
  port.finish();

  ASSERT_FALSE(links.told.empty());
  EXPECT_EQ(links.told.back(), script);
  // Both searches: their steps, one after the other, each linked as the
  // keys before it and the Enter that pauses the search there.
  std::vector<std::string> want;
  size_t from = 0;
  for (int search = 0; search < 2; ++search) {
    const size_t pause = script.find("{after 19}\n", from);
    for (int step = 0; step <= 19; ++step) {
      want.push_back(script.substr(0, pause) + "{after " + std::to_string(step) + "}\n");
    }
    from = pause + 1;
  }
  std::vector<std::string> during;
  for (const std::string& told : links.told) {
    if (told.ends_with("}\n")) during.push_back(told);
  }
  EXPECT_EQ(during, want);
}

}  // namespace
}  // namespace ulm
