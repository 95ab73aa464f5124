// The headless front end: the same main line on the in-memory screen, typed
// at from a script, with a snapshot of the screen at every wait for input.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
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
