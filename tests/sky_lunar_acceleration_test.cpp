// The correction of Delta T for the Moon's tidal acceleration, against the
// one Espenak and Meeus publish for their canon.
#include <gtest/gtest.h>

#include <cmath>

#include "sky/local_eclipse.h"

namespace ulm {
namespace {

// Espenak & Meeus (2006): Delta T from Morrison & Stephenson's polynomials
// (n-dot -26"/cy^2) for an ephemeris with -25.858"/cy^2 takes
// c = -0.000012932 (y - 1955)^2 seconds (to its five digits).
TEST(LunarAcceleration, TheCanonsOwnCorrection) {
  for (const double year : {-1999.0, -500.0, 1000.0, 1955.0, 2024.0, 3000.0}) {
    const double published = -0.000012932 * (year - 1955) * (year - 1955);
    EXPECT_NEAR(lunar_acceleration_correction_s(year, -26.0, -25.858), published,
                3e-5 * std::abs(published) + 1e-9)
        << year;
  }
  // Made for eraMoon98's Moon, the canon's Delta T loses 3.6 minutes at
  // -1999 and under a tenth of a second today.
  EXPECT_NEAR(
      lunar_acceleration_correction_s(-1999, kCanonLunarAcceleration, kMoon98LunarAcceleration),
      -214, 1);
  EXPECT_GT(
      lunar_acceleration_correction_s(2024, kCanonLunarAcceleration, kMoon98LunarAcceleration),
      -0.1);
}

}  // namespace
}  // namespace ulm
