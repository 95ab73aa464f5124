#include "astro/eclipse.h"

#include "astro/narrow.h"

namespace ulm {

float angle_gap(float a, float b) {
  float s;
  float t;
  if (a > b) {
    s = a - b;
    t = 360.0f + (b - a);
  } else {
    s = (360.0f + a) - b;
    t = b - a;
  }
  return s < t ? s : t;
}

namespace {

// Half a turn on, kept within 360 by one subtraction; exactly 360 stays.
double opposite(double angle) {
  double o = 180.0 + angle;
  if (o > 360.0) o -= 360.0;
  return o;
}

}  // namespace

EclipseKind eclipse_kind(double sun, double moon, double dragon) {
  const double opposite_node = opposite(dragon);
  const double anti_sun = opposite(sun);
  // The gaps are taken between single-precision copies of the angles; the
  // angles may come from anywhere, so the copies are narrowed explicitly.
  const float moon_f = narrow_to_float(moon);
  const float new_moon_gap = angle_gap(narrow_to_float(sun), moon_f);
  const float full_moon_gap = angle_gap(narrow_to_float(anti_sun), moon_f);
  const float g1 = angle_gap(moon_f, narrow_to_float(dragon));
  const float g2 = angle_gap(moon_f, narrow_to_float(opposite_node));

  // A new moon too far from the nodes falls through to the lunar test, which
  // cannot succeed then: the two syzygy gaps add up to 180.
  if (new_moon_gap < kSyzygy && (g1 < kPartialSolar || g2 < kPartialSolar)) {
    return (g1 < kTotalSolar || g2 < kTotalSolar) ? EclipseKind::TotalSolar
                                                  : EclipseKind::PartialSolar;
  }
  if (full_moon_gap < kSyzygy) {
    if (g1 < kTotalLunar || g2 < kTotalLunar) return EclipseKind::TotalLunar;
    if (g1 < kPartialLunar || g2 < kPartialLunar) return EclipseKind::PartialLunar;
    if (g1 < kPenumbral || g2 < kPenumbral) return EclipseKind::Penumbral;
  }
  return EclipseKind::NoEclipse;
}

EclipseTexts eclipse_texts(EclipseKind kind) {
  switch (kind) {
    case EclipseKind::TotalSolar:
      return {" Totale", " Sonnenfinsternis"};
    case EclipseKind::PartialSolar:
      return {" Partielle", " Sonnenfinsternis"};
    case EclipseKind::TotalLunar:
      return {" Totale", " Mondfinsternis"};
    case EclipseKind::PartialLunar:
      return {" Partielle", " Mondfinsternis"};
    case EclipseKind::Penumbral:
      return {" Mond im Halbschatten", " der Erde"};
    case EclipseKind::NoEclipse:
      break;
  }
  return {"", ""};
}

}  // namespace ulm
