#include "app/icon.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

#include "app/dialogue.h"
#include "astro/clock_epoch.h"
#include "draw/dial.h"
#include "front/memory/memory_backend.h"

namespace ulm {

namespace {

// The disc holds the ring (radius 210) and the hour labels around it, which
// reach radius 222; the header and the eclipse's name begin at 229.
constexpr int kIconRadius = 224;

// The eclipse is the clock's epoch: moment 0, shown at its time of day.
constexpr double kEclipseHours = kEpochHours;

double to_linear(uint8_t v) {
  const double c = v / 255.0;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

uint8_t to_srgb(double linear) {
  const double c = linear <= 0.0031308 ? linear * 12.92 : 1.055 * std::pow(linear, 1 / 2.4) - 0.055;
  return static_cast<uint8_t>(std::lround(std::clamp(c, 0.0, 1.0) * 255));
}

// How much of source pixel `i` (of `source` pixels) falls into each of the
// `size` target pixels: target pixel t covers [t * source / size,
// (t + 1) * source / size).
struct Share {
  int target;
  double amount;
};
std::vector<std::vector<Share>> shares(int source, int size) {
  std::vector<std::vector<Share>> out(static_cast<size_t>(source));
  const double step = static_cast<double>(source) / size;
  for (int t = 0; t < size; ++t) {
    const double from = t * step;
    const double to = (t + 1) * step;
    for (int i = static_cast<int>(std::floor(from)); i < source && i < to; ++i) {
      const double amount = std::min<double>(i + 1, to) - std::max<double>(i, from);
      if (amount > 0) out[static_cast<size_t>(i)].push_back({t, amount});
    }
  }
  return out;
}

}  // namespace

void draw_icon_clock(Screen& s) {
  MemoryBackend backend;
  open_screen(s, backend);
  RunState state;
  state.moment = 0;
  state.entered_hours = kEclipseHours;
  show_moment(s, state, Display::First);
  s.backend = nullptr;  // the backend ends here
}

IconImage scale_disc(const Screen& s, int cx, int cy, int radius, int size) {
  const int side = 2 * radius + 1;
  const auto share = shares(side, size);
  std::array<std::array<double, 3>, 16> linear{};
  for (size_t i = 0; i < kPalette.size(); ++i) {
    for (int k = 0; k < 3; ++k) {
      linear[i][static_cast<size_t>(k)] =
          to_linear(static_cast<uint8_t>(kPalette[i] >> (16 - 8 * k)));
    }
  }

  // Per target pixel: covered area, then red, green, blue weighted by it.
  std::vector<std::array<double, 4>> sum(static_cast<size_t>(size) * size);
  for (int y = 0; y < side; ++y) {
    const int sy = cy - radius + y;
    for (int x = 0; x < side; ++x) {
      const int sx = cx - radius + x;
      const int dx = sx - cx;
      const int dy = sy - cy;
      if (dx * dx + dy * dy > radius * radius) continue;
      uint8_t index = 0;
      if (sx >= 0 && sx < kWidth && sy >= 0 && sy < kHeight) index = s.pixel(sx, sy) & 15;
      const auto& colour = linear[index];
      for (const Share& row : share[static_cast<size_t>(y)]) {
        for (const Share& col : share[static_cast<size_t>(x)]) {
          auto& acc = sum[static_cast<size_t>(row.target) * size + col.target];
          const double w = row.amount * col.amount;
          acc[0] += w;
          for (size_t k = 0; k < 3; ++k) acc[k + 1] += w * colour[k];
        }
      }
    }
  }

  IconImage image{size, std::vector<uint8_t>(static_cast<size_t>(size) * size * 4)};
  const double step = static_cast<double>(side) / size;
  const double area = step * step;
  for (size_t p = 0; p < sum.size(); ++p) {
    const auto& acc = sum[p];
    uint8_t* out = &image.rgba[p * 4];
    if (acc[0] > 0) {
      for (size_t k = 0; k < 3; ++k) out[k] = to_srgb(acc[k + 1] / acc[0]);
    }
    out[3] = static_cast<uint8_t>(std::lround(std::min(acc[0] / area, 1.0) * 255));
  }
  return image;
}

IconImage clock_icon(int size) {
  // Too big for the stack.
  auto screen = std::make_unique<Screen>();
  draw_icon_clock(*screen);
  return scale_disc(*screen, kDialCentreX, kDialCentreY, kIconRadius, size);
}

}  // namespace ulm
