#include "front/headless/headless.h"

#include <charconv>
#include <memory>

#include "app/main_line.h"
#include "front/memory/memory_backend.h"
#include "screen/keys.h"

namespace ulm {

namespace {

std::string line_error(size_t number, std::string_view what) {
  return "script line " + std::to_string(number) + ": " + std::string(what);
}

std::variant<ScriptLine, std::string> parse_line(std::string_view text, size_t number) {
  ScriptLine line;
  constexpr std::string_view kAfter = "{after ";
  if (text.substr(0, kAfter.size()) == kAfter) {
    const size_t close = text.find('}');
    uint64_t polls = 0;
    const char* first = text.data() + kAfter.size();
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
      const std::optional<Key> key =
          close == std::string_view::npos ? std::nullopt : script_key(name);
      if (!key) return line_error(number, "unknown key {" + std::string(name) + "}");
      line.keys.push_back(*key);
      pos = close + 1;
      continue;
    }
    const std::optional<char32_t> cp = next_code_point(text, pos);
    if (!cp) return line_error(number, "not valid UTF-8");
    if (*cp == U'\t') {
      line.keys.push_back({kTab, 0});
      continue;
    }
    if (!unicode_to_cp437(*cp)) {
      return line_error(number, "a character with no code page 437 form");
    }
    // Typed as in the window: a symbol that shares a control key's code is
    // not typed.
    if (const std::optional<Key> key = typed_key(*cp)) line.keys.push_back(*key);
  }
  line.keys.push_back({kEnter, 0});
  return line;
}

// Types the script's lines when the program waits for input, or after a
// number of key polls for lines marked {after N}.
class ScriptedBackend : public MemoryBackend {
 public:
  ScriptedBackend(std::optional<std::string> date, std::vector<ScriptLine> script,
                  uint64_t max_polls, const SnapshotSink& sink, const PollSink& poll_sink)
      : MemoryBackend(std::move(date)),
        typer_(std::move(script)),
        max_polls_(max_polls),
        sink_(sink),
        poll_sink_(poll_sink) {}

  void input_wait_begins(const Screen& s) override {
    ++snapshots_;
    if (sink_) sink_(s, snapshots_);
    if (pending() == 0) type_or_quit(typer_.line_for_wait());
    MemoryBackend::input_wait_begins(s);
  }

  Key wait_key(const Screen& s) override {
    if (pending() == 0) type_or_quit(typer_.line_for_wait());
    return MemoryBackend::wait_key(s);
  }

  std::optional<Key> poll_key(const Screen& s) override {
    if (polls_ >= max_polls_) throw QuitProgram{3};
    if (poll_sink_) poll_sink_(s);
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

const std::vector<Key>* ScriptTyper::line_for_wait() {
  if (used_up()) return nullptr;
  polls_since_line_ = 0;
  return &script_[next_++].keys;
}

const std::vector<Key>* ScriptTyper::line_for_poll() {
  const std::vector<Key>* line = nullptr;
  if (!used_up() && script_[next_].after && polls_since_line_ == *script_[next_].after) {
    line = line_for_wait();
  }
  ++polls_since_line_;
  return line;
}

std::optional<std::string> script_key_text(Key key) {
  for (const NamedKey& named : named_keys()) {
    if (named.key != key) continue;
    if (named.script.empty()) return std::nullopt;
    return "{" + std::string(named.script) + "}";
  }
  // Below 32 are the control keys' codes, which scripts type by name only.
  if (key.ch < 0x20 || key.ch == '{') return std::nullopt;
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
  result.snapshots = backend.snapshots();
  result.polls = backend.script_polls();
  return result;
}

}  // namespace ulm
