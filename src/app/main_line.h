// The program's main line: introduction, observation cycle, search, ending.
#pragma once

#include "screen/screen.h"

namespace ulm {

// Runs the whole program on an opened screen; returns after the ending
// screen's key. A closed window ends it early with QuitProgram.
void run_clock(Screen& s);

}  // namespace ulm
