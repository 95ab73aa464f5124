// Which folder may include which: the core (screen, astro, draw, app, the
// eclipse list, the real sky and the portability header) includes nothing
// of a front end, and a front end nothing of another. The core is layered:
// the screen and the astronomy stand on nothing, the drawing on those two,
// the dialogue on the drawing as well; the eclipse list on the astronomy,
// the real sky on both. Every folder may include itself and the
// portability header. Read from the sources' #include lines.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kSrc = fs::path(ULM_SOURCE_DIR) / "src";

struct Include {
  std::string file;    // relative to src/
  std::string target;  // as written: "front/sdl/window_sdl.h"
};

// The project's own includes ("..." form) of every source under src/.
std::vector<Include> project_includes() {
  std::vector<Include> found;
  for (const auto& entry : fs::recursive_directory_iterator(kSrc)) {
    const std::string ext = entry.path().extension().string();
    if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
    std::ifstream in(entry.path());
    std::string line;
    while (std::getline(in, line)) {
      const size_t at = line.find_first_not_of(" \t");
      if (at == std::string::npos || line.compare(at, 8, "#include") != 0) continue;
      const size_t open = line.find('"', at);
      const size_t close = open == std::string::npos ? open : line.find('"', open + 1);
      if (close == std::string::npos) continue;
      found.push_back({fs::relative(entry.path(), kSrc).generic_string(),
                       line.substr(open + 1, close - open - 1)});
    }
  }
  return found;
}

// The first one or two parts of a path under src/: "front/sdl", "app".
std::string folder(const std::string& path) {
  const size_t slash = path.find('/');
  if (path.compare(0, slash, "front") != 0) return path.substr(0, slash);
  return path.substr(0, path.find('/', slash + 1));
}

bool is_front(const std::string& folder_name) {
  return folder_name.rfind("front/", 0) == 0;
}

// The folders of the core each core folder stands on.
const std::map<std::string, std::set<std::string>> kBelow = {
    {"portable", {}},
    {"screen", {}},
    {"astro", {}},
    {"draw", {"screen", "astro"}},
    {"app", {"draw", "screen", "astro"}},
    {"eclipse_list", {"astro"}},
    {"sky", {"astro", "eclipse_list"}},
};

// Whether `file`'s folder may include `target`; the reason when not.
std::string broken_rule(const Include& include) {
  const std::string from = folder(include.file);
  const std::string to = folder(include.target);
  if (is_front(to) && !is_front(from)) return "the core includes a front end";
  if (is_front(to) && to != from) return "a front end includes another";
  if (is_front(from) || to == from || to == "portable") return "";
  const auto below = kBelow.find(from);
  if (below == kBelow.end()) return "a folder of the core that has no layer";
  if (below->second.count(to) == 0) return from + " does not stand on " + to;
  return "";
}

TEST(ImportRules, HoldForEveryInclude) {
  const std::vector<Include> includes = project_includes();
  ASSERT_GT(includes.size(), 100u) << "the sources under " << kSrc << " were not found";
  for (const Include& include : includes) {
    const std::string broken = broken_rule(include);
    EXPECT_EQ(broken, "") << include.file << " includes \"" << include.target << "\"";
  }
}

// The rules on an include of each kind, allowed and not: the sources keep
// them all, so only this shows that each rule would find its fault.
TEST(ImportRules, TellTheKindsApart) {
  const struct {
    Include include;
    bool allowed;
  } cases[] = {
      {{"draw/icon.cpp", "front/headless/memory_backend.h"}, false},
      {{"screen/text.cpp", "front/sdl/window_sdl.h"}, false},
      {{"eclipse_list/main.cpp", "front/web/web_canvas.h"}, false},
      {{"front/web/main.cpp", "front/headless/headless.h"}, false},
      {{"front/sdl/main.cpp", "front/web/web_canvas.h"}, false},
      {{"astro/hand_angles.cpp", "screen/screen.h"}, false},
      {{"astro/hand_angles.cpp", "portable/portable.h"}, true},
      {{"screen/text.cpp", "draw/dial.h"}, false},
      {{"draw/search_steps.cpp", "app/dialogue.h"}, false},
      {{"draw/search_steps.cpp", "astro/narrow.h"}, true},
      {{"sky/moment_sky.cpp", "draw/clock.h"}, false},
      {{"sky/moment_sky.cpp", "eclipse_list/canon.h"}, true},
      {{"eclipse_list/canon.cpp", "sky/moment_sky.h"}, false},
      {{"sky/moment_sky.cpp", "front/eclipses/eclipses_cli.h"}, false},
      {{"front/eclipses/sky_cli.cpp", "front/eclipses/cli_options.h"}, true},
      {{"front/headless/main.cpp", "front/headless/headless.h"}, true},
      {{"front/web/main.cpp", "app/key_script.h"}, true},
      {{"front/web/main.cpp", "sky/sky_answer.h"}, true},
      {{"app/search.cpp", "draw/dial.h"}, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(broken_rule(c.include).empty(), c.allowed)
        << c.include.file << " -> " << c.include.target;
  }
}

}  // namespace
