// The clock's whole picture for one moment: the hands, the dial with its
// header and the eclipse's label (its text rows are in draw/dial.h), in the
// colours of the clock's parts. The first display, every search step
// (draw/search_steps.h draws the same picture by a cheaper way) and the
// icon draw it.
#pragma once

#include "astro/eclipse.h"
#include "draw/dial.h"
#include "screen/screen.h"

namespace ulm {

// The fixed colours of the clock's parts.
inline constexpr float kSunColour = 15;
inline constexpr float kMoonColour = 14;
inline constexpr float kDialColour = 15;
inline constexpr float kDragonColour = 10;

// What the clock shows at a moment: the date and the time of day on the
// dial's header, and the three hands' angles.
struct ClockPicture {
  float day = 0;
  float month = 0;
  float year = 0;
  double day_fraction = 0;  // 0 to 1
  double sun_angle = 0;     // drawn in single precision
  double moon_angle = 0;
  double dragon_angle = 0;
};

// The two displays of the clock differ in where the eclipse's label goes
// (and, in the dialogue, in how they take the date and the time of day).
enum class Display { First, SearchStep };

// Draws the clock over what is on the screen in the display's order: the
// sun hand, the moon hand, the dial, the dragon hand, each over what lies
// beneath. Leaves the text colour at the dial's, the cursor at column 1 of
// kStepLabelRow and the last point at the centre.
void draw_clock(Screen& s, const ClockPicture& picture);

// Prints the label of an eclipse at the text cursor, its two lines each
// followed by a line break; nothing for NoEclipse.
void print_eclipse_label(Screen& s, EclipseKind kind);

// The whole picture of a display: a cleared screen, the clock, and the
// eclipse's label, the first display's at kFirstLabelRow, kFirstLabelCol, a
// search step's where the dial leaves the cursor.
void draw_picture(Screen& s, const ClockPicture& picture, EclipseKind label, Display display);

}  // namespace ulm
