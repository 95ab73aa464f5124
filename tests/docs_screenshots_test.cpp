// The README's screenshots in docs/screenshots show what the program draws
// now: each NAME.png is the last picture of its key script NAME.keys.
// scripts/screenshots draws them again after an intended change.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "front/headless/headless.h"
#include "screen/png.h"

namespace ulm {
namespace {

namespace fs = std::filesystem;

// The computer's date the screenshots are taken on (as in scripts/screenshots).
constexpr const char* kScreenshotDate = "03-20-2015";

TEST(DocsScreenshots, MatchWhatTheProgramDrawsNow) {
  const fs::path dir = fs::path(ULM_SOURCE_DIR) / "docs" / "screenshots";
  int checked = 0;
  for (const auto& entry : fs::directory_iterator(dir)) {
    if (entry.path().extension() != ".keys") continue;
    const fs::path png = fs::path(entry.path()).replace_extension(".png");
    SCOPED_TRACE(png.string());
    ++checked;

    std::ifstream in(entry.path(), std::ios::binary);
    const std::string text(std::istreambuf_iterator<char>(in), {});
    auto script = parse_script(text);
    ASSERT_TRUE(std::holds_alternative<std::vector<ScriptLine>>(script));
    auto last = std::make_unique<Screen>();
    const SnapshotSink keep_last = [&](const Screen& s, uint64_t) { last->pixels = s.pixels; };
    run_headless(kScreenshotDate, std::get<std::vector<ScriptLine>>(script), kDefaultMaxPolls,
                 keep_last);

    const auto committed = read_png_indices(png.string());
    ASSERT_TRUE(committed) << "cannot read it; draw it with scripts/screenshots";
    const auto [differs, unused] =
        std::mismatch(last->pixels.begin(), last->pixels.end(), committed->begin());
    const auto first = differs - last->pixels.begin();
    EXPECT_EQ(differs, last->pixels.end())
        << "differs from the program's picture first at x " << first % kWidth << ", y "
        << first / kWidth << "; draw it again with scripts/screenshots";
  }
  EXPECT_GE(checked, 3);
}

}  // namespace
}  // namespace ulm
