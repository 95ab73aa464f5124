// The main line end to end: introduction, entry, start prompt, first display,
// choice prompt and the ending screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app_test_support.h"
#include "draw/dial.h"

namespace ulm::testing {
namespace {

// Introduction, four defaults (9 May 2024, 13:00 GMT), then the start prompt.
const std::string kToStartPrompt = "\n\n\n\n\n";

TEST(AppFlow, IntroductionShowsItsTextsAndWaitsOnRow29) {
  const ScriptRun run = run_script("");
  ASSERT_EQ(run.screens.size(), 1u);
  EXPECT_EQ(run.row(1, 1), "");
  EXPECT_EQ(run.row(1, 2),
            "         Dieses Programm ist eine Simulation der astronomischen Uhr am");
  EXPECT_EQ(run.row(1, 6),
            "         360º/29.5305891 Tage = 12.19075º (SYNODISCHEN Monat) langsamer");
  EXPECT_EQ(run.row(1, 7), "         läuft als der Sonnenzeiger (360º/Tag)");
  EXPECT_EQ(run.row(1, 12), "         Die Beobachtungszeit ist das aktuelle Datum und 21h GMT");
  EXPECT_EQ(run.row(1, 15), "         Bei Sommerzeit:  GMT = Mitteleuropäische Sommerzeit - 2h");
  EXPECT_EQ(run.row(1, 20),
            "         - Drachenzeiger grÜn mit gestrichelter Zone fÿr totale Finsternisse");
  EXPECT_EQ(run.row(1, 25), "         zukÜnftigen Finsternisse schnell gefunden werden.");
  EXPECT_EQ(run.row(1, 27), "         Sonst befolgen Sie die Anweisungen, viel Spass!");
  EXPECT_EQ(run.row(1, 28), "");
  EXPECT_EQ(run.row(1, 29), "         Taste *Enter* drücken, um zu starten?");
  EXPECT_LE(run.row(1, 4).size(), 9u + 71u);
}

TEST(AppFlow, ANumberAlsoEndsTheIntroduction) {
  const ScriptRun run = run_script("5\n");
  ASSERT_EQ(run.screens.size(), 2u);
  EXPECT_EQ(run.row(2, 2), "         Jahr eingeben JJJJ - für vor Christus ( 2024 ); ?");
}

TEST(AppFlow, EntryScreenWithDefaultsThenStartPrompt) {
  const ScriptRun run = run_script(kToStartPrompt);
  ASSERT_EQ(run.screens.size(), 6u);
  EXPECT_EQ(run.row(6, 2), "         Jahr eingeben JJJJ - für vor Christus ( 2024 ); ?");
  EXPECT_EQ(run.row(6, 3), "         Dies ist ein Schaltjahr");
  EXPECT_EQ(run.row(6, 5), "         Monat eingeben MM ( 5 )?");
  EXPECT_EQ(run.row(6, 7), "         Tag eingeben JJ ( 9 )?");
  EXPECT_EQ(run.row(6, 9), "         GMT-Zeit eingeben HH:MM (13:00)?");
  EXPECT_EQ(run.row(6, 29), " S = STOP, ENTER = weiter?");
}

TEST(AppFlow, StopAtTheStartPromptEndsWithTheEntryScreenMovedUp) {
  const ScriptRun run = run_script(kToStartPrompt + "s\nx\n");
  EXPECT_EQ(run.result.status, 0);
  ASSERT_EQ(run.screens.size(), 7u);
  EXPECT_EQ(run.last_row(1), "         Jahr eingeben JJJJ - für vor Christus ( 2024 ); ?");
  EXPECT_EQ(run.last_row(28), " S = STOP, ENTER = weiter? s");
  EXPECT_EQ(run.last_row(29), "");
  EXPECT_EQ(run.last_row(30), "Press any key to continue");
}

TEST(AppFlow, OtherStartAnswersShowTheClock) {
  for (const char* answer : {"Stop", "x", "", "S S"}) {
    SCOPED_TRACE(answer);
    const ScriptRun run = run_script(kToStartPrompt + answer + "\n");
    ASSERT_EQ(run.screens.size(), 7u);
    EXPECT_EQ(run.last_row(2).substr(39), "24");
    EXPECT_EQ(run.last_row(3).substr(0, 11), "  9. 5.2024");
    EXPECT_EQ(run.last_row(4).substr(0, 6), " 13: 0");
    EXPECT_EQ(run.last_row(29), " N = neu, B = bewegen bis zur nächsten Finsternis?");
  }
}

TEST(AppFlow, FirstDisplayLabelStartsAtRow6Column2) {
  // 20 March 2015, 09:45 GMT: the clock's epoch, a partial solar eclipse.
  const ScriptRun run = run_script("\n2015\n3\n20\n09:45\n\n");
  ASSERT_EQ(run.screens.size(), 7u);
  EXPECT_EQ(run.last_row(3).substr(0, 11), " 20. 3.2015");
  EXPECT_EQ(run.last_row(4).substr(0, 6), "  9:45");
  EXPECT_EQ(run.last_row(5), "");
  EXPECT_EQ(run.last_row(6), "  Partielle");
  EXPECT_EQ(run.last_row(7), " Sonnenfinsternis");
}

TEST(AppFlow, NoLabelWithoutAnEclipse) {
  const ScriptRun run = run_script("\n2015\n3\n20\n13:00\n\n");
  EXPECT_EQ(run.last_row(5), "");
  EXPECT_EQ(run.last_row(6), "");
  EXPECT_EQ(run.last_row(7), "");
}

TEST(AppFlow, NewCycleOffersTheComputersDateAgain) {
  const ScriptRun run = run_script("\n1999\n12\n31\n21:30\n\nn\n");
  ASSERT_EQ(run.screens.size(), 8u);
  EXPECT_EQ(run.row(7, 3).substr(0, 11), " 31.12.1999");
  EXPECT_EQ(run.last_row(2), "         Jahr eingeben JJJJ - für vor Christus ( 2024 ); ?");
  EXPECT_EQ(run.last_row(1), "");
}

// The header's date and time as the dial prints them, from a moment told.
std::string header_of(const ShownMoment& m) {
  return formatted_field_text("##", m.day) + "." + formatted_field_text("##", m.month) + "." +
         formatted_field_text("####", m.year) + "|" +
         formatted_field_text(" ##", static_cast<double>(m.hour)) + ":" +
         formatted_field_text("##", static_cast<double>(m.minute));
}

// Every prompt kind, each wait telling the front end its prompt and, while a
// clock is on the screen, the moment whose date and time the header shows.
TEST(AppFlow, EveryWaitTellsItsPromptAndTheMomentShown) {
  // Two cycles (the second on the defaults, 9 May 2024 13:00), a search
  // forwards paused at its fourth step, on to the eclipse, stopped there.
  const ScriptRun run = run_script("\n2015\n3\n20\n09:45\n\nN\n\n\n\n\n\nB\n+\n{after 3}\nB\nS\n");
  using enum PromptKind;
  const std::vector<PromptKind> kinds = {Introduction, Year,      Month, Day,   Time,  Start,
                                         Choice,       Year,      Month, Day,   Time,  Start,
                                         Choice,       Direction, Pause, Found, Ending};
  ASSERT_EQ(run.wheres.size(), kinds.size());
  for (size_t n = 1; n <= kinds.size(); ++n) {
    const Where& where = run.wheres[n - 1];
    SCOPED_TRACE(std::string(prompt_name(where.prompt)) + " at wait " + std::to_string(n));
    EXPECT_EQ(where.prompt, kinds[n - 1]);
    // The header's credit on row 2, or row 1 once an answer scrolled it up.
    int credit = 0;
    for (const int r : {1, 2}) {
      if (run.row(n, r).find("Astronomische Uhr Ulm") != std::string::npos) credit = r;
    }
    ASSERT_EQ(where.moment.has_value(), credit != 0);
    if (credit != 0) {
      EXPECT_EQ(run.row(n, credit + 1).substr(1) + "|" + run.row(n, credit + 2).substr(0, 6),
                header_of(*where.moment))
          << "the header shows the moment told";
    }
  }
  const ShownMoment epoch{2015, 3, 20, 9.75, 2457101.90625, 9, 45};
  EXPECT_EQ(run.wheres[6].moment, epoch);
  EXPECT_EQ(run.wheres[12].moment->julian_day, 2460439.5 + 13.0 / 24);
  // The search's moments lie on its half-hour grid from the second cycle's.
  const double paused =
      (run.wheres[14].moment->julian_day - run.wheres[12].moment->julian_day) * 48;
  EXPECT_NEAR(paused, 4, 1e-3);  // {after 3}: the Enter comes at the fourth step's poll
  const double found = (run.wheres[15].moment->julian_day - run.wheres[12].moment->julian_day) * 48;
  EXPECT_NEAR(found, std::round(found), 1e-3);
  EXPECT_EQ(run.wheres[16].moment, run.wheres[15].moment) << "the ending screen keeps the clock";
}

// A screen reader gets the rows as the dialogue printed them: the dial's
// numerals are the picture's and left out wherever they stand, the search's
// steps and a scrolled screen included; text the dialogue prints stays,
// numbers too.
TEST(AppFlow, TheReaderGetsTheDialoguesLinesWithoutTheDialsNumerals) {
  // How many of a row's words are numerals of the dial.
  const auto numerals_in = [](const std::string& row) {
    int count = 0;
    std::istringstream words(row);
    for (std::string word; words >> word;) {
      for (const HourLabel& label : hour_labels()) count += word == label.text ? 1 : 0;
    }
    return count;
  };
  // A clock, a search paused at its fourth step (drawn by the search's
  // cheap steps) and stopped there (the answer scrolls the clock up a row
  // before the ending screen).
  const ScriptRun run = run_script("\n2015\n3\n1\n09:45\n\nB\n+\n{after 3}\nS\nx\n");
  ASSERT_EQ(run.readings.size(), 10u);
  const auto reading_row = [&](size_t n, int r) { return text_row(run.readings.at(n - 1), r); };
  for (const size_t n : {7u, 9u, 10u}) {
    SCOPED_TRACE("wait " + std::to_string(n));
    int on_screen = 0;
    for (int r = 1; r <= kRows; ++r) {
      on_screen += numerals_in(run.row(n, r));
      EXPECT_EQ(numerals_in(reading_row(n, r)), 0) << "row " << r << ": " << reading_row(n, r);
    }
    EXPECT_EQ(on_screen, 12);
  }
  EXPECT_EQ(reading_row(9, 3), "1. 3.2015");
  EXPECT_EQ(reading_row(9, 4), "11:45");
  EXPECT_EQ(reading_row(9, 29), "B = bewegen, S = Stop          ?");
  EXPECT_EQ(reading_row(10, 1), "Astronomische Uhr Ulm");
  EXPECT_EQ(reading_row(10, 28), "B = bewegen, S = Stop          ? S");
  EXPECT_EQ(reading_row(10, 30), "Press any key to continue");
  // The introduction and the entry are all dialogue, numbers included.
  for (const size_t n : {1u, 6u}) {
    for (int r = 1; r <= kRows; ++r) {
      const std::string screen = run.row(n, r);
      EXPECT_EQ(reading_row(n, r),
                screen.substr(std::min(screen.find_first_not_of(' '), screen.size())))
          << "wait " << n << ", row " << r;
    }
  }

  // Under the epoch's clock: the header, the label and the choice alone.
  const ScriptRun epoch = run_script("\n2015\n3\n20\n09:45\n\n");
  const std::map<int, std::string> kChoice = {
      {2, "Astronomische Uhr Ulm"},
      {3, "20. 3.2015"},
      {4, "9:45"},
      {6, "Partielle"},
      {7, "Sonnenfinsternis"},
      {29, "N = neu, B = bewegen bis zur nächsten Finsternis?"}};
  for (int r = 1; r <= kRows; ++r) {
    const auto want = kChoice.find(r);
    EXPECT_EQ(text_row(epoch.readings.back(), r), want == kChoice.end() ? "" : want->second)
        << "row " << r;
  }
}

// The lines told at each wait are those the dialogue printed since the wait
// before, the prompt's last: a message printed again is told again, an
// answer's echo never, and of a clock drawn again at a found eclipse only
// the rows that say something new.
TEST(AppFlow, EachWaitTellsTheLinesPrintedSinceTheWaitBefore) {
  const ScriptRun run = run_script("\n2015\n3\n20\n1\n1\n09:45\n\nB\n+\n{after 3}\nB\nS\n");
  const std::string kTime = "GMT-Zeit eingeben HH:MM (13:00)?";
  const std::string kFound = "S = STOP, ENTER = weiter?";
  const struct {
    size_t wait;
    std::vector<std::string> lines;
  } cases[] = {
      {2, {"Jahr eingeben JJJJ - für vor Christus ( 2024 ); ?"}},
      {3, {"Dies ist kein Schaltjahr", "Monat eingeben MM ( 5 )?"}},
      {5, {kTime}},
      {6, {"Format beachten!", kTime}},
      {7, {"Format beachten!", kTime}},
      {8, {"S = STOP, ENTER = weiter?"}},
      {9,
       {"Astronomische Uhr Ulm", "20. 3.2015", "9:45", "Partielle", "Sonnenfinsternis",
        "N = neu, B = bewegen bis zur nächsten Finsternis?"}},
      {10, {"+ = Zukunft, - = Vergangenheit?"}},
      {11,
       {"Astronomische Uhr Ulm", "20. 3.2015", "10:15", "Partielle", "Sonnenfinsternis", kFound}},
      {12, {"4. 4.2015", "3:15", "Totale", "Mondfinsternis", kFound}},
      {13, {"Press any key to continue"}},
  };
  ASSERT_EQ(run.lines.size(), 13u);
  EXPECT_EQ(run.lines[0].size(), 23u) << "the introduction, whole";
  EXPECT_EQ(run.lines[0].back(), "Taste *Enter* drücken, um zu starten?");
  for (const auto& c : cases) {
    EXPECT_EQ(run.lines[c.wait - 1], c.lines) << "wait " << c.wait;
  }
}

TEST(AppFlow, TheMomentToldHasTheYearTheHeaderWidens) {
  const ScriptRun run = run_script("\n10000\n1\n1\n\n\n");
  ASSERT_EQ(run.wheres.size(), 7u);
  EXPECT_EQ(run.last_row(3).substr(0, 11), "  1. 1.%100");
  ASSERT_TRUE(run.wheres.back().moment);
  EXPECT_EQ(run.wheres.back().moment->year, 10000.0f);
  EXPECT_EQ(run.wheres.back().moment->hours, 13.0);
}

TEST(AppFlow, ImpossibleDateShowsTheDayItFallsOn) {
  const ScriptRun run = run_script("\n2023\n2\n31\n\n\n");
  EXPECT_EQ(run.last_row(3).substr(0, 11), "  3. 3.2023");
}

TEST(AppFlow, MidnightAt24ShowsTheNextDay) {
  const ScriptRun run = run_script("\n2024\n2\n28\n24:00\n\n");
  EXPECT_EQ(run.last_row(3).substr(0, 11), " 29. 2.2024");
  EXPECT_EQ(run.last_row(4).substr(0, 6), " 24: 0");
}

TEST(AppFlow, UnreadableLocalDateDefaultsTo2000) {
  auto parsed = parse_script("\n\n\n\n\n");
  std::vector<std::string> screens;
  const SnapshotSink sink = [&](const Screen& s, uint64_t) { screens.push_back(screen_text(s)); };
  run_headless(std::nullopt, std::get<std::vector<ScriptLine>>(parsed), 1000, sink);
  ASSERT_GE(screens.size(), 6u);
  EXPECT_NE(screens[5].find("( 2000 )"), std::string::npos);
  EXPECT_NE(screens[5].find("Monat eingeben MM ( 1 )"), std::string::npos);
}

TEST(AppFlow, ScriptErrorsAreReported) {
  EXPECT_TRUE(std::holds_alternative<std::string>(parse_script("{NOPE}\n")));
  EXPECT_TRUE(std::holds_alternative<std::string>(parse_script("{after x}\n")));
  EXPECT_TRUE(std::holds_alternative<std::string>(parse_script("\xff\n")));
  EXPECT_TRUE(std::holds_alternative<std::string>(parse_script("€\n")));
  auto ok = parse_script("a{BS}ä{F12}\n{after 7}\r\n");
  ASSERT_TRUE(std::holds_alternative<std::vector<ScriptLine>>(ok));
  const auto& lines = std::get<std::vector<ScriptLine>>(ok);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].keys,
            (std::vector<Key>{{'a', 0}, {kBackspace, 0}, {0x84, 0}, {0, kScanF12}, {kEnter, 0}}));
  EXPECT_EQ(lines[1].after, 7u);
  EXPECT_EQ(lines[1].keys, (std::vector<Key>{{kEnter, 0}}));
}

}  // namespace
}  // namespace ulm::testing
