/*
 * Opens the default display just long enough to copy its resource text.
 */
#include "front/sdl/x_resources.h"

#ifdef ULM_HAVE_X11
#include <X11/Xlib.h>
#endif

namespace ulm {

std::optional<std::string> x_resources() {
#ifdef ULM_HAVE_X11
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return std::nullopt;
  std::optional<std::string> text;
  // Xlib owns this string and frees it in XCloseDisplay, so the copy comes first.
  if (const char* resources = XResourceManagerString(display)) text = resources;
  XCloseDisplay(display);
  return text;
#else
  return std::nullopt;
#endif
}

}  // namespace ulm
