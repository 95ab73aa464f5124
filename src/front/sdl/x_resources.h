// The X server's resource database, where desktops state their settings
// (Xft.dpi among them).
#pragma once

#include <optional>
#include <string>

namespace ulm {

// The resources as the X server keeps them (the text `xrdb -query` shows),
// read over a connection of its own to $DISPLAY; nothing where there is no
// X display, no resources, or the program is built without Xlib.
std::optional<std::string> x_resources();

}  // namespace ulm
