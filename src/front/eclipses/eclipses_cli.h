// The command line of ulmclock-eclipses: the clock's eclipse windows over a
// span of years, and their comparison with the real eclipses.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace ulm {

// Runs the program on its arguments (without the program name); returns the
// exit status: 0 done, 1 the canon data cannot be used, 2 bad arguments
// (a one-line message on `err`).
int run_eclipses_cli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                     const std::string& default_data_dir);

}  // namespace ulm
