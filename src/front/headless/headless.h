// The headless front end: the same main line on the in-memory screen, typed
// at from a script, with a snapshot of the screen at every wait for input.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "screen/screen.h"

namespace ulm {

// One script line: its keys (Enter included) and, for a line that is typed
// while the search runs, the number of key polls to let pass first.
struct ScriptLine {
  std::vector<Key> keys;
  std::optional<uint64_t> after;
};

// Types a key script as the headless tool does: a line whenever the program
// waits for input and no key is left, a line marked {after N} at the key poll
// after N more polls (counted from the line before).
class ScriptTyper {
 public:
  explicit ScriptTyper(std::vector<ScriptLine> script) : script_(std::move(script)) {}

  // The next line's keys for a wait for input; nothing when the script is used up.
  const std::vector<Key>* line_for_wait();
  // At a key poll: the next line's keys when its {after N} has come, else
  // nothing. Counts the poll.
  const std::vector<Key>* line_for_poll();
  bool used_up() const { return next_ >= script_.size(); }

 private:
  std::vector<ScriptLine> script_;
  size_t next_ = 0;
  uint64_t polls_since_line_ = 0;
};

// How a key is written in a key script ("{BS}", "x", "ä"); nothing for a key
// the format has no form for ("{" itself, Ctrl+A and the other control
// characters but Backspace, Tab and Escape, Home, End, ...). Enter is the
// end of a line and has no form within one either.
std::optional<std::string> script_key_text(Key key);

// The usage of ulmclock-headless: options, key-script format, exit statuses.
std::string_view headless_help();

// Parses a UTF-8 key script; on error, a message naming the line.
std::variant<std::vector<ScriptLine>, std::string> parse_script(std::string_view text);

struct HeadlessResult {
  int status = 0;  // 0 ended or script used up, 3 out of key polls
  uint64_t snapshots = 0;
  uint64_t polls = 0;
};

// Called at every wait for input with the snapshot's number (from 1).
using SnapshotSink = std::function<void(const Screen&, uint64_t number)>;
// Called at every key poll of the search, when the step's picture is complete.
using PollSink = std::function<void(const Screen&)>;

inline constexpr uint64_t kDefaultMaxPolls = 100'000'000;

HeadlessResult run_headless(std::optional<std::string> local_date, std::vector<ScriptLine> script,
                            uint64_t max_polls, const SnapshotSink& sink,
                            const PollSink& poll_sink = {});

}  // namespace ulm
