// The eclipse search end to end: direction, steps, found and pause prompts.
#include <gtest/gtest.h>

#include "app_test_support.h"

namespace ulm::testing {
namespace {

// From the introduction to the direction prompt, at a given date and time.
std::string to_direction(const std::string& year, const std::string& month, const std::string& day,
                         const std::string& time) {
  return "\n" + year + "\n" + month + "\n" + day + "\n" + time + "\n\nB\n";
}

struct Report {
  std::string date;
  std::string time;
  std::string first;
  std::string second;
  friend bool operator==(const Report&, const Report&) = default;
};

std::ostream& operator<<(std::ostream& out, const Report& r) {
  return out << r.date << " " << r.time << " " << r.first << "/" << r.second;
}

TEST(Search, ForwardsFromTheEpochFindsTheEclipsesOf2015) {
  std::string script = to_direction("2015", "3", "20", "09:45") + "+\n";
  for (int i = 0; i < 12; ++i) script += "\n";
  script += "S\nx\n";
  const ScriptRun run = run_script(script);
  ASSERT_EQ(run.result.status, 0);

  // Snapshots: introduction, 4 questions, start, choice, direction, then the
  // found prompts, then the ending screen.
  std::vector<Report> reports;
  for (size_t n = 9; n < run.screens.size(); ++n) {
    if (run.row(n, 29).find("S = STOP, ENTER = weiter?") == std::string::npos) continue;
    reports.push_back(
        {run.row(n, 3).substr(0, 11), run.row(n, 4).substr(0, 6), run.row(n, 5), run.row(n, 6)});
  }
  const std::string solar = " Sonnenfinsternis", lunar = " Mondfinsternis";
  const std::vector<Report> expected = {
      {" 20. 3.2015", " 10:15", " Partielle", solar}, {"  4. 4.2015", "  3:15", " Totale", lunar},
      {"  4. 4.2015", "  3:45", " Totale", lunar},    {"  4. 4.2015", "  4:15", " Totale", lunar},
      {"  4. 4.2015", "  4:45", " Totale", lunar},    {" 13. 9.2015", " 13:15", " Totale", solar},
      {" 13. 9.2015", " 13:45", " Totale", solar},    {" 13. 9.2015", " 14:15", " Totale", solar},
      {" 13. 9.2015", " 14:45", " Totale", solar},    {" 28. 9.2015", "  7:45", " Totale", lunar},
      {" 28. 9.2015", "  8:15", " Totale", lunar},    {" 28. 9.2015", "  8:45", " Totale", lunar},
      {" 28. 9.2015", "  9:15", " Partielle", lunar},
  };
  EXPECT_EQ(reports, expected);
  // "S" at the last found prompt ends the run: the picture moved up one row.
  EXPECT_EQ(run.last_row(28), " S = STOP, ENTER = weiter? S");
  EXPECT_EQ(run.last_row(30), "Press any key to continue");
}

// Enter typed during the search pauses it at the step it came at; the pause
// prompt shows that step's date and time.
TEST(Search, APauseShowsTheStepTheEnterCameAt) {
  const struct {
    const char* what;
    std::string script;  // from the direction prompt's answer on
    uint64_t polls;      // the search's key polls; 0: not counted
    const char* date;
    const char* time;
  } cases[] = {
      // Enter arrives just before the second poll: the pause shows the
      // second step, 23:00 on the day before.
      {"backwards into the past", to_direction("2015", "3", "21", "00:00") + "-\n{after 1}\nS\n\n",
       0, " 20. 3.2015", " 23: 0"},
      // An unknown direction makes the clock stand still.
      {"standing still", to_direction("2015", "3", "20", "13:00") + "x\n{after 5}\nS\n\n", 0,
       " 20. 3.2015", " 13: 0"},
      // Other keys are only consumed: a, b, Up, F1 are taken by four polls,
      // Enter by the fifth.
      {"other keys first",
       to_direction("2015", "3", "20", "13:00") + "+\n{after 0}ab{UP}{F1}\nS\n\n", 5, " 20. 3.2015",
       " 15:30"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const ScriptRun run = run_script(c.script);
    if (c.polls != 0) {
      EXPECT_EQ(run.result.polls, c.polls);
    }
    // The pause, then the ending screen that "S" leads to.
    const size_t pause = run.screens.size() - 1;
    EXPECT_EQ(run.row(pause, 29), " B = bewegen, S = Stop          ?");
    EXPECT_EQ(run.row(pause, 3).substr(0, 11), c.date);
    EXPECT_EQ(run.row(pause, 4).substr(0, 6), c.time);
  }
}

TEST(Search, EnterTypedDuringTheSearchPausesIt) {
  const ScriptRun run =
      run_script(to_direction("2015", "3", "20", "13:00") + "+\n{after 3}\nb\n{after 2}\ns\n\n");
  EXPECT_EQ(run.result.status, 0);
  EXPECT_EQ(run.result.polls, 4u + 3u);
  // The pause after the fourth step (15:00), then after three more (16:30).
  const size_t first_pause = 9, second_pause = 10;
  EXPECT_EQ(run.row(first_pause, 29), " B = bewegen, S = Stop          ?");
  EXPECT_EQ(run.row(first_pause, 4).substr(0, 6), " 15: 0");
  EXPECT_EQ(run.row(second_pause, 4).substr(0, 6), " 16:30");
  EXPECT_EQ(run.last_row(28), " B = bewegen, S = Stop          ? s");
  EXPECT_EQ(run.last_row(30), "Press any key to continue");
}

TEST(Search, AStandingClockAtAnEclipseReportsItAtEveryStep) {
  const ScriptRun run = run_script(to_direction("2015", "3", "20", "09:45") + "plus\n\n\nS\n\n");
  ASSERT_EQ(run.screens.size(), 12u);
  for (size_t n = 9; n <= 11; ++n) {
    EXPECT_EQ(run.row(n, 4).substr(0, 6), "  9:45");
    EXPECT_EQ(run.row(n, 5), " Partielle");
    EXPECT_EQ(run.row(n, 29), " S = STOP, ENTER = weiter?");
  }
}

TEST(Search, EmptyDirectionAsksAgainOnAClearedScreen) {
  const ScriptRun run = run_script(to_direction("2015", "3", "20", "13:00") + "\n");
  ASSERT_EQ(run.screens.size(), 9u);
  EXPECT_EQ(run.last_row(1), "");
  EXPECT_EQ(run.last_row(2), " + = Zukunft, - = Vergangenheit?");
  EXPECT_EQ(run.last_row(3), "");
}

TEST(Search, FoundPromptAnswers) {
  // Anything but Enter alone ends the run at the found prompt.
  const ScriptRun run = run_script(to_direction("2015", "3", "20", "09:45") + "+\nx\n\n");
  EXPECT_EQ(run.result.status, 0);
  EXPECT_EQ(run.last_row(30), "Press any key to continue");
  EXPECT_EQ(run.last_row(28), " S = STOP, ENTER = weiter? x");
}

TEST(Search, MaxPollsStopsARunawaySearch) {
  const ScriptRun run =
      run_script(to_direction("2015", "3", "20", "13:00") + "x\n", "05-09-2024", 50);
  EXPECT_EQ(run.result.status, 3);
  EXPECT_EQ(run.result.polls, 50u);
}

}  // namespace
}  // namespace ulm::testing
