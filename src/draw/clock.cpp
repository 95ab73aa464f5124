/*
 * Composes the picture back to front on one screen, so call order decides what covers what and
 * where the label lands.
 */
#include "draw/clock.h"

#include "astro/narrow.h"
#include "draw/hands.h"

namespace ulm {

void draw_clock(Screen& s, const ClockPicture& picture) {
  // An angle too large for float becomes infinite here, and draw_sun_hand then leaves the hand
  // out.
  draw_sun_hand(s, narrow_to_float(picture.sun_angle), kSunColour);
  draw_moon_hand(s, picture.moon_angle, kMoonColour);
  draw_dial(s, picture.day, picture.month, picture.year, picture.day_fraction, kDialColour);
  draw_dragon_hand(s, picture.dragon_angle, kDragonColour);
}

void print_eclipse_label(Screen& s, EclipseKind kind) {
  if (kind == EclipseKind::NoEclipse) return;
  const EclipseTexts texts = eclipse_texts(kind);
  print_text(s, texts.first, true);
  print_text(s, texts.second, true);
}

void draw_picture(Screen& s, const ClockPicture& picture, EclipseKind label, Display display) {
  clear_screen(s);
  draw_clock(s, picture);
  // A search step needs no locate: the dragon hand prints nothing, so the dial's cursor still
  // stands.
  if (display == Display::First) locate(s, kFirstLabelRow, kFirstLabelCol);
  print_eclipse_label(s, label);
}

}  // namespace ulm
