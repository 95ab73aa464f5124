#include "draw/dial.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "draw/colour.h"

namespace ulm {

namespace {

// The ring points take pi to five places; their whole-pixel results are what
// the label table below was laid out against.
constexpr double kRingPi = 3.14159;

// The time line shows whole thousandths of an hour; anything beyond this many
// (a day has 24000) is a broken input, held here so the integer arithmetic
// stays defined. It still prints, widened with "%".
constexpr double kMaxThousandths = 1e15;

struct LabelPlace {
  const char* text;
  int point;
  double row_offset;  // chosen per label so the numeral sits beside its point
};

// Clockwise from the top: 24 at 12 o'clock, 06 at 3, 12 at 6, 18 at 9.
constexpr std::array<LabelPlace, 12> kLabelPlaces = {{
    {"24", 3, 0.5},
    {"02", 2, 0.5},
    {"04", 1, 1.5},
    {"06", 0, 0.5},
    {"08", 11, 0.5},
    {"10", 10, 1.5},
    {"12", 9, 0.5},
    {"14", 8, 1.5},
    {"16", 7, 0.5},
    {"18", 6, 0.0},
    {"20", 5, 1.5},
    {"22", 4, 0.5},
}};

// The diameters, each from its first to its second end point.
constexpr std::array<std::array<int, 2>, 6> kDiameters = {{
    {3, 9},
    {2, 8},
    {1, 7},
    {0, 6},
    {11, 5},
    {10, 4},
}};

}  // namespace

PointF ring_point(int k) {
  const double theta = 30.0 * k;
  const double radians = theta * kRingPi / 180.0;
  const double x = std::floor(kDialRadius * std::cos(radians) + 0.5) + kDialCentreX;
  const double y = kDialCentreY - std::floor(kDialRadius * std::sin(radians) + 0.5);
  return {static_cast<float>(x), static_cast<float>(y)};
}

std::array<HourLabel, 12> hour_labels() {
  std::array<HourLabel, 12> labels{};
  for (size_t i = 0; i < kLabelPlaces.size(); ++i) {
    const LabelPlace& place = kLabelPlaces[i];
    const PointF p = ring_point(place.point);
    // The cell whose column is nearest the point; the row is nudged down by
    // the label's offset.
    const double col = std::floor(static_cast<double>(kCols) * p.x / kWidth + 0.5);
    const double row = std::floor(static_cast<double>(kRows) * p.y / kHeight + place.row_offset);
    labels[i] = {place.text, place.point, static_cast<int>(row), static_cast<int>(col)};
  }
  return labels;
}

DialTime dial_time(double time) {
  const double hours = 24.0 * time;
  // 0.001 h (3.6 s) absorbs the drift of times that are whole minutes only
  // up to representation error; hour and minute then come from one integer.
  double thousandths = std::floor((hours + 0.001) * 1000.0);
  if (std::isnan(thousandths)) thousandths = 0.0;
  thousandths = std::clamp(thousandths, -kMaxThousandths, kMaxThousandths);
  const auto t = static_cast<int64_t>(thousandths);
  return {t / 1000, (60 * (t % 1000)) / 1000};
}

void draw_dial_header(Screen& s, float day, float month, float year, double time, float colour) {
  draw_dial_credit(s, colour);
  draw_dial_moment(s, day, month, year, time, colour);
}

void draw_dial_credit(Screen& s, float colour) {
  set_colour(s, palette_index(colour));
  locate(s, kCreditRow, kHeaderCol);
  print_text(s, kCreditLine, true);
  line_break(s);
}

void draw_dial_moment(Screen& s, float day, float month, float year, double time, float colour) {
  set_colour(s, palette_index(colour));
  locate(s, kDateRow, kHeaderCol);
  print_formatted(s, "##", day);
  print_text(s, ".");
  print_formatted(s, "##", month);
  print_text(s, ".");
  print_formatted(s, "####", year);
  line_break(s);

  const DialTime t = dial_time(time);
  print_formatted(s, " ##", static_cast<double>(t.hour));
  print_text(s, ":");
  print_formatted(s, "##", static_cast<double>(t.minute));
  line_break(s);
}

void draw_dial_face(Screen& s, float colour) {
  const int c = palette_index(colour);
  set_colour(s, c);

  // The ring points and the label places are the same at every display:
  // worked out once.
  static const std::array<PointF, 12> p = [] {
    std::array<PointF, 12> points{};
    for (int k = 0; k < 12; ++k) points[k] = ring_point(k);
    return points;
  }();
  static const std::array<HourLabel, 12> labels = hour_labels();
  for (const auto& [from, to] : kDiameters) {
    draw_line(s, p[from].x, p[from].y, p[to].x, p[to].y, c);
  }
  draw_circle(s, kDialCentreX, kDialCentreY, kDialRadius, c);

  // The numerals come after the ring and the lines so that their cells cover
  // them; the last one, "22" on row 4, leaves the cursor at row 5, column 1.
  // They are the picture's, not the dialogue's: a screen reader leaves them
  // out.
  for (const HourLabel& label : labels) {
    locate(s, label.row, label.col);
    print_text(s, label.text);
    mark_picture_text(s, label.row, label.col,
                      static_cast<int>(std::string_view(label.text).size()));
    line_break(s);
  }

  // The hub: its ring in cyan, then filled from the centre. The diameters
  // cross at the centre, so the seed is never cyan itself, and nothing else
  // on the face is cyan, so the fill stays inside the ring.
  draw_circle(s, kDialCentreX, kDialCentreY, kHubRadius, kHubColour);
  flood_fill(s, kHubColour, kHubColour);
}

void draw_dial(Screen& s, float day, float month, float year, double time, float colour) {
  draw_dial_header(s, day, month, year, time, colour);
  draw_dial_face(s, colour);
}

}  // namespace ulm
