/*
 * Runs the clock program without a display, typing its input from a script and ending with a
 * status and two counts. parse_script turns the text into lines of keys, and run_headless gives
 * them to a ScriptedBackend, which the program sees as its terminal. ScriptTyper decides when the
 * next line is due: at a wait for input with no keys pending, or at a key poll for a line with a
 * poll count. The backend stops the program by throwing QuitProgram, which run_headless catches.
 * script_key_text goes the other way, from a key to its script form.
 */
#include "app/headless.h"

#include <charconv>
#include <memory>

#include "app/main_line.h"
#include "front/memory_backend.h"

namespace ulm {

namespace {

struct NamedKey {
  std::string_view name;
  Key key;
};

// Read in both directions: parse_line looks up the name, script_key_text the key. A key has either
// a character or a scan code here, with 0 for the other. Enter has no name because the end of a
// script line types it.
constexpr NamedKey kNamedKeys[] = {
    {"BS", {kBackspace, 0}},    {"TAB", {kTab, 0}},        {"ESC", {kEscape, 0}},
    {"UP", {0, kScanUp}},       {"DOWN", {0, kScanDown}},  {"LEFT", {0, kScanLeft}},
    {"RIGHT", {0, kScanRight}}, {"F1", {0, kScanF1}},      {"F2", {0, kScanF1 + 1}},
    {"F3", {0, kScanF1 + 2}},   {"F4", {0, kScanF1 + 3}},  {"F5", {0, kScanF1 + 4}},
    {"F6", {0, kScanF1 + 5}},   {"F7", {0, kScanF1 + 6}},  {"F8", {0, kScanF1 + 7}},
    {"F9", {0, kScanF1 + 8}},   {"F10", {0, kScanF1 + 9}}, {"F11", {0, kScanF11}},
    {"F12", {0, kScanF12}},
};

// Decodes one UTF-8 code point at `pos`; nothing for a malformed sequence.
std::optional<char32_t> next_code_point(std::string_view text, size_t& pos) {
  // The cast matters where char is signed: a byte such as 0xC3 would be negative and pass the test
  // for below 0x80.
  const auto byte = [&](size_t i) { return static_cast<uint8_t>(text[i]); };
  const uint8_t lead = byte(pos);
  size_t length = 0;
  char32_t cp = 0;
  // The lead byte gives the length and the top bits, and each further byte adds six. For C3 A4,
  // 0xC3 & 0x1F is 3, and (3 << 6) | 0x24 gives 0xE4.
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
    cp = (cp << 6) | (byte(pos + i) & 0x3F);
  }
  pos += length;
  return cp;
}

std::string line_error(size_t number, std::string_view what) {
  return "script line " + std::to_string(number) + ": " + std::string(what);
}

std::variant<ScriptLine, std::string> parse_line(std::string_view text, size_t number) {
  ScriptLine line;
  constexpr std::string_view kAfter = "{after ";
  // The mark counts at the very start of a line; further on, {after 5} is looked up as a key name
  // and refused.
  if (text.substr(0, kAfter.size()) == kAfter) {
    const size_t close = text.find('}');
    uint64_t polls = 0;
    const char* first = text.data() + kAfter.size();
    // Without a closing brace the range is made empty, so from_chars has nothing to read and the
    // test below reports the error. That test also refuses "{after }", "{after 12x}" and a number
    // too large for 64 bits.
    const char* last = text.data() + (close == std::string_view::npos ? kAfter.size() : close);
    const auto [end, error] = std::from_chars(first, last, polls);
    if (close == std::string_view::npos || first == last || error != std::errc() || end != last) {
      return line_error(number, "{after N} needs a whole number N");
    }
    line.after = polls;
    text.remove_prefix(close + 1);
  }
  size_t pos = 0;
  while (pos < text.size()) {
    if (text[pos] == '{') {
      const size_t close = text.find('}', pos);
      const std::string_view name = close == std::string_view::npos
                                        ? text.substr(pos)
                                        : text.substr(pos + 1, close - pos - 1);
      const NamedKey* found = nullptr;
      for (const NamedKey& named : kNamedKeys) {
        if (named.name == name) found = &named;
      }
      if (close == std::string_view::npos || !found) {
        return line_error(number, "unknown key {" + std::string(name) + "}");
      }
      line.keys.push_back(found->key);
      pos = close + 1;
      continue;
    }
    const std::optional<char32_t> cp = next_code_point(text, pos);
    if (!cp) return line_error(number, "not valid UTF-8");
    if (*cp == U'\t') {
      line.keys.push_back({kTab, 0});
      continue;
    }
    const std::optional<uint8_t> ch = unicode_to_cp437(*cp);
    // Character 0 is refused because it marks a key that has just a scan code.
    if (!ch || *ch == 0) {
      return line_error(number, "a character with no code page 437 form");
    }
    line.keys.push_back({*ch, 0});
  }
  // An empty script line therefore still types Enter, which accepts a prompt's default.
  line.keys.push_back({kEnter, 0});
  return line;
}

// Types the script's lines when the program waits for input, or after a
// number of key polls for lines marked {after N}.
class ScriptedBackend : public MemoryBackend {
 public:
  // The sinks are kept as references, so they must outlive the backend.
  ScriptedBackend(std::optional<std::string> date, std::vector<ScriptLine> script,
                  uint64_t max_polls, const SnapshotSink& sink, const PollSink& poll_sink)
      : MemoryBackend(std::move(date)),
        typer_(std::move(script)),
        max_polls_(max_polls),
        sink_(sink),
        poll_sink_(poll_sink) {}

