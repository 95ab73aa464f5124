// Eclipses read off the hand angles.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "astro/calendar.h"
#include "astro/eclipse.h"
#include "astro/hand_angles.h"

namespace ulm {
namespace {

// The gap goes the short way round the circle and does not depend on the order of the angles: 359
// and 1 differ by 358 directly but by 2 across zero. 0 and 360 are the same direction, and 180 is
// the largest gap there can be. The values are exact in single precision, so plain equality is
// enough.
TEST(AngleGap, SmallerArcEitherWay) {
  struct Case {
    float a, b, gap;
  };
  const Case cases[] = {{0, 360, 0}, {360, 0, 0},           {359, 1, 2},
                        {1, 359, 2}, {90, 270, 180},        {146.25f, 133.25f, 13},
                        {10, 10, 0}, {0.25f, 359.75f, 0.5f}};
  for (const Case& c : cases) EXPECT_EQ(angle_gap(c.a, c.b), c.gap) << c.a << " " << c.b;
}

// Angles are in degrees. `what` is printed when a row fails, as the numbers alone don't show which
// limit was being tried.
struct KindCase {
  const char* what;
  double sun, moon, dragon;
  EclipseKind kind;
};

// Angles chosen so that every gap is exact in single precision; the limits
// are strict: a gap equal to a limit is outside it.
TEST(EclipseKind, DecisionBoundaries) {
  using enum EclipseKind;
  // The rows pin each limit from both sides. With sun and moon together, a node gap below 10 is
  // total and one from 10 to below 15.5 is partial. With them opposite, below 6.5 is total, below
  // 9.5 partial and below 15.5 penumbral. The nearer of the two nodes counts: a dragon at 270 puts
  // the other node at 90, which is 10 from a moon at 100. The last three rows check this across
  // the 0/360 seam.
  const KindCase cases[] = {
      {"new moon, node on the moon", 100, 100.25, 100.25, TotalSolar},
      {"new-moon gap of exactly 0.5", 100, 100.5, 100.5, NoEclipse},
      {"new moon, node gap 9.75", 100, 100, 90.25, TotalSolar},
      {"new moon, node gap exactly 10", 100, 100, 90, PartialSolar},
      {"new moon, opposite node gap exactly 10", 100, 100, 270, PartialSolar},
      {"new moon, node gap 15.25", 100, 100, 84.75, PartialSolar},
      {"new moon, node gap exactly 15.5: no lunar test can succeed", 100, 100, 84.5, NoEclipse},
      {"full moon, node on the moon", 280, 100, 100, TotalLunar},
      {"full-moon gap of exactly 0.5", 280, 100.5, 100.5, NoEclipse},
      {"full moon, node gap 6.25", 100, 280, 273.75, TotalLunar},
      {"full moon, node gap exactly 6.5", 100, 280, 273.5, PartialLunar},
      {"full moon, opposite node gap exactly 6.5", 100, 280, 93.5, PartialLunar},
      {"full moon, node gap 9.25", 100, 280, 270.75, PartialLunar},
      {"full moon, node gap exactly 9.5", 100, 280, 270.5, Penumbral},
      {"full moon, node gap 15.25", 100, 280, 264.75, Penumbral},
      {"full moon, node gap exactly 15.5", 100, 280, 264.5, NoEclipse},
      {"half moon on the node", 100, 190, 190, NoEclipse},
      {"dragon at 180: opposite node 360", 0, 0.25, 180, TotalSolar},
      {"dragon at 200: opposite node 20", 20, 20, 200, TotalSolar},
      {"sun at 360 and moon at 0", 360, 0, 5, TotalSolar},
  };
  for (const KindCase& c : cases) {
    EXPECT_EQ(eclipse_kind(c.sun, c.moon, c.dragon), c.kind) << c.what;
  }
}

// Comparisons with NaN are false, so a limit test written the other way round could let one
// through as an eclipse. 1e300 is finite as a double but beyond the range of a float.
TEST(EclipseKind, UnsoundAnglesAreNoEclipse) {
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  constexpr double kInf = std::numeric_limits<double>::infinity();
  EXPECT_EQ(eclipse_kind(kNaN, kNaN, kNaN), EclipseKind::NoEclipse);
  EXPECT_EQ(eclipse_kind(kInf, kInf, kInf), EclipseKind::NoEclipse);
  EXPECT_EQ(eclipse_kind(1e300, 1e300, -1e300), EclipseKind::NoEclipse);
}

// The leading blank belongs to each text, and NoEclipse gives two empty strings rather than
// blanks.
TEST(EclipseKind, Texts) {
  struct Case {
    EclipseKind kind;
    const char* first;
    const char* second;
  };
  const Case cases[] = {
      {EclipseKind::TotalSolar, " Totale", " Sonnenfinsternis"},
      {EclipseKind::PartialSolar, " Partielle", " Sonnenfinsternis"},
      {EclipseKind::TotalLunar, " Totale", " Mondfinsternis"},
      {EclipseKind::PartialLunar, " Partielle", " Mondfinsternis"},
      {EclipseKind::Penumbral, " Mond im Halbschatten", " der Erde"},
      {EclipseKind::NoEclipse, "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(eclipse_texts(c.kind).first, c.first);
    EXPECT_EQ(eclipse_texts(c.kind).second, c.second);
  }
}

// Days from the clock's epoch to a GMT time on a date. The Julian day of a midnight ends in .5,
// which floor takes off before the hours are added: 20 March 2015 is 2457101.5 and counts as
// 2457101.
double moment_of(float day, float month, float year, double hours) {
  return (std::floor(date_to_julian_day(day, month, year)) + hours / 24) - kClockEpoch;
}

// Goes through the real hand angles, so the tests below cover hand_angles and eclipse_kind
// together, unlike the tables of chosen angles above.
EclipseKind kind_at(double moment) {
  const HandAngles h = hand_angles(moment);
  return eclipse_kind(h.sun, h.moon, h.dragon);
}

// Moment 0 is the epoch itself, 09:45 on 20 March 2015. The last line is the same day at 13:00,
// when the eclipse is over.
TEST(EclipseKind, ReferenceMoments) {
  EXPECT_EQ(kind_at(0), EclipseKind::PartialSolar);
  EXPECT_EQ(kind_at(moment_of(4, 4, 2015, 3.25)), EclipseKind::TotalLunar);
  EXPECT_EQ(kind_at(moment_of(13, 9, 2015, 13.25)), EclipseKind::TotalSolar);
  EXPECT_EQ(kind_at(moment_of(20, 3, 2015, 13)), EclipseKind::NoEclipse);
}

struct Sighting {
  float day, month;
  int minutes;  // GMT time of day
  EclipseKind kind;
  // Needed to compare whole vectors of sightings. Equality of the float fields is sound because
  // days and months are small whole numbers.
  friend bool operator==(const Sighting&, const Sighting&) = default;
};

// GoogleTest finds this by the argument's type, so it must stay in the namespace of Sighting.
// Without it a failed comparison would print raw bytes.
void PrintTo(const Sighting& s, std::ostream* os) {
  *os << s.day << "." << s.month << ". " << s.minutes / 60 << ":" << s.minutes % 60 << " kind "
      << static_cast<int>(s.kind);
}

// Running forwards from the epoch in half-hour steps as the search does (the
// step is 0.5 / 24 in single precision, added to the double moment), every
// step with an eclipse up to 28 September 2015.
TEST(EclipseKind, EclipsesSteppingForwardFromTheEpoch) {
  using enum EclipseKind;
  const double step = 0.5f / 24.0f;
  // Noon lies after the last expected sighting at 9:15, so the test also fails if an eclipse is
  // reported later that morning.
  const double end = moment_of(28, 9, 2015, 12);
  std::vector<Sighting> seen;
  // Starts one step after the epoch, so the partial eclipse at moment 0 is not in the list and the
  // first sighting is at 10:15.
  for (double moment = step; moment < end; moment += step) {
    const EclipseKind kind = kind_at(moment);
    if (kind == NoEclipse) continue;
    // 0.40625 of a day is 9:45, the epoch's time of day, so whole numbers of `shifted` fall on
    // midnights. The first step gives about 0.42708, which is day 0 and 615 minutes, or 10:15.
    const double shifted = moment + 0.40625;
    const CalendarDate date = julian_day_to_date(std::floor(shifted) + 2457101.5);
    // Rounded, not cut off: the step is not exactly half an hour, and a sum just short of a minute
    // would otherwise show the minute before.
    const int minutes = static_cast<int>(std::lround((shifted - std::floor(shifted)) * 1440));
    seen.push_back({date.day, date.month, minutes, kind});
  }
  const std::vector<Sighting> want = {
      {20, 3, 10 * 60 + 15, PartialSolar}, {4, 4, 3 * 60 + 15, TotalLunar},
      {4, 4, 3 * 60 + 45, TotalLunar},     {4, 4, 4 * 60 + 15, TotalLunar},
      {4, 4, 4 * 60 + 45, TotalLunar},     {13, 9, 13 * 60 + 15, TotalSolar},
      {13, 9, 13 * 60 + 45, TotalSolar},   {13, 9, 14 * 60 + 15, TotalSolar},
      {13, 9, 14 * 60 + 45, TotalSolar},   {28, 9, 7 * 60 + 45, TotalLunar},
      {28, 9, 8 * 60 + 15, TotalLunar},    {28, 9, 8 * 60 + 45, TotalLunar},
      {28, 9, 9 * 60 + 15, PartialLunar},
  };
  // Compares order and number as well as content, so a missing, extra or shifted step fails.
  EXPECT_EQ(seen, want);
}

}  // namespace
}  // namespace ulm
