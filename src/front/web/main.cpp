// The program on a web page (WebAssembly): the canvas backend, then the same
// main line as the desktop window.

#include <emscripten.h>

#include <memory>
#include <string>
#include <variant>

#include "app/main_line.h"
#include "front/headless/headless.h"
#include "front/web/web_canvas.h"
#include "screen/screen.h"

// The page address's key script (?keys=), as the headless tool reads one:
// its length in UTF-8 bytes (-1 when there is none), then the bytes.
EM_JS(int, ulm_web_key_script_length, (), {
  const bytes = Module.ulmExtras.keyScriptBytes();
  return bytes ? bytes.length : -1;
});
EM_JS(void, ulm_web_key_script, (char* out),
      { HEAPU8.set(Module.ulmExtras.keyScriptBytes(), out); });
EM_JS(void, ulm_web_key_script_error, (const char* utf8, int length), {
  Module.ulmExtras.keyScriptError(new TextDecoder().decode(HEAPU8.subarray(utf8, utf8 + length)));
});

int main() {
  static ulm::WebCanvasBackend backend;
  if (const int length = ulm_web_key_script_length(); length >= 0) {
    std::string text(static_cast<size_t>(length), '\0');
    ulm_web_key_script(text.data());
    auto parsed = ulm::parse_script(text);
    if (auto* script = std::get_if<std::vector<ulm::ScriptLine>>(&parsed)) {
      backend.replay(std::move(*script));
    } else {
      const std::string& error = std::get<std::string>(parsed);
      ulm_web_key_script_error(error.data(), static_cast<int>(error.size()));
    }
  }
  // The screen holds the whole picture: too big for the stack.
  auto screen = std::make_unique<ulm::Screen>();
  ulm::open_screen(*screen, backend);
  ulm::run_clock(*screen);
  backend.program_ended();
  return 0;
}
