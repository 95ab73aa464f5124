// The headless front end: the same main line on the in-memory screen, typed
// at from a script, with a snapshot of the screen at every wait for input.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/key_script.h"
#include "app/shown.h"
#include "screen/screen.h"

namespace ulm {

// The usage of ulmclock-headless: options, key-script format, exit statuses.
std::string_view headless_help();

struct HeadlessResult {
  int status = 0;  // 0 ended or script used up, 3 out of key polls or snapshots
  uint64_t snapshots = 0;
  uint64_t polls = 0;
};

// Called at every wait for input with the snapshot's number (from 1).
using SnapshotSink = std::function<void(const Screen&, uint64_t number)>;
// Called at every key poll of the search, when the step's picture is complete.
using PollSink = std::function<void(const Screen&)>;
// What the dialogue told at a wait for input (the port's events,
// app/port.h): where it stands, and the lines it printed since the wait
// before, the prompt's last.
struct Told {
  Where where;
  std::vector<std::string> lines;
};
// Called at every wait for input, before the snapshot's sink.
using ToldSink = std::function<void(const Told&)>;

inline constexpr uint64_t kDefaultMaxPolls = 100'000'000;
// Ten thousand snapshots (some 50 MB of text): a week of the present
// minute's clock at one a minute, a hundred times the longest session.
inline constexpr uint64_t kDefaultMaxSnapshots = 10'000;

// With `now_utc_ms`, the run begins with the clock at the present minute
// (--now), the system clock reading that (UT, milliseconds since 1970) as the
// run starts and moving on with the in-memory clock, which moves when the
// program sleeps ({wait N} in the script). A wait for input after
// `max_snapshots` snapshots ends the run with status 3, as the key poll
// after `max_polls` does.
HeadlessResult run_headless(std::optional<std::string> local_date, std::vector<ScriptLine> script,
                            uint64_t max_polls, const SnapshotSink& sink,
                            const PollSink& poll_sink = {},
                            std::optional<int64_t> now_utc_ms = std::nullopt,
                            uint64_t max_snapshots = kDefaultMaxSnapshots,
                            const ToldSink& told_sink = {});

}  // namespace ulm
