// The constant-time angle reduction against the literal stepping it replaces.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "astro/hand_angles.h"
#include "astro/narrow.h"
#include "portable/portable.h"

namespace ulm {
namespace {

// Sanitized or unoptimised builds run the stepping far slower; they check a
// smaller share of the random cases.
#if defined(__SANITIZE_ADDRESS__) || !defined(__OPTIMIZE__)
constexpr int kShare = 20;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr int kShare = 20;
#else
constexpr int kShare = 1;
#endif
#else
constexpr int kShare = 1;
#endif

// The reduction as first written: two periods per pass, until the rest
// rounded to single precision is within one period.
double reduce_by_steps(double x, float period) {
  const double p = period;
  double r;
  for (;;) {
    if (x <= 0) {
      r = x + p;
      if (std::fabs(narrow_to_float(r)) <= period) break;
      x = r + p;
    } else {
      r = x - p;
      if (std::fabs(narrow_to_float(r)) <= period) break;
      x = r - p;
    }
  }
  if (r < 0) r = r + 360;
  return r;
}

std::string hex(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%a", v);
  return buf;
}

// Collects bitwise disagreements; a gtest assertion per case would dominate
// the run time.
class Disagreements {
 public:
  void expect(double x, float period, double want) {
    const double got = reduce_angle(x, period);
    ++checked_;
    if (ulm::bit_cast<std::uint64_t>(got) == ulm::bit_cast<std::uint64_t>(want)) return;
    if (++count_ <= 10) {
      report_ +=
          "\n  x=" + hex(x) + " p=" + hex(period) + " got " + hex(got) + " want " + hex(want);
    }
  }
  void against_steps(double x, float period = 360.0f) {
    expect(x, period, reduce_by_steps(x, period));
  }
  ~Disagreements() {
    EXPECT_EQ(count_, 0) << "of " << checked_ << " cases:" << report_;
    EXPECT_GT(checked_, 0);
  }

