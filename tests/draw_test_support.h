// A cleared screen with no keyboard, for tests that only draw.
#pragma once

#include <memory>

#include "screen/screen.h"

namespace ulm::testing {

inline std::unique_ptr<Screen> blank_screen() {
  auto s = std::make_unique<Screen>();
  clear_screen(*s);
  return s;
}

}  // namespace ulm::testing
