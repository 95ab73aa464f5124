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

namespace {

namespace fs = std::filesystem;

using ulm::testing::Outcome;

Outcome run(const std::string& arguments) {
  return ulm::testing::run_command(std::string(ULM_BINARY_DIR) + "/ulmclock-headless " + arguments +
                                   " 2>/dev/null");
}

class HeadlessCli : public ::testing::Test {
 protected:
  HeadlessCli() : dir_(fs::temp_directory_path() / ("ulmclock-cli-" + std::to_string(getpid()))) {
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  ~HeadlessCli() override { fs::remove_all(dir_); }

  std::string write_keys(const std::string& text) {
    const fs::path path = dir_ / "keys.txt";
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
  }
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
  const std::string keys = write_keys("\n\n\n\n\ns\n\n");
  const Outcome o = run("--date 05-09-2024 --keys " + keys + " --out " + out() + " --png");
  EXPECT_EQ(o.status, 0);
  EXPECT_EQ(o.output, "snapshots: 7, key polls: 0\n");
  EXPECT_NE(read("0002.txt").find("( 2024 )"), std::string::npos);
  EXPECT_NE(read("0007.txt").find("Press any key to continue"), std::string::npos);
  EXPECT_TRUE(fs::exists(dir_ / "out" / "0007.png"));
  EXPECT_FALSE(fs::exists(dir_ / "out" / "0008.txt"));
}

TEST_F(HeadlessCli, StopsAfterMaxPolls) {
  const std::string keys = write_keys("\n2015\n3\n20\n13:00\n\nB\nx\n");
  const Outcome o = run("--date 05-09-2024 --keys " + keys + " --out " + out() + " --max-polls 25");
  EXPECT_EQ(o.status, 3);
  EXPECT_EQ(o.output, "snapshots: 8, key polls: 25\n");
}

TEST_F(HeadlessCli, RefusesBadOptionsAndScripts) {
  const std::string keys = write_keys("\n");
  const std::string bad_script = write_keys("{NOKEY}\n");
  for (const std::string& arguments :
       {"--keys " + keys + " --out " + out(),
        "--date 13-01-2024 --keys " + keys + " --out " + out(),
        "--date 5-9-2024 --keys " + keys + " --out " + out(),
        "--date 05-09-2024 --keys " + keys + " --out " + out() + " --max-polls x",
        "--date 05-09-2024 --keys " + keys + " --out " + out() + " --frobnicate",
        "--date 05-09-2024 --keys " + (dir_ / "missing").string() + " --out " + out(),
        "--date 05-09-2024 --keys " + bad_script + " --out " + out()}) {
    SCOPED_TRACE(arguments);
    EXPECT_EQ(run(arguments).status, 2);
  }
}

}  // namespace