 private:
  long count_ = 0;
  long checked_ = 0;
  std::string report_;
};

TEST(ReduceAngle, SettledBoundaryValues) {
  struct Case {
    double x, want;
  };
  const Case cases[] = {
      {0.0, 360.0},
      {-0.0, 360.0},
      {720.0, 360.0},
      {1440.0, 360.0},
      {720.0 * 1000003, 360.0},
      {360.0, 0.0},
      {1080.0, 0.0},
      {360.0 * 2000001, 0.0},
      {-360.0, 0.0},
      {-720.0, 0.0},
      {-1080.0, 0.0},
      {-720.0 * 1000003, 0.0},
      {146.25, 146.25},
      {-13.25, 346.75},
      // The stop test keeps a rest up to 360 + 2^-16 (the tie rounds to 360
      // in single precision), so results reach just past either end.
      {720.0 + 0x1p-16, 360.0 + 0x1p-16},
      {720.0 + 0x1p-17, 360.0 + 0x1p-17},
      {720.0 + 0x3p-17, 0x3p-17},
      {720.0 + 0x1p-15, 0x1p-15},
      {1080.0 + 0x1p-16, 0x1p-16},
      {-720.0 - 0x1p-16, -0x1p-16},
      {-720.0 - 0x1p-15, 360.0 - 0x1p-15},
      // The first pass may round: a tiny positive angle comes back as 0.
      {1e-300, 0.0},
      {-1e-300, 360.0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ulm::bit_cast<std::uint64_t>(reduce_angle(c.x, 360.0f)),
              ulm::bit_cast<std::uint64_t>(c.want))
        << hex(c.x) << " gives " << hex(reduce_angle(c.x, 360.0f)) << ", want " << hex(c.want);
    EXPECT_EQ(ulm::bit_cast<std::uint64_t>(reduce_by_steps(c.x, 360.0f)),
              ulm::bit_cast<std::uint64_t>(c.want))
        << "the stepping itself at " << hex(c.x);
  }
}

// Every multiple of 360 up to a large k, and values a few units in the last
// place and a few 2^-17 either side of them, where the stop test and the
// parity of the two-period passes decide.
TEST(ReduceAngle, MatchesSteppingAroundMultiplesOf360) {
  Disagreements d;
  const int k_max = 3000 / (kShare > 1 ? 5 : 1);
  for (int k = -k_max; k <= k_max; ++k) {
    const double base = 360.0 * k;
    for (double offset : {0.0, 0x1p-17, 0x1p-16, 0x3p-17, 0x1p-15, 0x3p-16}) {
      for (double x : {base + offset, base - offset}) {
        double up = x;
        double down = x;
        d.against_steps(x);
        for (int i = 0; i < 3; ++i) {
          up = std::nextafter(up, 1e300);
          down = std::nextafter(down, -1e300);
          d.against_steps(up);
          d.against_steps(down);
        }
      }
    }
  }
}

double random_unit(std::mt19937_64& rng) {
  return static_cast<double>(rng() >> 11) * 0x1p-53;
}

// A double with a random mantissa and sign and a binary exponent drawn from
// [lo, hi] (lo below -1022 gives subnormals).
double random_double(std::mt19937_64& rng, int lo, int hi) {
  const int e = lo + static_cast<int>(rng() % static_cast<std::uint64_t>(hi - lo + 1));
  const std::uint64_t biased = e < -1022 ? 0 : static_cast<std::uint64_t>(e + 1023);
  const std::uint64_t bits = (rng() & 0x800FFFFFFFFFFFFFull) | (biased << 52);
  return ulm::bit_cast<double>(bits);
}

TEST(ReduceAngle, MatchesSteppingOnRandomAngles) {
  std::mt19937_64 rng(0x0AB5);
  Disagreements d;
  const int n = 2000000 / kShare;
  for (int i = 0; i < n; ++i) {
    d.against_steps(3000.0 * random_unit(rng) - 1500.0);
    d.against_steps(random_double(rng, -1075, 11));
  }
  // Further out, up to a million degrees, uniform and next to multiples of 360.
  for (int i = 0; i < 20000 / kShare; ++i) {
    d.against_steps(2e6 * random_unit(rng) - 1e6);
    const double near = 360.0 * (static_cast<double>(rng() % 5601) - 2800.0);
    d.against_steps(near + static_cast<double>(static_cast<int>(rng() % 9) - 4) * 0x1p-18);
  }
}

// Raw angles of moments 10,000 years from the epoch need about 1.8 million
// passes each: the range where the stepping was too slow.
TEST(ReduceAngle, MatchesSteppingTenThousandYearsOut) {
  std::mt19937_64 rng(10000);
  Disagreements d;
  for (int i = 0; i < 24 / kShare + 2; ++i) {
    const double k = static_cast<double>(3600000 + static_cast<int>(rng() % 100000));
    const double sign = i % 2 ? -1.0 : 1.0;
    d.against_steps(sign *
                    (360.0 * k + static_cast<double>(static_cast<int>(rng() % 9) - 4) * 0x1p-17));
    d.against_steps(sign * 1.3e9 * (1.0 + 0.05 * random_unit(rng)));
  }
  // The hands themselves at the moments the benchmarks time.
  for (double moment : {3652500.0, -3652500.0, 3652500.0 + 1.0 / 48, -365250.0 - 0.40625}) {
    const HandAngles h = hand_angles(moment);
    EXPECT_EQ(h.sun, reduce_by_steps(146.25 + 360.0 * moment, 360.0f)) << moment;
    EXPECT_EQ(h.moon, reduce_by_steps(146.25 + 347.80925 * moment, 360.0f)) << moment;
    EXPECT_EQ(h.dragon, reduce_by_steps((146.25 + 361.03860135 * moment) - 13, 360.0f)) << moment;
  }
}

// Far beyond the reach of the stepping the passes are all exact, so the
// stepping from x and from its remainder modulo 720 moved up by two turns
// take the same passes at the end. This checks the quotient arithmetic up
// to 2^56.
TEST(ReduceAngle, MatchesSteppingFromAnEquivalentSmallAngle) {
  std::mt19937_64 rng(56);
  Disagreements d;
  for (int i = 0; i < 200000 / kShare; ++i) {
    const double x = random_double(rng, 12, 55);
    const double m = std::fmod(x, 720.0);
    const double y = m + std::copysign(1440.0, x);
    ASSERT_EQ(y - std::copysign(1440.0, x), m);  // y holds m exactly
    d.expect(x, 360.0f, reduce_by_steps(y, 360.0f));
  }
}

// x mod 360 for a whole-number double, by integer arithmetic.
int integer_remainder_360(double ax) {
  int exponent;
  const double fraction = std::frexp(ax, &exponent);
  auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
  int shift = exponent - 53;
  if (shift < 0) {
    mantissa >>= -shift;
    shift = 0;
  }
  static const std::vector<int> kPowerOfTwo = [] {
    std::vector<int> v(1100, 1);
    for (std::size_t i = 1; i < v.size(); ++i) v[i] = v[i - 1] * 2 % 360;
    return v;
  }();
  return static_cast<int>(mantissa % 360 * kPowerOfTwo[shift] % 360);
}

// Whole-number angles, by integer arithmetic: below 2^56 the stepping's
// settled values (a positive multiple of 720 gives 360, zero gives 360, any
// other multiple of 360 gives 0); from 2^56 on, where the stepping would
// round or never finish, the exact remainder in [0, 360).
double expected_for_whole_number(double x) {
  const double ax = std::fabs(x);
  const int rem = integer_remainder_360(ax);
  if (x == 0) return 360.0;
  if (ax < 0x1p56 && x > 0 && rem == 0) return std::fmod(ax, 720.0) == 0 ? 360.0 : 0.0;
  if (x < 0) return rem == 0 ? 0.0 : 360.0 - rem;
  return rem;
}

TEST(ReduceAngle, WholeNumbersUpToTheLargestDouble) {
  std::mt19937_64 rng(1038);
  Disagreements d;
  std::vector<double> xs = {0x1p56,
                            0x1p56 - 8,
                            0x1p56 + 16,
                            0x1p62,
                            0x1p63,
                            1e38,
                            1e300,
                            std::numeric_limits<double>::max(),
                            3.4028234663852886e38};
  const double k56 = std::floor(0x1p56 / 360.0);
  for (int j = -3; j <= 3; ++j) xs.push_back(360.0 * (k56 + j));
  for (int i = 0; i < 200000 / kShare; ++i) {
    xs.push_back(std::floor(random_double(rng, 0, 60)));
    xs.push_back(random_double(rng, 52, 1023));
    xs.push_back(360.0 * static_cast<double>(rng() >> (8 + rng() % 50)));
  }
  for (double x : xs) {
    for (double s : {x, -x}) d.expect(s, 360.0f, expected_for_whole_number(s));
  }
}

TEST(ReduceAngle, OtherPeriodsMatchStepping) {
  std::mt19937_64 rng(7);
  Disagreements d;
  for (float p : {1.0f, 0.75f, 7.5f, 0.1f, 1e-3f, 12345.678f, 0x1p-140f, 1e30f}) {
    const double wide = p;
    for (int i = 0; i < 50000 / kShare; ++i) {
      d.against_steps(wide * (120.0 * random_unit(rng) - 60.0), p);
      const double k = static_cast<double>(static_cast<int>(rng() % 121) - 60);
      double x = wide * k;
      for (int u = static_cast<int>(rng() % 4); u > 0; --u)
        x = std::nextafter(x, rng() % 2 ? 1e300 : -1e300);
      d.against_steps(x, p);
    }
  }
}

// Where the stepping never finishes: a non-finite angle, a period that is not
// positive and finite. A fixed angle of 0 comes back at once.
TEST(ReduceAngle, NonFiniteAnglesAndUnsoundPeriodsGiveZero) {
  constexpr double kInf = std::numeric_limits<double>::infinity();
  constexpr float kInfF = std::numeric_limits<float>::infinity();
  for (double x : {kInf, -kInf, std::numeric_limits<double>::quiet_NaN()}) {
    EXPECT_EQ(reduce_angle(x, 360.0f), 0.0);
  }
  for (float p : {0.0f, -0.0f, -360.0f, kInfF, -kInfF, std::numeric_limits<float>::quiet_NaN()}) {
    EXPECT_EQ(reduce_angle(100.0, p), 0.0) << p;
  }
}

}  // namespace
}  // namespace ulm
