// The whole command line of ulmclock-eclipses: the real sky over a place
// (--sky, --at) here, everything else by the eclipse list's own.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "sky/zone_clock_tzdata.h"

namespace ulm {

// As run_eclipses_cli, with --sky and --at besides, their legal times from
// the time zone database in the folder `zoneinfo`.
int run_eclipses_program(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                         const std::string& default_data_dir,
                         const std::string& zoneinfo = kZoneinfoFolder);

}  // namespace ulm
