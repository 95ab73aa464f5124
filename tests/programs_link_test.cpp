// What the built programs link: the eclipse list stands on the astronomy
// alone, without the screen, the drawing or a window system.
#include <gtest/gtest.h>

#include <string>

#include "command_run.h"

namespace {

using ulm::testing::run_command;

const std::string kEclipseList = std::string(ULM_BINARY_DIR) + "/ulmclock-eclipses";

TEST(ProgramsLink, EclipseListNeedsNoWindowSystem) {
  const auto ldd = run_command("ldd " + kEclipseList + " 2>&1");
  ASSERT_EQ(ldd.status, 0) << ldd.output;
  for (const char* library : {"SDL", "libX", "wayland", "stb"}) {
    EXPECT_EQ(ldd.output.find(library), std::string::npos) << library << " in\n" << ldd.output;
  }
}

TEST(ProgramsLink, EclipseListHasNoScreenOrDrawing) {
  const auto nm = run_command("nm -C " + kEclipseList + " 2>&1");
  ASSERT_EQ(nm.status, 0) << nm.output;
  for (const char* symbol : {"ulm::clear_screen", "ulm::draw_", "ulm::print_text", "ulm::Backend",
                             "ulm::show_moment", "ulm::kFont"}) {
    EXPECT_EQ(nm.output.find(symbol), std::string::npos) << symbol;
  }
  // The astronomy is there.
  EXPECT_NE(nm.output.find("ulm::hand_angles"), std::string::npos);
}

}  // namespace
