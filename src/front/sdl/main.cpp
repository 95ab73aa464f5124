// The program in a desktop window.
//
//   ulmclock [--pace STEPS | --pace max] [--scale N] [--help | --version]
//
// Any other argument is ignored.

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>

#include "app/icon.h"
#include "app/main_line.h"
#include "front/sdl/window_layout.h"
#include "front/sdl/window_sdl.h"
#include "screen/screen.h"

namespace {

// The window's icon, the same picture as the installed icon file of its
// size, the size task bars show.
constexpr int kWindowIconSize = 48;

constexpr char kHelp[] =
    "usage: ulmclock [--pace STEPS | --pace max] [--scale N] [--help | --version]\n"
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
    "  Page Up/Down     the search's pace: faster / slower\n"
    "  F11, Alt+Enter   full screen on and off\n"
    "  Alt+F4           end the program at once\n"
    "\n"
    "Options:\n"
    "  --pace STEPS     the search takes at most STEPS half-hour steps a second\n"
    "                   and shows each (48: a day a second); \"max\" (the default)\n"
    "                   runs it as fast as the computer draws\n"
    "  --scale N        the desktop's scale (1 to 8) for the window's first size\n"
    "\n"
    "The window opens as large as fits the display in the desktop's logical\n"
    "pixels (its scale from Xft.dpi, GDK_SCALE or the compositor); --scale N or\n"
    "ULMCLOCK_SCALE=N (1 to 8) sets that scale instead.\n"
    "\n"
    "See ulmclock(1).\n";

// The pace of --pace: steps a second, 0 for "max"; nothing when it is neither.
std::optional<double> parse_pace(const char* text) {
  if (std::strcmp(text, "max") == 0) return 0.0;
  char* end = nullptr;
  const double pace = std::strtod(text, &end);
  if (end == text || *end != '\0' || !(pace > 0) || !std::isfinite(pace)) return std::nullopt;
  return pace;
}

}  // namespace

int main(int argc, char** argv) {
  double pace = 0;
  // The user's setting of the desktop's scale: the command line's over the
  // environment's.
  int scale = 0;
  if (const char* env = std::getenv("ULMCLOCK_SCALE"); env != nullptr && env[0] != '\0') {
    if (const std::optional<int> s = ulm::parse_scale(env)) {
      scale = *s;
    } else {
      std::fprintf(stderr, "ulmclock: ULMCLOCK_SCALE=%s is no scale from 1 to %d; ignored\n", env,
                   ulm::kMaxScale);
    }
  }
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--pace") == 0) {
      const std::optional<double> asked = i + 1 < argc ? parse_pace(argv[++i]) : std::nullopt;
      if (!asked) {
        std::fprintf(stderr, "ulmclock: --pace needs a number of steps a second above 0, or max\n");
        return 2;
      }
      pace = *asked;
      continue;
    }
    if (std::strcmp(argv[i], "--scale") == 0) {
      const std::optional<int> s = i + 1 < argc ? ulm::parse_scale(argv[i + 1]) : std::nullopt;
      if (!s) {
        std::fprintf(stderr, "ulmclock: --scale needs a whole number from 1 to %d\n",
                     ulm::kMaxScale);
        return 2;
      }
      scale = *s;
      ++i;
      continue;
    }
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
    backend = std::make_unique<ulm::SdlBackend>(icon.rgba.data(), icon.size, scale);
  } catch (const ulm::WindowUnavailable& e) {
    std::fprintf(stderr, "ulmclock: cannot open the window: %s\n", e.what());
    std::fprintf(stderr, "ulmclock: it runs only in a graphical desktop session\n");
    return 1;
  }
  backend->set_pace(pace);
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
