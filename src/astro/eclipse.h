// Eclipses read off the three hand angles: new or full moon near the node
// axis of the dragon hand.
#pragma once

#include <string_view>

namespace ulm {

enum class EclipseKind { NoEclipse, TotalSolar, PartialSolar, TotalLunar, PartialLunar, Penumbral };

// The smaller arc between two directions in degrees, 0 to 180 for inputs from
// 0 to 360. Computed in single precision, so the argument order can change
// the last bit.
float angle_gap(float a, float b);

// The kind of eclipse the hands show (sun, moon and dragon angle in degrees).
EclipseKind eclipse_kind(double sun, double moon, double dragon);

// The two texts printed for a kind, one per line, each with its leading
// blank; both empty for NoEclipse.
struct EclipseTexts {
  std::string_view first;
  std::string_view second;
};
EclipseTexts eclipse_texts(EclipseKind kind);

}  // namespace ulm
