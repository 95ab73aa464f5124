// ulmclock-eclipses: the clock's eclipses over a span of years, optionally
// against the real ones.
#include <iostream>
#include <string>
#include <vector>

#include "eclipse_list/eclipses_cli.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  return ulm::run_eclipses_cli(args, std::cout, std::cerr, ULM_CANON_DIR);
}
