// The program in a desktop window.
//
//   ulmclock [--now] [--pace STEPS | --pace max] [--scale N] [--real-sky]
//            [--help | --version]
//
// Any other argument is an error (status 2).

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "app/main_line.h"
#include "app/pace.h"
#include "app/port.h"
#include "draw/icon.h"
#include "front/sdl/window_layout.h"
#include "front/sdl/window_sdl.h"
#include "portable/file_write.h"
#include "portable/terminal_text.h"
#include "screen/screen.h"

namespace {

// The window's icon, the same picture as the installed icon file of its
// size, the size task bars show.
constexpr int kWindowIconSize = 48;

constexpr char kHelp[] =
    "usage: ulmclock [--now] [--pace STEPS | --pace max] [--scale N] [--real-sky]\n"
    "                [--help | --version]\n"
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
    "  F2               the real sky's hands on the dial on and off\n"
    "  F11, Alt+Enter   full screen on and off\n"
    "  Alt+F4           end the program at once\n"
    "\n"
    "Options:\n"
    "  --now            open at the present minute: the clock as the computer's\n"
    "                   clock shows the time (GMT), kept current while it waits\n"
    "                   at the choice prompt; N there leads to the dialogue\n"
    "  --pace STEPS     the search takes STEPS half-hour steps a second (48: a\n"
    "                   day a second), from one step an hour to 1000000, in\n"
    "                   decimal digits with at most one point;\n"
    "                   \"max\" (the default) runs it as fast as the computer\n"
    "                   draws\n"
    "  --scale N        the desktop's scale (1 to 8) for the window's first size\n"
    "  --real-sky       open with the real sky's hands on the dial (F2 switches\n"
    "                   them): a ring where the true Sun's and the true Moon's\n"
    "                   hands would stand, a dotted line along the Moon's true\n"
    "                   node line, at every moment the clock shows\n"
    "\n"
    "The window opens as large as fits the display in the desktop's logical\n"
    "pixels (its scale from Xft.dpi, GDK_SCALE or the compositor); --scale N or\n"
    "ULMCLOCK_SCALE=N (1 to 8) sets that scale instead.\n"
    "\n"
    "See ulmclock(1).\n";

// A command line the program cannot follow: says why, and ends with status 2.
int usage_error(const std::string& problem) {
  std::fprintf(stderr,
               "ulmclock: %s\n"
               "usage: ulmclock [--now] [--pace STEPS | --pace max] [--scale N] [--real-sky]\n"
               "                [--help | --version]\n",
               ulm::terminal_safe(problem).c_str());
  return 2;
}

// After --help or --version: 0 when the text arrived on standard output, 1
// (with the reason) when it did not.
int finish_text() {
  ulm::StandardOutput out;
  return out.finish("ulmclock", 0, 1);
}

}  // namespace

int main(int argc, char** argv) {
  double pace = 0;
  ulm::Start start = ulm::Start::Dialogue;
  bool real_sky = false;
  // The user's setting of the desktop's scale: the command line's over the
  // environment's.
  int scale = 0;
  if (const char* env = std::getenv("ULMCLOCK_SCALE"); env != nullptr && env[0] != '\0') {
    if (const std::optional<int> s = ulm::parse_scale(env)) {
      scale = *s;
    } else {
      std::fprintf(stderr, "ulmclock: ULMCLOCK_SCALE=%s is no scale from 1 to %d; ignored\n",
                   ulm::terminal_safe(env).c_str(), ulm::kMaxScale);
    }
  }
  // --help wins wherever it stands, as in the other programs.
  for (int i = 1; i < argc; ++i) {
    if (std::string_view(argv[i]) == "--help") {
      std::fputs(kHelp, stdout);
      return finish_text();
    }
  }
  std::set<std::string> given;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--version") {
      std::printf("ulmclock %s\n", ULM_VERSION);
      return finish_text();
    }
    // Each option says one thing once: a second one would silently win.
    if ((arg == "--now" || arg == "--pace" || arg == "--scale" || arg == "--real-sky") &&
        !given.insert(arg).second) {
      return usage_error(arg + " is given twice");
    }
    if (arg == "--now") {
      start = ulm::Start::Now;
      continue;
    }
    if (arg == "--real-sky") {
      real_sky = true;
      continue;
    }
    if ((arg == "--pace" || arg == "--scale") && i + 1 == argc) {
      return usage_error(arg + " needs a value");
    }
    if (arg == "--pace") {
      const std::string value = argv[++i];
      const std::optional<double> asked = ulm::parse_pace(value);
      if (!asked) {
        return usage_error("--pace needs a number of steps a second from one an hour (" +
                           std::to_string(ulm::kMinPace) + ") to 1000000, or max, not '" + value +
                           "'");
      }
      pace = *asked;
    } else if (arg == "--scale") {
      const std::string value = argv[++i];
      const std::optional<int> s = ulm::parse_scale(value);
      if (!s) {
        return usage_error("--scale needs a whole number from 1 to " +
                           std::to_string(ulm::kMaxScale) + ", not '" + value + "'");
      }
      scale = *s;
    } else {
      return usage_error("unknown option '" + arg + "'");
    }
  }

  const ulm::IconImage icon = ulm::clock_icon(kWindowIconSize);
  std::unique_ptr<ulm::SdlBackend> backend;
  try {
    backend = std::make_unique<ulm::SdlBackend>(icon.rgba.data(), icon.size, scale, real_sky);
  } catch (const ulm::WindowUnavailable& e) {
    std::fprintf(stderr, "ulmclock: cannot open the window: %s\n",
                 ulm::terminal_safe(e.what()).c_str());
    std::fprintf(stderr, "ulmclock: it runs only in a graphical desktop session\n");
    return 1;
  }
  // Page Up and Page Down set the pace; every search, when it ends at a
  // prompt, reports its steps and time where ULMCLOCK_REPORT_SEARCHES is set
  // (the window test reads it).
  ulm::PortOptions options;
  options.pace_keys = true;
  const char* report = std::getenv("ULMCLOCK_REPORT_SEARCHES");
  options.report_searches = report != nullptr && report[0] != '\0';
  ulm::Port port(*backend, options);
  port.set_pace(pace);
  // The screen holds the whole picture: too big for the stack.
  auto screen = std::make_unique<ulm::Screen>();
  ulm::open_screen(*screen, port);
  return ulm::run_clock(*screen, start);
}
