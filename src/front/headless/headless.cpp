#include "front/headless/headless.h"

#include <memory>

#include "app/main_line.h"
#include "app/port.h"
#include "front/headless/memory_backend.h"

namespace ulm {

namespace {

// Hands the screen to the sinks: at every wait for input with what the
// dialogue told since the wait before, and at every key poll of the search.
class Snapshots : public PortListener {
 public:
  Snapshots(const SnapshotSink& sink, const PollSink& poll_sink, const ToldSink& told_sink)
      : sink_(sink), poll_sink_(poll_sink), told_sink_(told_sink) {}

  void prompt_changed(PromptKind kind) override { told_.where.prompt = kind; }
  void moment_shown(const std::optional<ShownMoment>& moment) override {
    told_.where.moment = moment;
  }
  void line_printed(std::string_view line) override {
    if (told_sink_) told_.lines.emplace_back(line);
  }
  void input_wait(const Screen& s) override {
    ++count_;
    if (told_sink_) told_sink_(told_);
    told_.lines.clear();
    if (sink_) sink_(s, count_);
  }
  void search_step(const Screen& s) override {
    if (poll_sink_) poll_sink_(s);
  }
  uint64_t count() const { return count_; }

 private:
  const SnapshotSink& sink_;
  const PollSink& poll_sink_;
  const ToldSink& told_sink_;
  Told told_;
  uint64_t count_ = 0;
};

}  // namespace

HeadlessResult run_headless(std::optional<std::string> local_date, std::vector<ScriptLine> script,
                            uint64_t max_polls, const SnapshotSink& sink, const PollSink& poll_sink,
                            std::optional<int64_t> now_utc_ms, uint64_t max_snapshots,
                            const ToldSink& told_sink) {
  // The script's keys are all there is: once it is used up at a wait for
  // input, nothing can come, and the run ends.
  MemoryBackend backend(std::move(local_date));
  backend.set_utc_ms(now_utc_ms);
  Snapshots snapshots(sink, poll_sink, told_sink);
  PortOptions options;
  options.max_polls = max_polls;
  options.max_waits = max_snapshots;
  options.script_only = true;
  Port port(backend, options, &snapshots);
  port.replay(std::move(script));
  auto screen = std::make_unique<Screen>();
  open_screen(*screen, port);
  HeadlessResult result;
  result.status = run_clock(*screen, now_utc_ms ? Start::Now : Start::Dialogue);
  result.snapshots = snapshots.count();
  result.polls = port.polls();
  return result;
}

}  // namespace ulm