  void input_wait_begins(const Screen& s) override {
    ++snapshots_;
    // The sink runs before any key is typed, so it sees the screen as the prompt left it.
    if (sink_) sink_(s, snapshots_);
    if (pending() == 0) type_or_quit(typer_.line_for_wait());
    MemoryBackend::input_wait_begins(s);
  }

  Key wait_key(const Screen& s) override {
    if (pending() == 0) type_or_quit(typer_.line_for_wait());
    return MemoryBackend::wait_key(s);
  }

  std::optional<Key> poll_key(const Screen& s) override {
    // With max_polls 3, three polls go through and the fourth ends the run with status 3.
    if (polls_ >= max_polls_) throw QuitProgram{3};
    if (poll_sink_) poll_sink_(s);
    // Typed before the base class polls, so that this same poll can already return the line's
    // first key.
    if (const std::vector<Key>* line = typer_.line_for_poll()) type(*line);
    ++polls_;
    return MemoryBackend::poll_key(s);
  }

  uint64_t snapshots() const { return snapshots_; }
  uint64_t script_polls() const { return polls_; }

 private:
  void type(const std::vector<Key>& keys) {
    for (const Key& key : keys) press(key);
  }
  // The script used up at a wait for input ends the run.
  void type_or_quit(const std::vector<Key>* line) {
    if (!line) throw QuitProgram{0};
    type(*line);
  }

  ScriptTyper typer_;
  uint64_t max_polls_;
  uint64_t polls_ = 0;
  uint64_t snapshots_ = 0;
  const SnapshotSink& sink_;
  const PollSink& poll_sink_;
};

}  // namespace

// A wait takes the next line even if its {after N} count has not been reached, since no more polls
// would come while the program waits. The pointer refers into script_.
const std::vector<Key>* ScriptTyper::line_for_wait() {
  if (used_up()) return nullptr;
  polls_since_line_ = 0;
  return &script_[next_++].keys;
}

// After a line typed at a wait, {after 2} lets two polls pass and types at the third. A line typed
// here leaves the count at 1, so a following {after 2} comes two polls later.
const std::vector<Key>* ScriptTyper::line_for_poll() {
  const std::vector<Key>* line = nullptr;
  if (!used_up() && script_[next_].after && polls_since_line_ == *script_[next_].after) {
    line = line_for_wait();
  }
  ++polls_since_line_;
  return line;
}

std::optional<std::string> script_key_text(Key key) {
  for (const NamedKey& named : kNamedKeys) {
    if (named.key == key) return "{" + std::string(named.name) + "}";
  }
  // These have no script form: a bare scan code outside the table, Enter, and "{", which would
  // start a key name.
  if (key.ch == 0 || key.ch == kEnter || key.ch == '{') return std::nullopt;
  std::string text;
  cp437_to_utf8(key.ch, text);
  return text;
}

std::variant<std::vector<ScriptLine>, std::string> parse_script(std::string_view text) {
  std::vector<ScriptLine> lines;
  size_t number = 0;
  while (!text.empty()) {
    ++number;
    const size_t end = text.find('\n');
    std::string_view raw = text.substr(0, end);
    // A final newline adds no extra line, while a blank line in between is kept as a lone Enter.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
    auto parsed = parse_line(raw, number);
    if (auto* error = std::get_if<std::string>(&parsed)) return *error;
    lines.push_back(std::move(std::get<ScriptLine>(parsed)));
  }
  return lines;
}

HeadlessResult run_headless(std::optional<std::string> local_date, std::vector<ScriptLine> script,
                            uint64_t max_polls, const SnapshotSink& sink,
                            const PollSink& poll_sink) {
  ScriptedBackend backend(std::move(local_date), std::move(script), max_polls, sink, poll_sink);
  auto screen = std::make_unique<Screen>();
  open_screen(*screen, backend);
  HeadlessResult result;
  try {
    run_clock(*screen);
  } catch (const QuitProgram& quit) {
    result.status = quit.status;
  }
  // Read after the catch, so the counts are reported whether the program returned or was stopped.
  result.snapshots = backend.snapshots();
  result.polls = backend.script_polls();
  return result;
}

}  // namespace ulm
