// The program in a desktop window.
//
//   ulmclock [--help | --version]
//
// Any other argument is ignored.

#include <cstdio>
#include <cstring>
#include <memory>

#include "app/icon.h"
#include "app/main_line.h"
#include "front/sdl/window_sdl.h"
#include "screen/screen.h"

namespace {

// The window's icon, the same picture as the installed icon files.
constexpr int kWindowIconSize = 64;

constexpr char kHelp[] =
    "usage: ulmclock [--help | --version]\n"
    "\n"
    "The astronomical clock of Ulm's town hall in a window: enter a date and a\n"
    "time of day in GMT, see the sun, moon and dragon hands, and let the clock\n"
    "run to the next solar or lunar eclipse. The program speaks German.\n"
    "\n"
    "Keys:\n"
    "  Enter            accept an answer, or the default in parentheses;\n"
    "                   during a search: pause it\n"
    "  B                at the choice prompt: search for the next eclipse\n"
    "  + / -            search into the future / into the past\n"
    "  S                stop; a further key ends the program\n"
    "  N                at the choice prompt: a new date\n"
    "  F11, Alt+Enter   full screen on and off\n"
    "  Alt+F4           end the program at once\n"
    "\n"
    "See ulmclock(1).\n";

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--version") == 0) {
      std::printf("ulmclock %s\n", ULM_VERSION);
      return 0;
    }
    if (std::strcmp(argv[i], "--help") == 0) {
      std::fputs(kHelp, stdout);
      return 0;
    }
  }

  const ulm::IconImage icon = ulm::clock_icon(kWindowIconSize);
  std::unique_ptr<ulm::SdlBackend> backend;
  try {
    backend = std::make_unique<ulm::SdlBackend>(icon.rgba.data(), icon.size);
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
