// The program in a desktop window.

#include <cstdio>
#include <memory>

#include "app/main_line.h"
#include "front/window_sdl.h"
#include "screen/screen.h"

int main() {
  std::unique_ptr<ulm::SdlBackend> backend;
  try {
    backend = std::make_unique<ulm::SdlBackend>();
  } catch (const ulm::WindowUnavailable& e) {
    std::fprintf(stderr, "ulmclock: cannot open the window: %s\n", e.what());
    std::fprintf(stderr, "ulmclock: it runs only in a graphical desktop session\n");
    return 1;
  }
  try {
    // The screen holds the whole picture: too big for the stack.
    auto screen = std::make_unique<ulm::Screen>();
    ulm::open_screen(*screen, *backend);
    ulm::run_clock(*screen);
  } catch (const ulm::QuitProgram& quit) {
    return quit.status;
  }
  return 0;
}
