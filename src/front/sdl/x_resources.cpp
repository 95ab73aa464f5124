/*
 * Copies the resource text over a short-lived connection, and filters Xlib errors through a
 * handler that forwards the rest to the one it replaced.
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
  // The string belongs to the connection, so it is copied before the close frees it.
  if (const char* resources = XResourceManagerString(display)) text = resources;
  XCloseDisplay(display);
  return text;
#else
  return std::nullopt;
#endif
}

#ifdef ULM_HAVE_X11
namespace {

XErrorHandler xlib_default = nullptr;

int pass_late_wakeup(Display* display, XErrorEvent* error) {
  constexpr unsigned char kSendEvent = 25;  // X_SendEvent of Xproto.h
  if (error->error_code == BadWindow && error->request_code == kSendEvent) return 0;
  return xlib_default != nullptr ? xlib_default(display, error) : 0;
}

}  // namespace
#endif

void pass_late_wakeup_errors() {
#ifdef ULM_HAVE_X11
  XErrorHandler before = XSetErrorHandler(pass_late_wakeup);
  // On a second call the previous handler is this one; storing it would make it call itself
  // endlessly.
  if (before != pass_late_wakeup) xlib_default = before;
#endif
}

}  // namespace ulm
