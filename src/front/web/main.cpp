// The program on a web page (WebAssembly): the canvas backend, then the same
// main line as the desktop window.

#include <memory>

#include "app/main_line.h"
#include "front/web/web_canvas.h"
#include "screen/screen.h"

int main() {
  static ulm::WebCanvasBackend backend;
  // The screen holds the whole picture: too big for the stack.
  auto screen = std::make_unique<ulm::Screen>();
  ulm::open_screen(*screen, backend);
  ulm::run_clock(*screen);
  backend.program_ended();
  return 0;
}
