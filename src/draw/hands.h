// The three hands over the dial: the sun hand, the moon hand and the dragon
// hand, which is drawn as the eclipse zone around the line of the nodes.
//
// Hand angles are degrees clockwise from 12 o'clock around (320, 240).
#pragma once

#include <array>
#include <cstdint>

#include "screen/screen.h"

namespace ulm {

inline constexpr uint16_t kZonePattern = 0x0707;  // five pixels off, three on

// The hands' lines end at these radii; their discs sit a little further out.
inline constexpr double kSunLength = 194;
inline constexpr double kSunTip = 197;  // three pixels beyond the line's end
inline constexpr double kSunTipRadius = 6;
inline constexpr double kMoonLength = 178;
inline constexpr double kMoonTip = 180;  // two pixels beyond the line's end
inline constexpr double kMoonTipRadius = 4;

// The point at direction u (degrees counter-clockwise from 3 o'clock, which
// is 90 minus the hand angle) and radius r, in double precision and then
// stored as single precision.
PointF dial_point(double u, double radius);

// The sun hand's points: its angle arrives in single precision, and 90 - a is
// formed in single precision too.
PointF sun_point(float angle, double radius);
// The moon's and dragon's points: 90 - a in double precision.
PointF hand_point(double angle, double radius);

struct Segment {
  PointF from;
  PointF to;
};

// The dragon hand's four lines in drawing order: the two dashed edges of the
// eclipse zone (10 degrees either side of the node axis, radius 170), then
// the two solid partial-eclipse limits (15.5 degrees, radius 190).
std::array<Segment, 4> dragon_lines(double angle);
// The pattern each of those lines is drawn with.
inline constexpr std::array<uint16_t, 4> kDragonPatterns = {kZonePattern, kZonePattern, 0xFFFF,
                                                            0xFFFF};

// Line to radius 194 and a filled disc of radius 6 at 197. Leaves the text
// colour at `colour`.
void draw_sun_hand(Screen& s, float angle, float colour);
// Line to radius 178 and a filled disc of radius 4 at 180.
void draw_moon_hand(Screen& s, double angle, float colour);
// draw_moon_hand, which also writes the pixels of its line to `line` (room
// for kMaxLinePixels) as draw_line_pixels does, and returns their count.
size_t draw_moon_hand_pixels(Screen& s, double angle, float colour, uint32_t* line);
// The dashed zone and the solid limits, over everything; no fill.
void draw_dragon_hand(Screen& s, double angle, float colour);

}  // namespace ulm
