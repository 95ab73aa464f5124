#include "draw/icon.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "astro/calendar.h"
#include "astro/clock_epoch.h"
#include "astro/hand_angles.h"
#include "draw/clock.h"

namespace ulm {

namespace {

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

// The distance of (x, y) from (0, 0); a plain square root, several times
// faster than std::hypot, which guards against overflow the icon's small
// numbers never reach.
double length(double x, double y) {
  return std::sqrt(x * x + y * y);
}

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
        return length(p.x - a.x, p.y - a.y) <= size;
      case kRing: {
        const double r = length(p.x, p.y);
        return r >= inner && r <= size;
      }
      case kStroke: {
        const double dx = b.x - a.x;
        const double dy = b.y - a.y;
        const double t =
            std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
        return length(p.x - a.x - t * dx, p.y - a.y - t * dy) <= size;
      }
      case kZone: {
        if (length(p.x, p.y) > inner) return false;
        const Point d = direction(axis);
        // The angle between the point and the axis line, either way along it.
        const double along = std::abs(p.x * d.x + p.y * d.y);
        const double across = std::abs(p.x * d.y - p.y * d.x);
        return std::atan2(across, along) <= spread * std::numbers::pi / 180;
      }
    }
    return false;
  }

  // Whether any point within `reach` of `p` may be covered: never false for
  // a point that is, so that painting may skip the shape there.
  bool may_reach(Point p, double reach) const {
    switch (kind) {
      case kDisc:
        return length(p.x - a.x, p.y - a.y) <= size + reach;
      case kRing: {
        const double r = length(p.x, p.y);
        return r >= inner - reach && r <= size + reach;
      }
      case kStroke:
        return Shape{kStroke, colour, a, b, size + reach}.covers(p);
      case kZone:
        return length(p.x, p.y) <= inner + reach;
    }
    return true;
  }

  // Whether every point within `reach` of `p` is covered; false where that
  // is not sure.
  bool covers_all(Point p, double reach) const {
    switch (kind) {
      case kDisc:
        return length(p.x - a.x, p.y - a.y) + reach <= size;
      case kRing: {
        const double r = length(p.x, p.y);
        return r - reach >= inner && r + reach <= size;
      }
      case kStroke:
        return size > reach && Shape{kStroke, colour, a, b, size - reach}.covers(p);
      case kZone:
        return false;
    }
    return false;
  }
};

// The clock at the eclipse, drawn for the icon's size rather than scaled
// down from the program's picture, whose one-pixel lines would fade to
// hairs: the dial's ring as a broad white band on black with a dark rim, so
// that it stands out on light and dark panels alike; the dragon's eclipse
// zone as a filled green band instead of four thin lines; the sun and moon
// hands as broad strokes with large discs; a large hub. Every width is a
// share of the icon, and at least a whole pixel, so that the icon is as
// bold at 512 pixels as at 48; larger sizes add the hour lines.
std::vector<Shape> icon_shapes(int size) {
  const double px = 2.0 / size;  // one icon pixel
  const HandAngles hands = hand_angles(0);
  const double ring_out = 1 - std::max(px, 0.02);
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
    // The four main hours (24, 06, 12, 18); from 64 pixels on, all twelve.
    const double line = std::max(0.5 * px, 0.006);
    const double step = size >= 64 ? 30 : 90;
    for (double a = 0; a < 180; a += step) {
      shapes.push_back({Shape::kStroke, kDarkGrey, at(a, ring_in), at(a + 180, ring_in), line});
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

// Paints the shapes at size x size, each pixel the average light of n x n
// samples: 16 x 16 up to 64 pixels, fewer for larger sizes, whose edges
// cross fewer pixels; transparent outside the unit disc. Each sample takes
// the colour of the last shape covering it, looked for among the shapes
// that reach the pixel at all, from the last one back.
IconImage paint_shapes(const std::vector<Shape>& shapes, int size) {
  const int samples = size <= 64 ? 16 : std::max(4, 1024 / size);
  const auto linear = linear_palette();
  // Half a pixel's diagonal, a little more.
  const double reach = 0.75 * 2 / size;
  IconImage image{size, std::vector<uint8_t>(static_cast<size_t>(size) * size * 4)};
  std::vector<const Shape*> near;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const Point middle{(x + 0.5) * 2 / size - 1, (y + 0.5) * 2 / size - 1};
      near.clear();
      bool filled = false;  // by the last shape in `near`
      for (auto shape = shapes.rbegin(); shape != shapes.rend() && !filled; ++shape) {
        if (!shape->may_reach(middle, reach)) continue;
        near.push_back(&*shape);
        filled = shape->covers_all(middle, reach);  // then nothing below shows
      }
      std::array<double, 3> light{};
      int covered = 0;
      const bool whole = filled && near.size() == 1;
      if (whole) {
        // One shape over the whole pixel: every sample its colour.
        covered = samples * samples;
        for (size_t k = 0; k < 3; ++k)
          light[k] = linear[static_cast<size_t>(near[0]->colour)][k] * covered;
      }
      for (int sy = 0; sy < samples && !whole; ++sy) {
        for (int sx = 0; sx < samples; ++sx) {
          const Point p{(x + (sx + 0.5) / samples) * 2 / size - 1,
                        (y + (sy + 0.5) / samples) * 2 / size - 1};
          int colour = -1;
          for (const Shape* shape : near) {
            if (shape->covers(p)) {
              colour = shape->colour;
              break;
            }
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
      out[3] = static_cast<uint8_t>(std::lround(255.0 * covered / (samples * samples)));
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

IconImage clock_icon(int size) {
  return paint_shapes(icon_shapes(size), size);
}

}  // namespace ulm
