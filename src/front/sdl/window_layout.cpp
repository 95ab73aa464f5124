#include "front/sdl/window_layout.h"

#include <algorithm>
#include <cmath>

namespace ulm {

Placement picture_placement(Size out) {
  const int factor = std::min(out.w / kWidth, out.h / kHeight);
  Placement p;
  if (factor >= 1) {
    p.dst.w = kWidth * factor;
    p.dst.h = kHeight * factor;
  } else {
    // 4:3 in units of 4 x 3 pixels.
    const int unit = std::max(0, std::min(out.w / 4, out.h / 3));
    p.dst.w = 4 * unit;
    p.dst.h = 3 * unit;
    p.smooth = true;
  }
  p.dst.x = (out.w - p.dst.w) / 2;
  p.dst.y = (out.h - p.dst.h) / 2;
  return p;
}

namespace {

constexpr double kPlainDpi = 96;

// Device pixels per logical pixel.
double logical_scale(double pixels_per_unit, double dpi) {
  if (pixels_per_unit > 1) return pixels_per_unit;
  if (dpi >= 1.5 * kPlainDpi) return std::floor(dpi / kPlainDpi + 0.5);
  return 1;
}

}  // namespace

Size initial_window_size(Size usable, double pixels_per_unit, double dpi) {
  const double density = pixels_per_unit > 0 ? pixels_per_unit : 1;
  const double scale = logical_scale(density, dpi);
  // The room in device pixels.
  const double room_w = usable.w * kInitialShare * density;
  const double room_h = usable.h * kInitialShare * density;
  const auto multiples = [&](double step) {
    return std::min(std::floor(room_w / (kWidth * step)), std::floor(room_h / (kHeight * step)));
  };
  // Whole logical multiples; in device pixels the factor has to be whole
  // too, which a scale of 1.5 rounds up where there is room.
  double factor = scale * multiples(scale);
  const double most = multiples(1);
  factor = std::ceil(factor) <= most ? std::ceil(factor) : std::floor(factor);
  if (factor < 1) factor = most;
  double w = 0;
  double h = 0;
  if (factor >= 1) {
    // Rounded up: a window unit of 1.5 pixels must not leave the picture a
    // pixel short of its factor.
    w = std::ceil(kWidth * factor / density);
    h = std::ceil(kHeight * factor / density);
  } else {
    const double unit = std::floor(std::min(room_w / 4, room_h / 3));
    w = 4 * unit / density;
    h = 3 * unit / density;
  }
  return Size{std::max(kMinWindowSize.w, static_cast<int>(std::lround(w))),
              std::max(kMinWindowSize.h, static_cast<int>(std::lround(h)))};
}

std::optional<Key> control_key(char letter, Modifiers mods) {
  if (!mods.ctrl || mods.alt || mods.gui || letter < 'a' || letter > 'z') return std::nullopt;
  return Key{static_cast<uint8_t>(letter - 'a' + 1), 0};
}

bool toggles_full_screen(bool f11, bool enter, Modifiers mods) {
  return f11 || (enter && mods.alt && !mods.ctrl && !mods.gui);
}

}  // namespace ulm
