// The program's main line: introduction, observation cycle, search, ending.
#pragma once

#include "screen/screen.h"

namespace ulm {

// How the program begins: with the introduction and the dialogue, or with
// the clock at the present minute (by the system clock), kept current.
enum class Start { Dialogue, Now };

// Runs the whole program on an opened screen; returns after the ending
// screen's key, or at once when its terminal ends it (a closed window), with
// the status the program ends with (end_status).
int run_clock(Screen& s, Start start = Start::Dialogue);

}  // namespace ulm
