// Runs the whole program on the in-memory screen from a key script and keeps
// the screen text of every wait for input (and what a screen reader gets).
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "front/headless/headless.h"
#include "screen/text_dump.h"

namespace ulm::testing {

struct ScriptRun {
  HeadlessResult result;
  std::vector<std::string> screens;             // one per wait for input
  std::vector<Where> wheres;                    // where the port told the dialogue stood at each
  std::vector<std::vector<std::string>> lines;  // and the lines it told were printed
  std::vector<std::string> readings;            // the text grid as a screen reader takes it

  // Row r (1..30) of snapshot n (1..), trailing blanks removed.
  std::string row(size_t n, int r) const { return text_row(screens.at(n - 1), r); }
  const std::string& last() const { return screens.back(); }
  std::string last_row(int r) const { return row(screens.size(), r); }
};

inline ScriptRun run_script(const std::string& script, const std::string& date = "05-09-2024",
                            uint64_t max_polls = 10'000'000) {
  auto parsed = parse_script(script);
  if (auto* error = std::get_if<std::string>(&parsed)) {
    ADD_FAILURE() << *error;
    return {};
  }
  ScriptRun run;
  const SnapshotSink sink = [&](const Screen& s, uint64_t) {
    run.screens.push_back(screen_text(s));
    run.readings.push_back(reading_text(s));
  };
  const ToldSink told = [&](const Told& t) {
    run.wheres.push_back(t.where);
    run.lines.push_back(t.lines);
  };
  run.result = run_headless(date, std::get<std::vector<ScriptLine>>(parsed), max_polls, sink, {},
                            std::nullopt, kDefaultMaxSnapshots, told);
  return run;
}

}  // namespace ulm::testing
