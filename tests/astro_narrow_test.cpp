// Rounding doubles to single precision, out-of-range values included.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "astro/narrow.h"
#include "portable/portable.h"

namespace ulm {
namespace {

TEST(NarrowToFloat, NearestTiesToEvenAndOverflowToInfinity) {
  constexpr float kMax = std::numeric_limits<float>::max();
  constexpr float kInf = std::numeric_limits<float>::infinity();
  constexpr double kMaxD = kMax;
  struct Case {
    double v;
    float want;
  };
  const Case cases[] = {
      {1.0, 1.0f},
      {0.1, 0.1f},
      {1.0 + 0x1p-24, 1.0f},                       // tie: the even neighbour
      {1.0 + 0x3p-24, 1.0f + 0x1p-22f},            // tie: the even neighbour above
      {1.0 + 0x1p-24 + 0x1p-40, 1.0f + 0x1p-23f},  // past the tie
      {0x1p-150, 0.0f},                            // tie between 0 and the least subnormal
      {0x3p-150, 0x1p-148f},
      {-0.0, -0.0f},
      {kMaxD, kMax},
      {std::nextafter(kMaxD + 0x1p103, 0.0), kMax},  // just below the tie with infinity
      {kMaxD + 0x1p103, kInf},                       // the tie: the largest float is odd
      {-(kMaxD + 0x1p103), -kInf},
      {1e39, kInf},
      {-1e300, -kInf},
      {std::numeric_limits<double>::infinity(), kInf},
      {-std::numeric_limits<double>::infinity(), -kInf},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ulm::bit_cast<std::uint32_t>(narrow_to_float(c.v)),
              ulm::bit_cast<std::uint32_t>(c.want))
        << c.v;
  }
  EXPECT_TRUE(std::isnan(narrow_to_float(std::numeric_limits<double>::quiet_NaN())));
}

}  // namespace
}  // namespace ulm
