// ulmclock-eclipses: the clock's eclipses over a span of years, optionally
// against the real ones, and the real sky over a place.
#include <algorithm>
#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>
#include <vector>

#include "sky/sky_cli.h"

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

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  const bool help = std::find(args.begin(), args.end(), "--help") != args.end();
  if (!help && std::find(args.begin(), args.end(), "--version") != args.end()) {
    std::cout << "ulmclock-eclipses " ULM_VERSION "\n";
    return 0;
  }
  return ulm::run_eclipses_program(args, std::cout, std::cerr, default_canon_dir());
}
