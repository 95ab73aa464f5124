// The fixed face of the clock: a three-line header (credit, date, GMT time),
// the hour ring with its six diameters and twelve hour labels, and the hub.
#pragma once

#include <array>
#include <cstdint>

#include "screen/screen.h"

namespace ulm {

inline constexpr int kDialCentreX = 320;
inline constexpr int kDialCentreY = 240;
inline constexpr int kDialRadius = 210;
inline constexpr int kHubRadius = 10;
inline constexpr int kHubColour = 3;

// The text rows of the clock's picture. The header: the credit line on row
// 2 and the date on row 3, both from column 2, the time of day on row 4 from
// column 1.
inline constexpr int kCreditRow = 2;
inline constexpr int kDateRow = 3;
inline constexpr int kTimeRow = 4;
inline constexpr int kHeaderCol = 2;
// The dial leaves the cursor at column 1 of the row below the header (its
// last numeral, "22", stands on row 4 too): a search step prints the
// eclipse's label there. The first display prints it one row lower and one
// column further right.
inline constexpr int kStepLabelRow = kTimeRow + 1;
inline constexpr int kFirstLabelRow = kStepLabelRow + 1;
inline constexpr int kFirstLabelCol = 2;

// Printed on row 2 from column 2; it has to end by column 28 to stay clear of
// the ring.
inline constexpr char kCreditLine[] = "Astronomische Uhr Ulm";

// Ring point k (0..11) lies 30k degrees counter-clockwise from 3 o'clock,
// rounded to whole pixels.
PointF ring_point(int k);

// One hour numeral around the ring, at the text cell next to its ring point.
struct HourLabel {
  const char* text;
  int point;  // index of its ring point
  int row;
  int col;
};

// The twelve labels, clockwise from "24" at the top, in the order printed.
std::array<HourLabel, 12> hour_labels();

// The time of day on the dial, from whole thousandths of an hour.
struct DialTime {
  int64_t hour;
  int64_t minute;
};
DialTime dial_time(double time);

// The header alone: sets the text colour to `colour` and prints the credit,
// the date and the time on rows 2 to 4, leaving the cursor at row 5, column 1
// (unless a wide value wrapped a line).
void draw_dial_header(Screen& s, float day, float month, float year, double time, float colour);
// Its two parts, which it draws one after the other: the credit on row 2
// (the same at every moment), then the date and the time on rows 3 and 4.
void draw_dial_credit(Screen& s, float colour);
void draw_dial_moment(Screen& s, float day, float month, float year, double time, float colour);
// The face alone: the diameters, the ring, the hour labels and the hub, the
// same at every display. Sets the text colour to `colour`; leaves the cursor
// at row 5, column 1 and the last point at the centre.
void draw_dial_face(Screen& s, float colour);

// Draws header and dial over what is on the screen. Leaves the text colour
// at `colour`, the text cursor at row 5, column 1 and the last point at the
// centre.
void draw_dial(Screen& s, float day, float month, float year, double time, float colour);

}  // namespace ulm
