// ulmclock-headless as a command: its options, its files and its exit status.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "command_run.h"
#include "front/headless/headless.h"

namespace {

namespace fs = std::filesystem;

using ulm::testing::Outcome;

// The arguments are pasted unquoted into a shell command, so a path containing a space would split
// in two. Stderr is discarded, which leaves Outcome::output holding stdout alone and lets the
// tests compare it exactly.
Outcome run(const std::string& arguments) {
  return ulm::testing::run_command(std::string(ULM_BINARY_DIR) + "/ulmclock-headless " + arguments +
                                   " 2>/dev/null");
}

// Gives each test an empty folder holding the key script and, under out, the snapshots. The
// process id in its name keeps test processes running at the same time apart, while tests within
// one process reuse the name one after another.
class HeadlessCli : public ::testing::Test {
 protected:
  HeadlessCli() : dir_(fs::temp_directory_path() / ("ulmclock-cli-" + std::to_string(getpid()))) {
    // A killed run leaves its folder behind, and process ids come round again, so the folder is
    // emptied before use as well as after.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  ~HeadlessCli() override { fs::remove_all(dir_); }

  // There is one keys.txt per fixture: a second call replaces the text, and the path returned
  // earlier then leads to the new script.
  std::string write_keys(const std::string& text) {
    const fs::path path = dir_ / "keys.txt";
    // Binary mode keeps \r\n and UTF-8 bytes as written. The temporary stream closes at the end of
    // the statement, so the text is on disk before the command starts.
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
  }
  // A file that can't be opened reads as an empty string, so a missing snapshot fails the caller's
  // find() check instead of throwing.
  std::string read(const std::string& name) {
    std::ifstream in(dir_ / "out" / name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  std::string out() const { return (dir_ / "out").string(); }

  fs::path dir_;
};

TEST_F(HeadlessCli, WritesASnapshotAtEveryWaitAndEndsWhenTheScriptIsUsedUp) {
  // Seven lines, five of them empty, then s and one more empty one: each answers one wait, hence
  // seven snapshots and no 0008.txt.
  const std::string keys = write_keys("\n\n\n\n\ns\n\n");
  const Outcome o = run("--date 05-09-2024 --keys " + keys + " --out " + out() + " --png");
  EXPECT_EQ(o.status, 0);
  EXPECT_EQ(o.output, "snapshots: 7, key polls: 0\n");
  EXPECT_NE(read("0002.txt").find("( 2024 )"), std::string::npos);
  EXPECT_NE(read("0007.txt").find("Press any key to continue"), std::string::npos);
  EXPECT_TRUE(fs::exists(dir_ / "out" / "0007.png"));
  EXPECT_FALSE(fs::exists(dir_ / "out" / "0008.txt"));
}

// --real-sky: the layered picture beside each snapshot that shows a clock,
// and the snapshot's own picture the same as without it; an earlier run's
// layered pictures go with its snapshots.
TEST_F(HeadlessCli, RealSkyWritesTheLayeredPictureBesideTheClocksOwn) {
  const std::string keys = write_keys("\n2015\n3\n20\n09:45\n\nS\n");
  const std::string args = "--date 05-09-2024 --keys " + keys + " --out " + out() + " --png";
  ASSERT_EQ(run(args).status, 0);
  const std::string own = read("0007.png");
  ASSERT_EQ(run(args + " --real-sky").status, 0);
  EXPECT_EQ(read("0007.png"), own);
  const std::string layered = read("0007-real.png");
  EXPECT_FALSE(layered.empty());
  EXPECT_NE(layered, own);
  // The introduction and the dialogue show no clock: no layer beside them.
  EXPECT_FALSE(fs::exists(dir_ / "out" / "0006-real.png"));
  ASSERT_EQ(run(args).status, 0);
  EXPECT_FALSE(fs::exists(dir_ / "out" / "0007-real.png"));
}

TEST_F(HeadlessCli, StopsAfterMaxPolls) {
  // Eight lines answer eight waits, the last being x. After that the program only polls for keys,
  // until the limit of 25 ends the run with status 3 instead of 0.
  const std::string keys = write_keys("\n2015\n3\n20\n13:00\n\nB\nx\n");
  const Outcome o = run("--date 05-09-2024 --keys " + keys + " --out " + out() + " --max-polls 25");
  EXPECT_EQ(o.status, 3);
  EXPECT_EQ(o.output, "snapshots: 8, key polls: 25\n");
}

// The script as the program types it, for tools that type it elsewhere
// (the page's tests): polls of {after N}, keys as written, Enter left out.
TEST_F(HeadlessCli, ListsTheKeysOfAScript) {
  const std::string keys = write_keys("\n1{BS}9\xc3\xa4{F12}{TAB} \r\n{after 40}\n{after 3}x\n");
  const Outcome o = run("--keys " + keys + " --list-keys");
  EXPECT_EQ(o.status, 0);
  // One output line per script line: first the poll count of {after N}, or - without one, then the
  // keys, separated by tabs. The \r is dropped but the space before it stays a key, and {after 40}
  // alone gives a count with no keys.
  EXPECT_EQ(o.output, "-\n-\t1\t{BS}\t9\t\xc3\xa4\t{F12}\t{TAB}\t \n40\n3\tx\n");
  EXPECT_EQ(run("--list-keys").status, 2);
  EXPECT_EQ(run("--keys " + write_keys("{NOKEY}\n") + " --list-keys").status, 2);
}

// --now=: the clock at that minute without the introduction; the script's
// pause lets the run's clock, and the system clock with it, move on.
TEST_F(HeadlessCli, NowShowsTheMinuteAndAPauseMovesItOn) {
  // Ninety seconds after 18:17 is 18:18:30, so the second snapshot must read 18:18. The n then
  // leads on to the question for the year in the third.
  const std::string keys = write_keys("{wait 90}\nn\n");
  const Outcome o =
      run("--date 05-09-2024 --keys " + keys + " --out " + out() + " --now=2024-04-08T18:17Z");
  EXPECT_EQ(o.status, 0);
  EXPECT_EQ(o.output, "snapshots: 3, key polls: 0\n");
  // The picture shows 8 April although --date says 9 May, so --now decides the moment shown.
  EXPECT_NE(read("0001.txt").find(" 8. 4.2024"), std::string::npos);
  EXPECT_NE(read("0001.txt").find(" 18:17"), std::string::npos);
  EXPECT_NE(read("0002.txt").find(" 18:18"), std::string::npos);
  EXPECT_NE(read("0003.txt").find("Jahr eingeben"), std::string::npos);
  EXPECT_EQ(run("--keys " + keys + " --list-keys").output, "wait 90\n-\tn\n");
  // In turn: a day April's neighbour February lacks, an hour past 23, no closing Z, month and day
  // without leading zeros, and no time at all.
  for (const char* bad :
       {"2024-02-30T12:00Z", "2024-04-08T24:00Z", "2024-04-08T18:17", "2024-4-8T18:17Z", "now"}) {
    EXPECT_EQ(run("--date 05-09-2024 --keys " + keys + " --out " + out() + " --now=" + bad).status,
              2)
        << bad;
  }
}

TEST_F(HeadlessCli, RefusesBadOptionsAndScripts) {
  const std::string keys = write_keys("\n");
  const std::string bad_script = write_keys("{NOKEY}\n");
  for (const std::string& arguments :
       {"--keys " + keys + " --out " + out(),
        "--date 13-01-2024 --keys " + keys + " --out " + out(),
        "--date 5-9-2024 --keys " + keys + " --out " + out(),
        "--date 02-30-2015 --keys " + keys + " --out " + out(),
        "--date 02-29-2023 --keys " + keys + " --out " + out(),
        "--date 02-29-1900 --keys " + keys + " --out " + out(),
        "--date 04-31-2024 --keys " + keys + " --out " + out(),
        "--date 01-00-2024 --keys " + keys + " --out " + out(),
        "--date 05-09-2024 --keys " + keys + " --out " + out() + " --max-polls x",
        "--date 05-09-2024 --keys " + keys + " --out " + out() + " --frobnicate",
        "--date 05-09-2024 --keys " + (dir_ / "missing").string() + " --out " + out(),
        "--date 05-09-2024 --keys " + bad_script + " --out " + out()}) {
    SCOPED_TRACE(arguments);
    EXPECT_EQ(run(arguments).status, 2);
  }
}

// A pause longer than a day would write a snapshot a minute for as long
// (with --now): the script is refused, its line named.
TEST_F(HeadlessCli, RefusesAPauseLongerThanADay) {
  for (const char* seconds : {"86401", "99999999", "18446744073709551615"}) {
    SCOPED_TRACE(seconds);
    const std::string keys = write_keys(std::string("\n{wait ") + seconds + "}\n");
    const Outcome o =
        ulm::testing::run_command(std::string(ULM_BINARY_DIR) +
                                  "/ulmclock-headless --date 05-09-2024 --now=9999-12-31T23:59Z" +
                                  " --keys " + keys + " --out " + out() + " 2>&1");
    EXPECT_EQ(o.status, 2);
    EXPECT_NE(o.output.find("line 2"), std::string::npos) << o.output;
    EXPECT_FALSE(fs::exists(dir_ / "out" / "0002.txt"));
  }
  const std::string keys = write_keys("{wait 86400}\n");
  EXPECT_EQ(run("--keys " + keys + " --list-keys").output, "wait 86400\n");
}

// A second option of a kind would silently win: it is refused, named.
TEST_F(HeadlessCli, RefusesAnOptionGivenTwice) {
  const std::string keys = write_keys("\n");
  const std::string run_of = "--date 05-09-2024 --keys " + keys + " --out " + out();
  const struct {
    std::string arguments;
    const char* named;
  } cases[] = {
      {run_of + " --date 05-10-2024", "--date is given twice"},
      {run_of + " --keys " + keys, "--keys is given twice"},
      {run_of + " --out " + out(), "--out is given twice"},
      {run_of + " --max-polls 5 --max-polls 6", "--max-polls is given twice"},
      {run_of + " --max-snapshots 5 --max-snapshots 6", "--max-snapshots is given twice"},
      {run_of + " --png --png", "--png is given twice"},
      {run_of + " --real-sky --real-sky", "--real-sky is given twice"},
      {run_of + " --now --now=2024-05-09T12:00Z", "--now is given twice"},
      {run_of + " --now=2024-05-09T12:00Z --now=2024-05-09T13:00Z", "--now is given twice"},
      {"--keys " + keys + " --list-keys --list-keys", "--list-keys is given twice"},
  };
  for (const auto& c : cases) {
    const Outcome o = ulm::testing::run_command(std::string(ULM_BINARY_DIR) +
                                                "/ulmclock-headless " + c.arguments + " 2>&1");
    EXPECT_EQ(o.status, 2) << c.arguments;
    EXPECT_EQ(o.output.find(std::string("ulmclock-headless: ") + c.named + "\n"), 0u) << o.output;
  }
  EXPECT_FALSE(fs::exists(out())) << "nothing written";
}

// What the program is given as a key script is bounded before it is held:
// a folder or a device is refused at once, a file or a pipe longer than
// the bound before more than the bound is read, with status 2 and a
// message naming the reason, for a run and for --list-keys alike.
TEST_F(HeadlessCli, RefusesAFolderADeviceAndAScriptBeyondItsBounds) {
  const std::string long_file = (dir_ / "long.keys").string();
  std::ofstream(long_file).close();
  fs::resize_file(long_file, 3'000'000'000);  // sparse: nothing written
  const std::string run_with = "--date 05-09-2024 --out " + out() + " --keys ";
  const struct {
    std::string keys;
    std::string message;
  } cases[] = {
      {dir_.string(), "key script: '" + dir_.string() + "' is a folder, not a file"},
      {"/dev/zero", "key script: '/dev/zero' is a device, not a file"},
      {"- < /dev/zero", "key script: standard input is a device, not a file"},
      {long_file, "key script: '" + long_file + "' is longer than the 1048576 bytes it may have"},
      {"- < " + long_file,
       "key script: standard input is longer than the 1048576 bytes it may have"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    for (const std::string& arguments : {run_with + c.keys, "--list-keys --keys " + c.keys}) {
      const Outcome o = ulm::testing::run_command(std::string(ULM_BINARY_DIR) +
                                                  "/ulmclock-headless " + arguments + " 2>&1");
      EXPECT_EQ(o.status, 2);
      EXPECT_EQ(o.output.substr(0, o.output.find('\n')), "ulmclock-headless: " + c.message);
    }
  }
  // A pipe that goes on: refused once it passes the bound, without waiting
  // for its end.
  const Outcome piped = ulm::testing::run_command("cat /dev/zero | " + std::string(ULM_BINARY_DIR) +
                                                  "/ulmclock-headless --list-keys --keys - 2>&1");
  EXPECT_EQ(piped.status, 2);
  EXPECT_EQ(piped.output.substr(0, piped.output.find('\n')),
            "ulmclock-headless: key script: standard input is longer than the 1048576 bytes it "
            "may have");
  EXPECT_FALSE(fs::exists(out()));
}

// With --now a pause lets minutes pass, each a snapshot of the clock: the
// snapshots are bounded (--max-snapshots), as the key polls are, and the
// run that reaches the bound ends with status 3, the bound named. At the
// calendar's last minute too, where the pause runs past the year 9999.
TEST_F(HeadlessCli, MaxSnapshotsBoundsARunAsMaxPollsDoes) {
  const std::string keys = write_keys("{wait 600}\nn\n");
  for (const char* now : {"2024-04-08T18:17Z", "9999-12-31T23:59Z"}) {
    SCOPED_TRACE(now);
    const Outcome o = ulm::testing::run_command(
        std::string(ULM_BINARY_DIR) + "/ulmclock-headless --date 05-09-2024 --keys " + keys +
        " --out " + out() + " --now=" + now + " --max-snapshots 5 2>&1");
    EXPECT_EQ(o.status, 3);
    EXPECT_EQ(o.output,
              "snapshots: 5, key polls: 0\n"
              "ulmclock-headless: stopped at the bound of --max-snapshots 5 before the key script "
              "ended\n");
    EXPECT_TRUE(fs::exists(dir_ / "out" / "0005.txt"));
    EXPECT_FALSE(fs::exists(dir_ / "out" / "0006.txt"));
  }
  // The bound is the run's whole count: within it, the run ends as before.
  const Outcome within = run("--date 05-09-2024 --keys " + keys + " --out " + out() +
                             " --now=2024-04-08T18:17Z --max-snapshots 12");
  EXPECT_EQ(within.status, 0);
  EXPECT_EQ(within.output, "snapshots: 12, key polls: 0\n");
  EXPECT_EQ(
      run("--date 05-09-2024 --keys " + keys + " --out " + out() + " --max-snapshots x").status, 2);
}

// Every date of the calendar is a date the computer's clock may show.
TEST_F(HeadlessCli, TakesTheCalendarsDatesAndNamesOneItLacks) {
  const std::string keys = write_keys("\n");
  // Leap days, one of them in a century year divisible by 400, both ends of the four-digit years,
  // and the last day of a 30-day month.
  for (const char* date : {"02-29-2024", "02-29-2000", "12-31-9999", "01-01-0000", "04-30-2024"}) {
    EXPECT_EQ(run(std::string("--date ") + date + " --keys " + keys + " --out " + out()).status, 0)
        << date;
  }
  // Called directly because run() throws stderr away, and the message naming the refused date is
  // looked for there too.
  const Outcome o = ulm::testing::run_command(std::string(ULM_BINARY_DIR) +
                                              "/ulmclock-headless --date 02-30-2015 --keys " +
                                              keys + " --out " + out() + " 2>&1");
  EXPECT_EQ(o.status, 2);
  EXPECT_NE(o.output.find("'02-30-2015'"), std::string::npos) << o.output;
}

// --help prints the whole usage to stdout, even among other options, and
// every key name it shows is one the script parser knows.
TEST_F(HeadlessCli, HelpPrintsTheUsageKeyScriptFormatAndExitStatuses) {
  for (const char* arguments : {"--help", "--date 13-99-2024 --help --frob"}) {
    SCOPED_TRACE(arguments);
    const Outcome o = run(arguments);
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.output, ulm::headless_help());
  }
  const std::string help(ulm::headless_help());
  for (const char* part :
       {"usage: ulmclock-headless", "{after N}", "{wait N}", "--now", "Exit status", "  3  "}) {
    EXPECT_NE(help.find(part), std::string::npos) << part;
  }
  EXPECT_NE(help.find("N is at most " + std::to_string(ulm::kMaxWaitSeconds) + " (a day)"),
            std::string::npos);
  size_t names = 0;
  for (size_t open = help.find('{'); open != std::string::npos; open = help.find('{', open + 1)) {
    const std::string name = help.substr(open, help.find('}', open) - open + 1);
    if (name.starts_with("{after") || name.starts_with("{wait")) continue;
    ++names;
    EXPECT_TRUE(std::holds_alternative<std::vector<ulm::ScriptLine>>(ulm::parse_script(name)))
        << name;
  }
  EXPECT_GE(names, 9u);
}

// A shorter run into the folder of a longer one leaves only its own
// snapshots; files that merely resemble them, and the user's own, stay.
TEST_F(HeadlessCli, ClearsTheSnapshotsOfAnEarlierRunAndNothingElse) {
  fs::create_directories(dir_ / "out" / "0010.png");
  // The temporaries of a run that ended while writing go too.
  const char* stale[] = {"0009.txt",  "0009.png",         "0008.txt",
                         "12345.txt", ".0009.txt.Ab3xYz", ".0010.png.000000"};
  const char* kept[] = {
      "notes.txt", "0009.txt.orig",   "123.txt",          "0009.jpg",        "a009.txt",
      ".0009.txt", ".0009.txt.Ab3xY", ".0009.txt.Ab3-Yz", ".123.txt.Ab3xYz", ".notes.txt.Ab3xYz"};
  for (const char* name : stale) std::ofstream(dir_ / "out" / name) << "old";
  for (const char* name : kept) std::ofstream(dir_ / "out" / name) << "mine";

  const std::string keys = write_keys("\n\n\n\n\ns\n\n");
  EXPECT_EQ(run("--date 05-09-2024 --keys " + keys + " --out " + out()).status, 0);
  for (const char* name : stale) EXPECT_FALSE(fs::exists(dir_ / "out" / name)) << name;
  for (const char* name : kept) EXPECT_EQ(read(name), "mine") << name;
  EXPECT_TRUE(fs::is_directory(dir_ / "out" / "0010.png"));
  EXPECT_NE(read("0007.txt").find("Press any key to continue"), std::string::npos);
}

}  // namespace
