// The program's main line: introduction, observation cycle, search, ending.
#pragma once

#include "screen/screen.h"

namespace ulm {

// Runs the whole program on an opened screen; returns after the ending
// screen's key, or at once when its terminal ends it (a closed window), with
// the status the program ends with (end_status).
int run_clock(Screen& s);

}  // namespace ulm
