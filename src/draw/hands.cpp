#include "draw/hands.h"

#include <cmath>

#include "astro/eclipse.h"
#include "draw/colour.h"
#include "draw/dial.h"

namespace ulm {

namespace {

constexpr double kHandPi = 3.1415926535;

constexpr double kZoneHalfWidth = kTotalSolar;     // total eclipse within this of a node
constexpr double kLimitHalfWidth = kPartialSolar;  // no eclipse beyond this
constexpr double kZoneRadius = 170;
constexpr double kLimitRadius = 190;

// A hand at a non-finite angle has no direction: its points would be NaN, and
// a fill seeded at NaN has no place to start. Such a hand is left out.
bool drawable(double angle) {
  return std::isfinite(angle);
}

// A ring around the tip and its fill. The fill stops only at the hand's own
// colour, so whatever other hand runs through the tip is painted over and
// the disc comes out solid.
void draw_tip(Screen& s, PointF tip, double tip_radius, int colour) {
  draw_circle(s, tip.x, tip.y, static_cast<float>(tip_radius), colour);
  flood_fill(s, colour, colour);
}

// Line from the centre, then the tip.
void draw_hand(Screen& s, PointF end, PointF tip, double tip_radius, int colour) {
  draw_line(s, kDialCentreX, kDialCentreY, end.x, end.y, colour);
  draw_tip(s, tip, tip_radius, colour);
}

}  // namespace

PointF dial_point(double u, double radius) {
  const double radians = kHandPi * u / 180.0;
  const double x = kDialCentreX + radius * std::cos(radians);
  const double y = kDialCentreY - radius * std::sin(radians);
  // |radius| stays within the screen, so both fit a float (a NaN stays NaN).
  return {static_cast<float>(x), static_cast<float>(y)};
}

PointF sun_point(float angle, double radius) {
  const float u = 90.0f - angle;
  return dial_point(u, radius);
}

PointF hand_point(double angle, double radius) {
  return dial_point(90.0 - angle, radius);
}

std::array<Segment, 4> dragon_lines(double angle) {
  const double up = 90.0 - angle;     // towards the node the hand points at
  const double down = 270.0 - angle;  // the opposite node
  auto line = [&](double offset, double radius) {
    return Segment{dial_point(up + offset, radius), dial_point(down + offset, radius)};
  };
  return {line(-kZoneHalfWidth, kZoneRadius), line(kZoneHalfWidth, kZoneRadius),
          line(-kLimitHalfWidth, kLimitRadius), line(kLimitHalfWidth, kLimitRadius)};
}

void draw_sun_hand(Screen& s, float angle, float colour) {
  const int c = palette_index(colour);
  set_colour(s, c);
  if (!drawable(angle)) return;
  draw_hand(s, sun_point(angle, kSunLength), sun_point(angle, kSunTip), kSunTipRadius, c);
}

void draw_moon_hand(Screen& s, double angle, float colour) {
  if (!drawable(angle)) return;
  draw_hand(s, hand_point(angle, kMoonLength), hand_point(angle, kMoonTip), kMoonTipRadius,
            palette_index(colour));
}

size_t draw_moon_hand_pixels(Screen& s, double angle, float colour, uint32_t* line) {
  if (!drawable(angle)) return 0;
  const int c = palette_index(colour);
  const PointF end = hand_point(angle, kMoonLength);
  const size_t n = draw_line_pixels(s, kDialCentreX, kDialCentreY, end.x, end.y, c, 0xFFFF, line);
  draw_tip(s, hand_point(angle, kMoonTip), kMoonTipRadius, c);
  return n;
}

void draw_dragon_hand(Screen& s, double angle, float colour) {
  if (!drawable(angle)) return;
  const int c = palette_index(colour);
  const std::array<Segment, 4> lines = dragon_lines(angle);
  for (size_t i = 0; i < lines.size(); ++i) {
    draw_line(s, lines[i].from.x, lines[i].from.y, lines[i].to.x, lines[i].to.y, c,
              kDragonPatterns[i]);
  }
}

}  // namespace ulm
