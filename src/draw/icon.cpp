#include "draw/icon.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <numbers>

#include "astro/calendar.h"
#include "astro/clock_epoch.h"
#include "astro/hand_angles.h"
#include "draw/clock.h"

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

// Palette indices of the clock's colours.
constexpr uint8_t kBlack = 0;
constexpr uint8_t kGreen = 2;
constexpr uint8_t kCyan = kHubColour;
constexpr uint8_t kDarkGrey = 8;
constexpr uint8_t kLightGreen = 10;
constexpr uint8_t kYellow = 14;
constexpr uint8_t kWhite = 15;

std::array<std::array<double, 3>, 16> linear_palette() {
  std::array<std::array<double, 3>, 16> linear{};
  for (size_t i = 0; i < kPalette.size(); ++i) {
    for (int k = 0; k < 3; ++k) {
      linear[i][static_cast<size_t>(k)] =
          to_linear(static_cast<uint8_t>(kPalette[i] >> (16 - 8 * k)));
    }
  }
  return linear;
}

// A point of the small icon: the disc of radius 1 around (0, 0), y down.
struct Point {
  double x;
  double y;
};

// The direction of a hand angle (degrees clockwise from 12 o'clock).
Point direction(double degrees) {
  const double a = degrees * std::numbers::pi / 180;
  return {std::sin(a), -std::cos(a)};
}

// One flat shape of the small icon, painted over the ones before it.
struct Shape {
  enum Kind { kDisc, kRing, kStroke, kZone } kind;
  uint8_t colour;
  Point a{};          // disc: centre; stroke: one end
  Point b{};          // stroke: the other end
  double size = 0;    // disc: radius; ring: outer radius; stroke: half width
  double inner = 0;   // ring: inner radius; zone: its radius
  double axis = 0;    // zone: the axis' angle, degrees
  double spread = 0;  // zone: degrees either side of the axis, both ways

  bool covers(Point p) const {
    switch (kind) {
      case kDisc:
        return std::hypot(p.x - a.x, p.y - a.y) <= size;
      case kRing: {
        const double r = std::hypot(p.x, p.y);
        return r >= inner && r <= size;
      }
      case kStroke: {
        const double dx = b.x - a.x;
        const double dy = b.y - a.y;
        const double t =
            std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
        return std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy) <= size;
      }
      case kZone: {
        if (std::hypot(p.x, p.y) > inner) return false;
        const Point d = direction(axis);
        // The angle between the point and the axis line, either way along it.
        const double along = std::abs(p.x * d.x + p.y * d.y);
        const double across = std::abs(p.x * d.y - p.y * d.x);
        return std::atan2(across, along) <= spread * std::numbers::pi / 180;
      }
    }
    return false;
  }
};

// The clock at the eclipse for a small size: the dial's ring as a broad
// white band on black with a dark rim, so that it stands out on light and
// dark panels alike; the dragon's eclipse zone as a filled green band
// instead of four thin lines; the sun and moon hands as broad strokes with
// large discs; a large hub. Stroke widths are whole pixels or more.
std::vector<Shape> small_icon_shapes(int size) {
  const double px = 2.0 / size;  // one icon pixel
  const HandAngles hands = hand_angles(0);
  const double ring_out = 1 - px;
  const double ring_in = ring_out - std::max(px, 0.09);
  const double hand = std::max(0.5 * px, 0.035);  // half width
  const Point centre{0, 0};
  const auto at = [](double angle, double r) {
    const Point d = direction(angle);
    return Point{d.x * r, d.y * r};
  };
  std::vector<Shape> shapes;
  shapes.push_back({Shape::kDisc, kBlack, centre, {}, 1});
  shapes.push_back({Shape::kRing, kWhite, {}, {}, ring_out, ring_in});
  if (size >= 32) {
    // The four main hours (24, 06, 12, 18).
    for (const double a : {0.0, 90.0}) {
      shapes.push_back({Shape::kStroke, kDarkGrey, at(a, ring_in), at(a + 180, ring_in), 0.5 * px});
    }
  }
  shapes.push_back({Shape::kZone, kGreen, {}, {}, 0, ring_in, hands.dragon, 12});
  shapes.push_back({Shape::kStroke, kLightGreen, at(hands.dragon, ring_in),
                    at(hands.dragon + 180, ring_in), hand * 0.75});
  const double sun_r = std::max(2.0 * px, 0.15);
  const double moon_r = std::max(1.6 * px, 0.12);
  const double sun_at = ring_in - sun_r - px;
  const double moon_at = sun_at - sun_r - moon_r - 0.5 * px;
  shapes.push_back({Shape::kStroke, kYellow, centre, at(hands.moon, moon_at), hand});
  shapes.push_back({Shape::kStroke, kWhite, centre, at(hands.sun, sun_at), hand});
  shapes.push_back({Shape::kDisc, kYellow, at(hands.moon, moon_at), {}, moon_r});
  shapes.push_back({Shape::kDisc, kWhite, at(hands.sun, sun_at), {}, sun_r});
  shapes.push_back({Shape::kDisc, kCyan, centre, {}, std::max(1.5 * px, 0.12)});
  return shapes;
}

// Paints the shapes at size x size, each pixel the average light of 16 x 16
// samples; transparent outside the unit disc.
IconImage paint_shapes(const std::vector<Shape>& shapes, int size) {
  constexpr int kSamples = 16;
  const auto linear = linear_palette();
  IconImage image{size, std::vector<uint8_t>(static_cast<size_t>(size) * size * 4)};
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      std::array<double, 3> light{};
      int covered = 0;
      for (int sy = 0; sy < kSamples; ++sy) {
        for (int sx = 0; sx < kSamples; ++sx) {
          const Point p{(x + (sx + 0.5) / kSamples) * 2 / size - 1,
                        (y + (sy + 0.5) / kSamples) * 2 / size - 1};
          int colour = -1;
          for (const Shape& shape : shapes) {
            if (shape.covers(p)) colour = shape.colour;
          }
          if (colour < 0) continue;
          ++covered;
          for (size_t k = 0; k < 3; ++k) light[k] += linear[static_cast<size_t>(colour)][k];
        }
      }
      uint8_t* out = &image.rgba[(static_cast<size_t>(y) * size + x) * 4];
      if (covered > 0) {
        for (size_t k = 0; k < 3; ++k) out[k] = to_srgb(light[k] / covered);
      }
      out[3] = static_cast<uint8_t>(std::lround(255.0 * covered / (kSamples * kSamples)));
    }
  }
  return image;
}

}  // namespace

void draw_icon_clock(Screen& s) {
  open_screen(s);
  // Moment 0 on the epoch's day, which its Julian day of 0 h names exactly.
  const HandAngles hands = hand_angles(0);
  const CalendarDate date = julian_day_to_date(kEpochDayJulian);
  const ClockPicture picture{date.day,  date.month, date.year,   kEclipseHours / 24,
                             hands.sun, hands.moon, hands.dragon};
  draw_picture(s, picture, eclipse_kind(hands.sun, hands.moon, hands.dragon), Display::First);
}

IconImage scale_disc(const Screen& s, int cx, int cy, int radius, int size) {
  const int side = 2 * radius + 1;
  const auto share = shares(side, size);
  const auto linear = linear_palette();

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
  if (size < kDetailedIconSize) return paint_shapes(small_icon_shapes(size), size);
  // Too big for the stack.
  auto screen = std::make_unique<Screen>();
  draw_icon_clock(*screen);
  return scale_disc(*screen, kDialCentreX, kDialCentreY, kIconRadius, size);
}

}  // namespace ulm
