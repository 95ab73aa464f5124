// A screen opened on the scripted in-memory keyboard, for tests of the text
// grid and the line input.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "front/headless/memory_backend.h"
#include "screen/screen.h"
#include "screen/text_dump.h"

namespace ulm::testing {

class ScreenFixture : public ::testing::Test {
 protected:
  ScreenFixture() { open_screen(s, backend); }

  // Row r (1..30) of the text dump.
  std::string row(int r) const { return text_row(screen_text(s), r); }
  void expect_cursor(int r, int c) const {
    EXPECT_EQ(s.row, r);
    EXPECT_EQ(s.col, c);
  }

  MemoryTerminal backend;
  std::unique_ptr<Screen> screen = std::make_unique<Screen>();
  Screen& s = *screen;
};

}  // namespace ulm::testing
