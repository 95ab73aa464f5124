#include "front/headless/headless.h"

#include <memory>

#include "app/main_line.h"
#include "front/headless/memory_backend.h"

namespace ulm {

namespace {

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
    if (pending() == 0 && !type_or_quit(typer_.line_for_wait())) return;
    MemoryBackend::input_wait_begins(s);
  }

  std::optional<Key> wait_key(const Screen& s) override {
    if (!end() && pending() == 0) type_or_quit(typer_.line_for_wait());
    return MemoryBackend::wait_key(s);
  }

  std::optional<Key> poll_key(const Screen& s) override {
    if (polls_ >= max_polls_) {
      end_program(3);
      return std::nullopt;
    }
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
  // The script used up at a wait for input ends the run; false then.
  bool type_or_quit(const std::vector<Key>* line) {
    if (!line) {
      end_program(0);
      return false;
    }
    type(*line);
    return true;
  }

  ScriptTyper typer_;
  uint64_t max_polls_;
  uint64_t polls_ = 0;
  uint64_t snapshots_ = 0;
  const SnapshotSink& sink_;
  const PollSink& poll_sink_;
};

}  // namespace

HeadlessResult run_headless(std::optional<std::string> local_date, std::vector<ScriptLine> script,
                            uint64_t max_polls, const SnapshotSink& sink,
                            const PollSink& poll_sink) {
  ScriptedBackend backend(std::move(local_date), std::move(script), max_polls, sink, poll_sink);
  auto screen = std::make_unique<Screen>();
  open_screen(*screen, backend);
  HeadlessResult result;
  result.status = run_clock(*screen);
  result.snapshots = backend.snapshots();
  result.polls = backend.script_polls();
  return result;
}

}  // namespace ulm
