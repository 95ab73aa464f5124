/*
 * Turns key script text into lines of keys, hands those lines out while the program runs, and
 * writes a session's keys back as the same text. Parsing works line by line and stops at the first
 * error. The typing side keeps a position in the script and a count of key polls since the last
 * line. The recording side keeps matching counts, so a recorded {after N} comes due at the poll
 * where its Enter was taken.
 */
#include "app/key_script.h"

#include <charconv>

#include "screen/keys.h"
#include "screen/screen.h"

namespace ulm {

namespace {

std::string line_error(size_t number, std::string_view what) {
  return "script line " + std::to_string(number) + ": " + std::string(what);
}

std::variant<ScriptLine, std::string> parse_line(std::string_view text, size_t number) {
  ScriptLine line;
  constexpr std::string_view kWait = "{wait ";
  if (text.substr(0, kWait.size()) == kWait) {
    uint64_t seconds = 0;
    const char* first = text.data() + kWait.size();
    const char* last = text.data() + text.size() - 1;
    const auto [end, error] = std::from_chars(first, last, seconds);
    if (text.back() != '}' || first >= last || error != std::errc() || end != last) {
      return line_error(number, "{wait N} needs a whole number N and stands alone on its line");
    }
    if (seconds > kMaxWaitSeconds) {
      return line_error(
          number, "{wait N} lasts at most " + std::to_string(kMaxWaitSeconds) + " seconds (a day)");
    }
    // Returns before the Enter at the end is added, so a pause types nothing.
    line.wait_seconds = seconds;
    return line;
  }
  constexpr std::string_view kAfter = "{after ";
  if (text.substr(0, kAfter.size()) == kAfter) {
    const size_t close = text.find('}');
    uint64_t polls = 0;
    const char* first = text.data() + kAfter.size();
    // Without a closing brace the range is empty, so the number is never read from beyond the
    // text.
    const char* last = text.data() + (close == std::string_view::npos ? kAfter.size() : close);
    const auto [end, error] = std::from_chars(first, last, polls);
    if (close == std::string_view::npos || first == last || error != std::errc() || end != last) {
      return line_error(number, "{after N} needs a whole number N");
    }
    line.after = polls;
    // What follows the brace is read as ordinary keys; "{after 40}" alone leaves just the Enter.
    text.remove_prefix(close + 1);
  }
  size_t pos = 0;
  while (pos < text.size()) {
    if (text[pos] == '{') {
      const size_t close = text.find('}', pos);
      if (close == std::string_view::npos) {
        return line_error(number, std::string(text.substr(pos)) + " has no closing }");
      }
      const std::string_view name = text.substr(pos + 1, close - pos - 1);
      const std::optional<Key> key = script_key(name);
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
    // Refused with an error, unlike a character that has a form but no typed key, which is dropped
    // silently.
    if (!unicode_to_cp437(*cp)) {
      return line_error(number, "a character with no code page 437 form");
    }
    // Typed as in the window: a symbol that shares a control key's code is
    // not typed.
    if (const std::optional<Key> key = typed_key(*cp)) line.keys.push_back(*key);
  }
  // An empty line therefore still types Enter, and "2015" gives five keys.
  line.keys.push_back({kEnter, 0});
  return line;
}

}  // namespace

std::optional<std::string> link_script_length_error(size_t bytes) {
  if (bytes <= kMaxLinkScriptBytes) return std::nullopt;
  return "the key script has " + std::to_string(bytes) + " bytes, a link's at most " +
         std::to_string(kMaxLinkScriptBytes);
}

std::variant<std::vector<ScriptLine>, std::string> parse_script(std::string_view text) {
  if (text.size() > kMaxScriptBytes) {
    return "the key script has " + std::to_string(text.size()) + " bytes, more than the " +
           std::to_string(kMaxScriptBytes) + " a script may have";
  }
  std::vector<ScriptLine> lines;
  size_t number = 0;
  while (!text.empty()) {
    if (++number > kMaxScriptLines) {
      return line_error(
          number, "a key script may have at most " + std::to_string(kMaxScriptLines) + " lines");
    }
    // A newline ends a line rather than starting one: "a\n" is one line, "a\n\n" is two, the
    // second only Enter.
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

// The named keys are looked up first, so one whose code is below 32 still gets its form before the
// range check refuses the rest.
std::optional<std::string> script_key_text(Key key) {
  for (const NamedKey& named : named_keys()) {
    if (named.key != key) continue;
    if (named.script.empty()) return std::nullopt;
    // Appended piece by piece: "{" + name, which inserts at the front, makes
    // GCC 12's optimiser warn of an overlapping copy that cannot happen.
    std::string text = "{";
    text += named.script;
    text += '}';
    return text;
  }
  // Below 32 are the control keys' codes, which scripts type by name only.
  if (key.ch < 0x20 || key.ch == '{') return std::nullopt;
  std::string text;
  cp437_to_utf8(key.ch, text);
  return text;
}

// Does not look at the line's {after N}: at a wait for input, a marked line is handed out too. The
// pointer leads into the typer's own script.
const ScriptLine* ScriptTyper::line_for_wait() {
  if (used_up()) return nullptr;
  polls_since_line_ = 0;
  return &script_[next_++];
}

const ScriptLine* ScriptTyper::line_for_poll() {
  const ScriptLine* line = nullptr;
  if (!used_up() && script_[next_].after && polls_since_line_ == *script_[next_].after) {
    line = line_for_wait();
  }
  // Counted after the comparison, and also for the poll that typed a line. After a line typed at a
  // wait, {after 2} lets two polls pass and is typed at the third.
  ++polls_since_line_;
  return line;
}

bool ScriptRecorder::record(Key key, bool at_poll, uint64_t polls) {
  if (at_poll) {
    // The search takes Enter only (it pauses); any other key it drops.
    if (key.ch != kEnter) return false;
    // Must come before line_at_poll_ changes, as the count depends on how the previous line ended.
    // Enter at a wait after 10 polls, then at poll 13, gives 13 - 10 - 1 = 2; another at poll 15
    // gives 15 - 13 = 2.
    const uint64_t after = after_count(polls);
    line_at_poll_ = true;
    end_line(after_text(after), polls);
    return true;
  }
  if (key.ch == kEnter) {
    line_at_poll_ = false;
    end_line("", polls);
    return true;
  }
  // Set even when the key has no script form, so finish_line still ends a line for it.
  line_open_ = true;
  if (const std::optional<std::string> text = script_key_text(key)) line_ += *text;
  return false;
}

// Changes nothing in the recorder, so recording can go on afterwards; keys of an unfinished line
// are not included.
std::string ScriptRecorder::script_paused_at(uint64_t polls) const {
  return script_ + after_text(after_count(polls)) + '\n';
}

bool ScriptRecorder::finish_line() {
  if (!line_open_) return false;
  // Passes the old poll count back, so the start of the next {after N} count stays where it was.
  end_line("", line_polls_);
  return true;
}

void ScriptRecorder::end_line(std::string_view prefix, uint64_t polls) {
  // The prefix goes first because parse_line recognises {after N} only at the start of a line.
  script_ += prefix;
  script_ += line_;
  script_ += '\n';
  ++lines_;
  line_.clear();
  line_open_ = false;
  line_polls_ = polls;
}

}  // namespace ulm
