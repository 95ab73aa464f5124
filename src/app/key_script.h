// Key scripts: the keys of a session as UTF-8 text, one line per answer
// ("2015", "{BS}", "{after 40}"). The headless program types them, the page
// types the one of its address (?keys=) and writes the session it runs as
// one for its links.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "screen/backend.h"

namespace ulm {

// One script line: its keys (Enter included) and, for a line that is typed
// while the search runs, the number of key polls to let pass first. A pause
// ({wait N}) has no keys, only the seconds it lets pass at a wait for input.
struct ScriptLine {
  std::vector<Key> keys;
  std::optional<uint64_t> after;
  std::optional<uint64_t> wait_seconds;
};

// The most a key script may hold: 1 MiB and 100,000 lines, some hundred
// times the longest session a person types (the canon's whole list of
// eclipses is about as big). A script beyond either is refused, so that
// what a file or a link holds never grows into memory or time unbounded.
inline constexpr size_t kMaxScriptBytes = 1 << 20;
inline constexpr size_t kMaxScriptLines = 100'000;

// The longest pause a script line may ask for ({wait N}): a day, in seconds.
// Longer, a link could hold the page's keys for years.
inline constexpr uint64_t kMaxWaitSeconds = 86400;

// The longest key script a link carries (the page's ?keys=), in UTF-8 bytes
// after percent-decoding: some 100 dialogues, typed in well under a second;
// percent-encoded, it still fits the 8 KB request line most servers take.
inline constexpr size_t kMaxLinkScriptBytes = 4096;

// Why a link's key script of `bytes` UTF-8 bytes is not typed (longer than
// kMaxLinkScriptBytes), or nothing when its length is allowed.
std::optional<std::string> link_script_length_error(size_t bytes);

// Parses a UTF-8 key script; on error, a message naming the line (or the
// limit a script beyond kMaxScriptBytes or kMaxScriptLines exceeds).
std::variant<std::vector<ScriptLine>, std::string> parse_script(std::string_view text);

// How a key is written in a key script ("{BS}", "x", "ä"); nothing for a key
// the format has no form for ("{" itself, Ctrl+A and the other control
// characters but Backspace, Tab and Escape, Home, End, ...). Enter is the
// end of a line and has no form within one either.
std::optional<std::string> script_key_text(Key key);

// Types a key script: a line whenever the program waits for input and no
// key is left, a line marked {after N} at the key poll after N more polls
// (counted from the line before).
class ScriptTyper {
 public:
  explicit ScriptTyper(std::vector<ScriptLine> script) : script_(std::move(script)) {}

  // The next line for a wait for input; nothing when the script is used up.
  const ScriptLine* line_for_wait();
  // At a key poll: the next line when its {after N} has come, else nothing.
  // Counts the poll.
  const ScriptLine* line_for_poll();
  bool used_up() const { return next_ >= script_.size(); }

 private:
  std::vector<ScriptLine> script_;
  size_t next_ = 0;
  uint64_t polls_since_line_ = 0;
};

// Writes the keys a session takes as a key script that ScriptTyper types
// back the same way: a line ends with each Enter, and Enter taken at a key
// poll of the search starts its line with the {after N} that brings it to
// that poll again. Keys the search drops (all but Enter) are left out, and
// so are keys the format has no form for.
class ScriptRecorder {
 public:
  // Records a key the program took, at a wait for input or at a key poll;
  // `polls` counts the key polls of the run so far, this one included. True
  // when it finished a line.
  bool record(Key key, bool at_poll, uint64_t polls);
  // Finishes a line that has keys but no Enter yet (the key that ended the
  // program); true when there was one.
  bool finish_line();

  // The finished lines, and how many.
  const std::string& script() const { return script_; }
  uint64_t lines() const { return lines_; }
  // The finished lines and the Enter that pauses the search at key poll
  // `polls` (the search runs): the script that brings a run back to that
  // step, which the search shows when it polls there.
  std::string script_paused_at(uint64_t polls) const;

 private:
  // The {after N} that an Enter at key poll `polls` gets, counted as
  // ScriptTyper counts: a line typed at a wait starts the count at the next
  // poll, one typed at a poll with that poll.
  uint64_t after_count(uint64_t polls) const {
    return polls - line_polls_ - (line_at_poll_ ? 0 : 1);
  }
  static std::string after_text(uint64_t after) { return "{after " + std::to_string(after) + "}"; }

  void end_line(std::string_view prefix, uint64_t polls);

  std::string script_;
  uint64_t lines_ = 0;
  std::string line_;
  bool line_open_ = false;
  uint64_t line_polls_ = 0;
  bool line_at_poll_ = false;
};

}  // namespace ulm
