// ulmclock-eclipses --at ... --geojson and --map FILE.svg: what they print
// and write, the options they refuse, and a file that cannot be written
// (status 2, a message naming it, no file left, half written or whole).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "front/eclipses/sky_cli.h"
#include "portable/file_write.h"

namespace ulm {
namespace {

namespace fs = std::filesystem;

// Runs the eclipse program inside the test process, with string streams in place of standard
// output and error, and checks the status, both texts and the files left on disk. Tests that write
// a file work in a folder emptied by scratch(), so leftovers of an earlier run cannot satisfy a
// check, and names_in() then shows anything left beside the target. The last test calls
// write_whole_file directly, without the program around it.
struct Outcome {
  int status;
  std::string out;
  std::string err;
};

// The arguments start at the first option, without a program name. A test passes its own data_dir
// to run with some data files absent.
Outcome run(const std::vector<std::string>& args,
            const std::string& data_dir = std::string(ULM_SOURCE_DIR) + "/data/eclipse-canon") {
  std::ostringstream out, err;
  const int status = run_eclipses_program(args, out, err, data_dir);
  return {status, out.str(), err.str()};
}

// Binary mode keeps the bytes as written. A file that cannot be opened reads as "", the same as an
// empty one, so existence has to be checked separately.
std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// A folder of its own for each test, empty.
fs::path scratch(const std::string& name) {
  fs::path dir = fs::path(ULM_BINARY_DIR) / "tests" / "map-cli" / name;
  // remove_all accepts a folder that does not exist yet. Names must differ between tests, since a
  // second call with the same name deletes what the first one put there.
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

std::vector<std::string> names_in(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) {
    names.push_back(entry.path().filename().string());
  }
  // The iterator's order is unspecified, so the names are sorted to compare with a fixed list.
  // Subfolders are listed but not entered.
  std::sort(names.begin(), names.end());
  return names;
}

TEST(MapCli, GeojsonIsOneLineOfAFeatureCollectionNamingTheEclipse) {
  const Outcome r = run({"--at", "2024-04-08T18:00Z", "--geojson", "--place", "32.78,-96.8"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_TRUE(r.out.starts_with(R"({"type":"FeatureCollection",)")) << r.out;
  EXPECT_NE(r.out.find(R"("catalogue":"09561","family":"solar","type":"total")"), std::string::npos)
      << r.out;
  // Exactly one newline, which the next check places at the very end, puts the whole document on
  // one line.
  EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1);
  EXPECT_TRUE(r.out.ends_with("}\n"));
}

TEST(MapCli, MapIsWrittenAndTheAnswerStillPrinted) {
  const fs::path dir = scratch("written");
  const fs::path file = dir / "dallas.svg";
  // The temporary stream closes at the end of this statement, so the old text is on disk before
  // the program runs.
  std::ofstream(file) << "an older file";
  const Outcome r =
      run({"--at", "2024-04-08T18:00Z", "--place", "32.78,-96.8", "--map", file.string()});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("Nearest real eclipse: total solar eclipse"), std::string::npos) << r.out;
  const std::string svg = read_file(file);
  EXPECT_TRUE(svg.starts_with("<?xml")) << svg.substr(0, 100);
  EXPECT_TRUE(svg.ends_with("</svg>\n"));
  EXPECT_NE(svg.find("Total solar eclipse, greatest 2024-04-08 18:17:15 UT"), std::string::npos);
  EXPECT_NE(svg.find("<path class=\"land\""), std::string::npos);
  // Replaced, nothing left beside it.
  EXPECT_EQ(names_in(dir), std::vector<std::string>{"dallas.svg"});
  // With --geojson on standard output besides.
  const Outcome both = run({"--at", "2022-11-08T11:00Z", "--geojson", "--map", file.string()});
  EXPECT_EQ(both.status, 0) << both.err;
  EXPECT_TRUE(both.out.starts_with(R"({"type":"FeatureCollection",)"));
  // The file held the solar map of the run before, so the lunar title shows it was replaced again.
  EXPECT_NE(read_file(file).find("Total lunar eclipse"), std::string::npos);
}

TEST(MapCli, AFileThatCannotBeWrittenIsNamedWithStatusTwoAndNothingLeft) {
  const fs::path dir = scratch("unwritable");
  fs::create_directories(dir / "folder");
  struct Case {
    std::string path;
    const char* reason;
  };
  // The parent is missing, the target is an existing folder without and with a slash, and last a
  // name that does not exist, where only the trailing slash marks a folder.
  const Case cases[] = {
      {(dir / "missing" / "map.svg").string(), "No such file or directory"},
      {(dir / "folder").string(), "it is a folder"},
      {(dir / "folder").string() + "/", "it is a folder"},
      {(dir / "new").string() + "/", "it names a folder"},
  };
  for (const Case& c : cases) {
    const Outcome r = run({"--at", "2024-04-08T18:00Z", "--map", c.path});
    EXPECT_EQ(r.status, 2) << c.path;
    // A successful run prints the answer, so the write has to fail before any of it reaches the
    // output.
    EXPECT_EQ(r.out, "") << c.path;
    EXPECT_EQ(r.err, "ulmclock-eclipses: cannot write '" + c.path + "': " + c.reason + "\n");
    EXPECT_EQ(names_in(dir), std::vector<std::string>{"folder"}) << c.path;
    // names_in() does not look inside the folder, so a file left there needs its own check.
    EXPECT_TRUE(fs::is_empty(dir / "folder")) << c.path;
  }
}

TEST(MapCli, OptionsThatDoNotGoTogetherAreRefused) {
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  const Case cases[] = {
      {{"--sky", "--from", "2024", "--to", "2024", "--geojson"},
       "--geojson does not apply with --sky, only with --at"},
      {{"--sky", "--from", "2024", "--to", "2024", "--map", "x.svg"},
       "--map does not apply with --sky, only with --at"},
      {{"--at", "2024-04-08T18:00Z", "--json", "--geojson"}, "one at a time"},
      {{"--at", "2024-04-08T18:00Z", "--map", ""}, "--map needs the name of a file"},
      {{"--at", "2024-04-08T18:00Z", "--map"}, "--map"},
      {{"--at", "2024-04-08T18:00Z", "--geojson", "--seen"},
       "--seen does not apply with --at, only with --sky"},
      {{"--from", "2024", "--to", "2024", "--geojson"}, "--geojson applies only with --at"},
  };
  for (const Case& c : cases) {
    const Outcome r = run(c.args);
    EXPECT_EQ(r.status, 2) << c.args.back();
    EXPECT_EQ(r.out, "");
    // Position 0 means the message opens with the program's name, with nothing printed before it.
    EXPECT_EQ(r.err.find("ulmclock-eclipses: "), 0u) << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  }
  const Outcome help = run({"--at", "2024-04-08T18:00Z", "--map", "x.svg", "--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("[--json | --geojson] [--map FILE.svg]"), std::string::npos) << help.out;
  // The name is relative to the working directory, so an x.svg already lying there fails this
  // check. It covers the refused --sky case above as well as --help.
  EXPECT_FALSE(fs::exists("x.svg"));
}

TEST(MapCli, MapWithoutTheLandIsRefusedAndWritesNothing) {
  const fs::path data = scratch("canons-alone");
  // Only the two canon tables are copied, so the land outline is absent from this data folder.
  for (const char* name : {"solar.csv", "lunar.csv"}) {
    fs::copy_file(fs::path(ULM_SOURCE_DIR) / "data/eclipse-canon" / name, data / name);
  }
  const fs::path file = scratch("no-land") / "map.svg";
  const Outcome r = run({"--at", "2024-04-08T18:00Z", "--map", file.string()}, data.string());
  // Missing data gives status 1, unlike the 2 for refused options and unwritable files.
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_NE(r.err.find("land-110m.txt"), std::string::npos) << r.err;
  EXPECT_FALSE(fs::exists(file));
  // --geojson needs no land.
  EXPECT_EQ(run({"--at", "2024-04-08T18:00Z", "--geojson"}, data.string()).status, 0);
}

TEST(WriteWholeFile, ReplacesTheFileWithTheModeOfANewOne) {
  const fs::path dir = scratch("whole");
  const fs::path file = dir / "out.txt";
  ASSERT_EQ(write_whole_file(file.string(), "first"), std::nullopt);
  EXPECT_EQ(read_file(file), "first");
  // Leaves the old file at mode 0400, so the mode check below can tell a new file's mode from one
  // carried over.
  fs::permissions(file, fs::perms::owner_read);
  ASSERT_EQ(write_whole_file(file.string(), std::string(100000, 'x')), std::nullopt);
  EXPECT_EQ(read_file(file), std::string(100000, 'x'));
  // umask can only be read by setting it, so it is set to 0 and put back at once. The mask belongs
  // to the whole process, so no other thread should create files in between.
  const mode_t mask = umask(0);
  umask(mask);
  struct stat st {};
  ASSERT_EQ(stat(file.c_str(), &st), 0);
  // With a umask of 022 this expects 0666 & ~022 = 0644.
  EXPECT_EQ(st.st_mode & 0777, 0666 & ~mask);
  // An empty name is no file.
  EXPECT_EQ(write_whole_file("", "x"), "cannot write '': no file named");
  // Shows that neither the two writes nor the refused empty name left another file in the folder.
  EXPECT_EQ(names_in(dir), std::vector<std::string>{"out.txt"});
}

}  // namespace
}  // namespace ulm
