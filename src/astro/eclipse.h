// Eclipses read off the three hand angles: new or full moon near the node
// axis of the dragon hand.
#pragma once

#include <string_view>

namespace ulm {

enum class EclipseKind { NoEclipse, TotalSolar, PartialSolar, TotalLunar, PartialLunar, Penumbral };

// Limits in degrees, all exact in single precision. A new or full moon is
// within kSyzygy of the sun or the anti-sun direction; the node limits are
// measured from the nearer end of the dragon hand's axis. The dial's dashed
// zone and its outer limit lines show kTotalSolar and kPartialSolar.
inline constexpr float kSyzygy = 0.5f;
inline constexpr float kTotalSolar = 10.0f;
inline constexpr float kPartialSolar = 15.5f;
inline constexpr float kTotalLunar = 6.5f;
inline constexpr float kPartialLunar = 9.5f;
inline constexpr float kPenumbral = 15.5f;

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
