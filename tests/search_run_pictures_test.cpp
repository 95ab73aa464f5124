// Whole searches, as the program runs them, held against digests recorded
// from the program: the full state of the screen at every step of the search
// (pixels, text cells, cursor, text colour and last point) and at every
// prompt in between, so also the surface a step leaves behind for the found
// and the pause prompt and the step that follows such a prompt. A change
// that alters one pixel of one step, or what the screen keeps for the next
// prompt, shows here. A deliberate change of the picture has to record the
// digests anew.
//
// A failing run names its first state that differs from the states recorded
// in tests/reference/search_runs.txt (each part of each state hashed apart):
// which step or prompt, and whether its pixels, its text cells or the rest
// differ. ULM_UPDATE_REFERENCES=1 records that file anew from the program.
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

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

// One state of a run, its parts hashed apart: a step ('s') or a prompt
// ('p').
struct State {
  char kind = 's';
  uint32_t pixels = 0;
  uint32_t cells = 0;
  uint32_t rest = 0;  // cursor, text colour, last point
  friend bool operator==(const State&, const State&) = default;
};

uint32_t hash32(const uint8_t* data, size_t size) {
  Digest d;
  d.add(data, size);
  return static_cast<uint32_t>(d.value());
}

State state_of(const Screen& s, char kind) {
  Digest rest;
  const int32_t cursor[2] = {s.row, s.col};
  const uint32_t last[2] = {bit_cast<uint32_t>(s.last.x), bit_cast<uint32_t>(s.last.y)};
  rest.add(reinterpret_cast<const uint8_t*>(cursor), sizeof cursor);
  rest.add(&s.colour, 1);
  rest.add(reinterpret_cast<const uint8_t*>(last), sizeof last);
  return State{kind, hash32(s.pixels.data(), s.pixels.size()),
               hash32(s.cells.data(), s.cells.size()), static_cast<uint32_t>(rest.value())};
}

const std::string kStatesFile = std::string(ULM_SOURCE_DIR) + "/tests/reference/search_runs.txt";

// The recorded states of every run, by the run's number: lines "run N",
// then a line "KIND PIXELS CELLS REST" (hexadecimal) for each state.
std::map<size_t, std::vector<State>> recorded_states() {
  std::map<size_t, std::vector<State>> runs;
  std::ifstream in(kStatesFile);
  std::string line;
  std::vector<State>* run = nullptr;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string first;
    fields >> first;
    if (first == "run") {
      size_t n = 0;
      fields >> n;
      run = &runs[n];
    } else if (run != nullptr && (first == "s" || first == "p")) {
      State st;
      st.kind = first[0];
      fields >> std::hex >> st.pixels >> st.cells >> st.rest;
      run->push_back(st);
    }
  }
  return runs;
}

void record_states(const std::vector<std::vector<State>>& runs) {
  std::ofstream out(kStatesFile);
  out << "# The states of the searches of search_run_pictures_test.cpp, as the program\n"
         "# ran them: per state its kind (s: a step, p: a prompt) and the hashes of its\n"
         "# pixels, its text cells and the rest. ULM_UPDATE_REFERENCES=1 writes it.\n";
  for (size_t r = 0; r < runs.size(); ++r) {
    out << "run " << r << "\n";
    for (const State& st : runs[r]) {
      char row[40];
      std::snprintf(row, sizeof row, "%c %08" PRIx32 " %08" PRIx32 " %08" PRIx32 "\n", st.kind,
                    st.pixels, st.cells, st.rest);
      out << row;
    }
  }
}

// Where `got` first departs from `want`: the step or prompt, and its parts
// that differ.
std::string first_difference(const std::vector<State>& got, const std::vector<State>& want) {
  if (want.empty()) return "no states recorded for it (ULM_UPDATE_REFERENCES=1 records them)";
  size_t steps = 0;
  size_t prompts = 0;
  for (size_t i = 0; i < got.size() && i < want.size(); ++i) {
    got[i].kind == 's' ? ++steps : ++prompts;
    if (got[i] == want[i]) continue;
    std::ostringstream what;
    if (got[i].kind == 's') {
      what << "step " << steps << " (after prompt " << prompts << ")";
    } else {
      what << "prompt " << prompts << " (after step " << steps << ")";
    }
    if (got[i].kind != want[i].kind) {
      what << ": the recorded run has a " << (want[i].kind == 's' ? "step" : "prompt") << " there";
      return what.str();
    }
    what << " differs first, in its";
    if (got[i].pixels != want[i].pixels) what << " pixels";
    if (got[i].cells != want[i].cells) what << " text cells";
    if (got[i].rest != want[i].rest) what << " cursor, colour or last point";
    return what.str();
  }
  std::ostringstream what;
  what << got.size() << " states, the recorded run " << want.size()
       << ", the same as far as both go";
  return what.str();
}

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
  const std::map<size_t, std::vector<State>> recorded = recorded_states();
  std::vector<std::vector<State>> runs;
  for (const SearchRun& r : kRuns) {
    auto parsed = parse_script(r.script);
    ASSERT_TRUE(std::holds_alternative<std::vector<ScriptLine>>(parsed)) << r.what;
    Digest digest;
    std::vector<State>& states = runs.emplace_back();
    uint64_t steps = 0;
    const SnapshotSink sink = [&](const Screen& s, uint64_t) {
      digest.add(s);
      states.push_back(state_of(s, 'p'));
    };
    const PollSink poll_sink = [&](const Screen& s) {
      digest.add(s);
      states.push_back(state_of(s, 's'));
      ++steps;
    };
    const HeadlessResult result = run_headless(
        "05-09-2024", std::get<std::vector<ScriptLine>>(parsed), r.polls, sink, poll_sink);
    if (digest.value() == r.digest) continue;
    const auto want = recorded.find(runs.size() - 1);
    ADD_FAILURE() << std::hex << "digest 0x" << digest.value() << ", recorded 0x" << r.digest
                  << std::dec << ": " << r.what << " (" << steps << " steps, " << result.snapshots
                  << " prompts, status " << result.status << "): "
                  << first_difference(states,
                                      want == recorded.end() ? std::vector<State>{} : want->second);
  }
  const char* update = std::getenv("ULM_UPDATE_REFERENCES");
  if (update != nullptr && update[0] != '\0') record_states(runs);
}

}  // namespace
}  // namespace ulm
