/*
 * Marks a second set of hand angles over a copied clock picture, placed by the clock hands' own
 * geometry so that equal angles coincide.
 */
#include "draw/real_sky_layer.h"

#include <cmath>

#include "draw/hands.h"

namespace ulm {

std::optional<double> shown_julian_day(const Screen& s) {
  if (!s.where.moment) return std::nullopt;
  return s.where.moment->julian_day;
}

void draw_real_sky(Screen& s, const HandAngles& real) {
  if (std::isfinite(real.dragon)) {
    const PointF up = hand_point(real.dragon, kRealNodeReach);
    // Half a turn on: a dragon angle of 30 puts the ends at 30 and 210 degrees.
    const PointF down = hand_point(real.dragon + 180.0, kRealNodeReach);
    draw_line(s, up.x, up.y, down.x, down.y, kRealDragonColour, kRealNodePattern);
  }
  if (std::isfinite(real.moon)) {
    const PointF moon = hand_point(real.moon, kMoonTip);
    draw_circle(s, moon.x, moon.y, static_cast<float>(kRealMoonRing), kRealMoonColour);
  }
  if (std::isfinite(real.sun)) {
    const PointF sun = hand_point(real.sun, kSunTip);
    draw_circle(s, sun.x, sun.y, static_cast<float>(kRealSunRing), kRealSunColour);
  }
}

void draw_real_sky_picture(const Screen& clock, const HandAngles& real, Screen& out) {
  // Only pixels are copied; the clock's text cells and cursor do not reach `out`.
  out.pixels = clock.pixels;
  draw_real_sky(out, real);
}

}  // namespace ulm
