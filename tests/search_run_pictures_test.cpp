// Whole searches, as the program runs them, held against digests recorded
// from the program: the full state of the screen at every step of the search
// (pixels, text cells, cursor, text colour and last point) and at every
// prompt in between, so also the surface a step leaves behind for the found
// and the pause prompt and the step that follows such a prompt. A change
// that alters one pixel of one step, or what the screen keeps for the next
// prompt, shows here. A deliberate change of the picture has to record the
// digests anew.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "front/headless/headless.h"
#include "portable/portable.h"

namespace ulm {
namespace {

// 64-bit FNV-1a, continued over each state in turn.
class Digest {
 public:
  void add(const uint8_t* data, size_t size) {
    for (size_t i = 0; i < size; ++i) mix(data[i]);
  }
  void add(const Screen& s) {
    add(s.pixels.data(), s.pixels.size());
    add(s.cells.data(), s.cells.size());
    const int32_t cursor[2] = {s.row, s.col};
    const uint32_t last[2] = {bit_cast<uint32_t>(s.last.x), bit_cast<uint32_t>(s.last.y)};
    add(reinterpret_cast<const uint8_t*>(cursor), sizeof cursor);
    mix(s.colour);
    add(reinterpret_cast<const uint8_t*>(last), sizeof last);
  }
  uint64_t value() const { return h_; }

 private:
  void mix(uint8_t v) {
    h_ ^= v;
    h_ *= 0x100000001B3ull;
  }
  uint64_t h_ = 0xCBF29CE484222325ull;
};

struct SearchRun {
  const char* what;
  const char* script;  // key script from the introduction on
  uint64_t polls;      // the search's key polls before the run is cut off
  uint64_t digest;
};

// The entry's lines: introduction, year, month, day, time, start prompt; then
// the choice "B" and the direction. Found prompts are answered with Enter
// (search on); "{after N}" lines pause the search and "B" goes on.
constexpr SearchRun kRuns[] = {
    {"forwards through the partial solar eclipse of 20 March 2015",
     "\n2015\n3\n19\n12:00\n\nB\n+\n\n\n\n\n\n\n\n\n\n\n", 300, 0x628CAB820DF7ADED},
    {"backwards through the total lunar eclipse of 28 September 2015, pausing twice",
     "\n2015\n10\n1\n06:30\n\nB\n-\n{after 40}\nB\n{after 1}\nx\n\n\n\n\n\n\n\n\n\n\n", 300,
     0xB4016655E308B97E},
    {"forwards from the year 1000, paused and resumed",
     "\n1000\n1\n1\n00:00\n\nB\n+\n{after 100}\n\n{after 50}\nb\n", 260, 0x86DF61A04E5F0925},
    {"forwards from the year 12015", "\n12015\n6\n30\n23:30\n\nB\n+\n\n\n\n\n\n", 250,
     0xF705972D1FED0C61},
    {"backwards from the year -7985", "\n-7985\n1\n1\n00:00\n\nB\n-\n\n\n\n\n\n", 250,
     0x904647A4B5ECF364},
    {"a year too wide for the date line", "\n123456789\n2\n28\n10:00\n\nB\n+\n\n\n\n", 120,
     0x0687BD2C88B02FD9},
    {"standing still, paused twice", "\n2024\n5\n9\n13:00\n\nB\nx\n{after 60}\nB\n{after 60}\nS\n",
     1000, 0x1119C19F704FD4A6},
    {"standing still on an eclipse", "\n2015\n3\n20\n09:45\n\nB\nx\n\n\n\nS\n", 1000,
     0x94A24FF21B73F82E},
    {"a moment beyond every number", "\n1E37\n1\n1\n00:00\n\nB\n+\n", 30, 0xFF9EF8D6013B06FA},
};

TEST(SearchRunPictures, EveryStepAndPromptAsRecorded) {
  for (const SearchRun& r : kRuns) {
    auto parsed = parse_script(r.script);
    ASSERT_TRUE(std::holds_alternative<std::vector<ScriptLine>>(parsed)) << r.what;
    Digest digest;
    uint64_t steps = 0;
    const SnapshotSink sink = [&](const Screen& s, uint64_t) { digest.add(s); };
    const PollSink poll_sink = [&](const Screen& s) {
      digest.add(s);
      ++steps;
    };
    const HeadlessResult result = run_headless(
        "05-09-2024", std::get<std::vector<ScriptLine>>(parsed), r.polls, sink, poll_sink);
    EXPECT_EQ(digest.value(), r.digest)
        << std::hex << "0x" << digest.value() << std::dec << ": " << r.what << " (" << steps
        << " steps, " << result.snapshots << " prompts, status " << result.status << ")";
  }
}

}  // namespace
}  // namespace ulm
