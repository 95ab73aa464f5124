// What the three programs write. On a full disk: standard output on
// /dev/full in every mode that writes to it, and the headless program's
// snapshots, the eclipse list's output and its map on a file system of
// 64 KB (a tmpfs, where the tests may mount one); every failure is a
// message naming the file and the reason with the documented status, and
// no file is left cut. In messages: an argument's control characters and
// escape sequences shown as escapes, never raw.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "command_run.h"
#include "screen/png.h"

namespace {

namespace fs = std::filesystem;

using ulm::testing::Outcome;

const std::string kBin = ULM_BINARY_DIR;
constexpr const char* kFull = "No space left on device";

// A scratch folder of the test's own process, removed with its parent
// when that is left empty.
class Scratch {
 public:
  explicit Scratch(const std::string& name)
      : dir_(fs::temp_directory_path() / ("ulmclock-writes-" + std::to_string(getpid())) / name) {
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  ~Scratch() {
    std::error_code ec;
    fs::remove_all(dir_, ec);
    fs::remove(dir_.parent_path(), ec);
  }
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;

  const fs::path& path() const { return dir_; }

 private:
  fs::path dir_;
};

std::string write_text(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
  return path.string();
}

std::string read_text(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Standard error and the status, standard output going to /dev/full.
Outcome run_into_full(const std::string& command) {
  return ulm::testing::run_command(command + " 2>&1 >/dev/full");
}

TEST(WriteFailure, EveryModeWritingStandardOutputToAFullDiskSaysSoWithStatusOne) {
  const Scratch scratch("dev-full");
  const fs::path& dir = scratch.path();
  const std::string keys = write_text(dir / "keys.txt", "\n\n\n\n\ns\n\n");
  const std::string headless = kBin + "/ulmclock-headless";
  const std::string eclipses = kBin + "/ulmclock-eclipses";
  std::vector<std::string> commands = {
      headless + " --help",
      headless + " --version",
      headless + " --keys " + keys + " --list-keys",
      headless + " --date 05-09-2024 --keys " + keys + " --out " + (dir / "out").string(),
      eclipses + " --help",
      eclipses + " --version",
      eclipses + " --from 2000 --to 2001",
      eclipses + " --compare --from -1999 --to 3000",
      eclipses + " --sky --from 2024 --to 2024",
      eclipses + " --sky --from 2024 --to 2024 --csv",
      eclipses + " --at 2024-04-08T18:00Z",
      eclipses + " --at 2024-04-08T18:00Z --json",
      eclipses + " --at 2024-04-08T18:00Z --geojson",
      eclipses + " --at 2024-04-08T18:00Z --map " + (dir / "map.svg").string(),
  };
  if (fs::exists(kBin + "/ulmclock")) {
    commands.push_back(kBin + "/ulmclock --help");
    commands.push_back(kBin + "/ulmclock --version");
  }
  for (const std::string& command : commands) {
    const Outcome o = run_into_full(command);
    EXPECT_EQ(o.status, 1) << command;
    EXPECT_NE(o.output.find(std::string("cannot write standard output: ") + kFull),
              std::string::npos)
        << command << "\n"
        << o.output;
  }
  // The snapshots and the map are written all the same, whole.
  EXPECT_NE(read_text(dir / "out" / "0007.txt").find("Press any key"), std::string::npos);
  EXPECT_TRUE(read_text(dir / "map.svg").ends_with("</svg>\n"));
}

TEST(WriteFailure, StandardErrorLostTurnsOnlyASuccessIntoAFailure) {
  struct Case {
    std::string command;
    int status;
  };
  std::vector<Case> cases = {
      // Nothing written to standard error: nothing lost.
      {kBin + "/ulmclock-eclipses --from 2000 --to 2001 >/dev/null 2>/dev/full", 0},
      {kBin + "/ulmclock-eclipses --from 2000 >/dev/null 2>/dev/full", 2},
      {kBin + "/ulmclock-headless --nothing 2>/dev/full", 2},
  };
  if (fs::exists(kBin + "/ulmclock")) {
    // A warning lost, the rest a success.
    cases.push_back({"ULMCLOCK_SCALE=9 " + kBin + "/ulmclock --version >/dev/null 2>/dev/full", 1});
    cases.push_back({"ULMCLOCK_SCALE=9 " + kBin + "/ulmclock --version >/dev/null 2>/dev/null", 0});
  }
  for (const Case& c : cases) {
    EXPECT_EQ(ulm::testing::run_command(c.command).status, c.status) << c.command;
  }
}

// A tmpfs of 64 KB mounted on a scratch folder for the test's life, where
// the machine lets the test mount one (as root, outside a container that
// forbids it); the tests that need it are skipped elsewhere.
class SmallDisk : public ::testing::Test {
 protected:
  void SetUp() override {
    if (::mount("tmpfs", dir_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=64k") != 0) {
      GTEST_SKIP() << "no tmpfs can be mounted here (" << std::strerror(errno) << ")";
    }
    mounted_ = true;
  }
  void TearDown() override {
    if (mounted_) ::umount(dir_.c_str());
  }

  // The names in `folder` that are no whole snapshot or map: temporary or
  // cut files.
  static std::vector<std::string> leftovers(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
      const std::string name = entry.path().filename().string();
      const std::string text = read_text(entry.path());
      const bool whole = (name.ends_with(".txt") && text.size() > 0 && text.back() == '\n') ||
                         (name.ends_with(".png") && ulm::read_png_indices(entry.path().string())) ||
                         (name.ends_with(".svg") && text.ends_with("</svg>\n"));
      if (!whole) names.push_back(name);
    }
    return names;
  }

  Scratch scratch_{"small"};
  const fs::path& dir_ = scratch_.path();
  bool mounted_ = false;
};

TEST_F(SmallDisk, HeadlessSnapshotsStopAtTheFirstThatDoesNotFitAndNameIt) {
  const Scratch keys_dir("keys");
  const std::string keys = write_text(keys_dir.path() / "keys.txt", std::string(40, '\n'));
  const fs::path out = dir_ / "out";
  const Outcome o =
      ulm::testing::run_command(kBin + "/ulmclock-headless --date 05-09-2024 --keys " + keys +
                                " --out " + out.string() + " --png 2>&1");
  EXPECT_EQ(o.status, 1) << o.output;
  // The summary, then the snapshot that did not fit.
  EXPECT_TRUE(o.output.starts_with("snapshots: ")) << o.output;
  const std::string message = "ulmclock-headless: cannot write '" + out.string() + "/";
  EXPECT_NE(o.output.find(message), std::string::npos) << o.output;
  EXPECT_NE(o.output.find(std::string(": ") + kFull + "\n"), std::string::npos) << o.output;
  EXPECT_FALSE(fs::is_empty(out));
  EXPECT_EQ(leftovers(out), std::vector<std::string>{});
}

TEST_F(SmallDisk, EclipseListOutputRedirectedToAFullDiskSaysSo) {
  const fs::path file = dir_ / "compare.txt";
  const Outcome o = ulm::testing::run_command(
      kBin + "/ulmclock-eclipses --compare --from -1999 --to 3000 2>&1 >" + file.string());
  EXPECT_EQ(o.status, 1);
  EXPECT_EQ(o.output,
            std::string("ulmclock-eclipses: cannot write standard output: ") + kFull + "\n");
}

TEST_F(SmallDisk, AMapThatDoesNotFitIsNamedAndLeavesNothing) {
  // The disk nearly full first, so that the map (some 100 KB) cannot fit.
  write_text(dir_ / "filler", std::string(40000, 'x'));
  const fs::path map = dir_ / "map.svg";
  const Outcome o = ulm::testing::run_command(
      kBin + "/ulmclock-eclipses --at 2024-04-08T18:00Z --map " + map.string() + " 2>&1");
  EXPECT_EQ(o.status, 2);
  EXPECT_EQ(o.output, "ulmclock-eclipses: cannot write '" + map.string() + "': " + kFull + "\n");
  EXPECT_EQ(leftovers(dir_), std::vector<std::string>{"filler"});
}

TEST(Messages, ShowAnArgumentsEscapeSequencesAsEscapes) {
  const std::string headless = kBin + "/ulmclock-headless";
  const std::string eclipses = kBin + "/ulmclock-eclipses";
  struct Case {
    std::string command;
    const char* shown;
  };
  // $'...' is not in every sh: the bytes go in through printf.
  const std::string red = "\"$(printf '\\033[31m\\302\\233\\007')\"";
  std::vector<Case> cases = {
      {headless + " --now=" + red, "'\\e[31m\\u009B\\x07'"},
      {headless + " " + red, "'\\e[31m\\u009B\\x07'"},
      {headless + " --date " + red + " --keys - --out x", "'\\e[31m\\u009B\\x07'"},
      {eclipses + " --from " + red + " --to 2000", "'\\e[31m\\u009B\\x07'"},
      {eclipses + " --at 2024-04-08T18:00Z --place " + red, "\\e[31m\\u009B\\x07"},
      {eclipses + " --at " + red, "'\\e[31m\\u009B\\x07'"},
      {eclipses + " --at 2024-04-08T18:00Z --zone " + red, "'\\e[31m\\u009B\\x07'"},
  };
  if (fs::exists(kBin + "/ulmclock")) {
    cases.push_back({kBin + "/ulmclock " + red, "'\\e[31m\\u009B\\x07'"});
    cases.push_back({kBin + "/ulmclock --pace " + red, "'\\e[31m\\u009B\\x07'"});
    cases.push_back({"ULMCLOCK_SCALE=" + red + " " + kBin + "/ulmclock --nothing",
                     "ULMCLOCK_SCALE=\\e[31m\\u009B\\x07 is no scale"});
  }
  for (const Case& c : cases) {
    const Outcome o = ulm::testing::run_command(c.command + " 2>&1 >/dev/null </dev/null");
    EXPECT_EQ(o.status, 2) << c.command;
    EXPECT_NE(o.output.find(c.shown), std::string::npos) << c.command << "\n" << o.output;
    EXPECT_EQ(o.output.find('\x1b'), std::string::npos) << c.command;
    EXPECT_EQ(o.output.find('\x07'), std::string::npos) << c.command;
    EXPECT_EQ(o.output.find("\xc2\x9b"), std::string::npos) << c.command;
  }
}

}  // namespace
