// The page's layer of the real sky's hands (real-sky.js, through the
// bridge): drawn by the clock's own drawing code on a screen of its own and
// handed over as RGBA, the pixels it leaves alone transparent, for a canvas
// laid over the picture's. The picture's own canvas never holds it.
#include <emscripten.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "draw/real_sky_layer.h"
#include "screen/screen.h"

namespace {

// No palette index: a pixel the layer does not draw.
constexpr uint8_t kUntouched = 0xFF;

}  // namespace

// The layer for the three real hands (degrees clockwise from "24"): 640 x
// 480 RGBA bytes, row by row, valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const uint32_t* ulm_real_layer(double sun, double moon,
                                                               double dragon) {
  static const auto layer = std::make_unique<ulm::Screen>();
  static std::vector<uint32_t> rgba(static_cast<size_t>(ulm::kWidth) * ulm::kHeight);
  layer->pixels.fill(kUntouched);
  ulm::draw_real_sky(*layer, {sun, moon, dragon});
  for (size_t i = 0; i < rgba.size(); ++i) {
    const uint8_t p = layer->pixels[i];
    if (p == kUntouched) {
      rgba[i] = 0;
      continue;
    }
    // Little-endian memory: red first, alpha last.
    const uint32_t c = ulm::kPalette[p & 15];
    rgba[i] = 0xFF000000u | ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
  }
  return rgba.data();
}
