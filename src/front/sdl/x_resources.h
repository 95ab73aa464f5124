// The X server's resource database, where desktops state their settings
// (Xft.dpi among them); and the one X error the window lets pass.
#pragma once

#include <optional>
#include <string>

namespace ulm {

// The resources as the X server keeps them (the text `xrdb -query` shows),
// read over a connection of its own to $DISPLAY; nothing where there is no
// X display, no resources, or the program is built without Xlib.
std::optional<std::string> x_resources();

// SDL wakes its wait for events by a message it sends to the window over a
// second connection to the display. The X server may take that message only
// after the window is gone (destroyed over the first connection as the
// program ends), and the error, read as SDL closes that connection, would
// end the program through Xlib's default handler with status 1. Installed
// before SDL opens the display (SDL hands every error it does not expect on
// to the handler it found), this lets that error pass, BadWindow of a
// SendEvent, and leaves every other to Xlib's default. Nothing without Xlib.
void pass_late_wakeup_errors();

}  // namespace ulm
