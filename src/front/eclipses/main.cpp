// ulmclock-eclipses: the clock's eclipses over a span of years, optionally
// against the real ones, and the real sky over a place.
#include <algorithm>
#include <filesystem>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "front/eclipses/sky_cli.h"
#include "portable/file_write.h"
#include "portable/terminal_text.h"

namespace {

// Where the canons are when nothing else is asked for: installed, they lie
// at ULM_INSTALLED_CANON_DIR relative to the program's folder (so that any
// install prefix works); run from the build tree, they are the source tree's.
std::string default_canon_dir() {
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (!error) {
    const std::filesystem::path installed = program.parent_path() / ULM_INSTALLED_CANON_DIR;
    if (std::filesystem::is_directory(installed, error)) return installed.lexically_normal();
  }
  return ULM_CANON_DIR;
}

// Standard output lost: a failure of the machine, as unusable canon data is.
constexpr int kWriteError = 1;

}  // namespace

int main(int argc, char** argv) {
  ulm::StandardOutput out;
  const std::vector<std::string> args(argv + 1, argv + argc);
  const bool help = std::find(args.begin(), args.end(), "--help") != args.end();
  if (!help && std::find(args.begin(), args.end(), "--version") != args.end()) {
    std::cout << "ulmclock-eclipses " ULM_VERSION "\n";
    return out.finish("ulmclock-eclipses", 0, kWriteError);
  }
  // The messages are gathered and shown safely (terminal_safe): they quote
  // the arguments, which may hold a terminal's escape sequences.
  std::ostringstream messages;
  const int status = ulm::run_eclipses_program(args, std::cout, messages, default_canon_dir());
  std::cerr << ulm::terminal_safe(messages.str(), true);
  return out.finish("ulmclock-eclipses", status, kWriteError);
}
