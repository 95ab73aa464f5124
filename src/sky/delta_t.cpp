/*
 * Estimates Delta T in seconds for a decimal year, and turns Julian days into such years. A chain
 * of year ranges picks a fitted polynomial, or a parabola for the far past and future. The public
 * functions then shift that value from the lunar acceleration of the record to the canon's, and
 * from there to the Moon98 one.
 */
#include "sky/delta_t.h"

#include <array>
#include <cstddef>

#include "sky/local_eclipse.h"

namespace ulm {

namespace {

// The polynomial sum c[0] + c[1] t + c[2] t^2 + ... by Horner's rule.
template <std::size_t N>
double poly(const std::array<double, N>& c, double t) {
  double sum = c[N - 1];
  // The test decrements k first, so the loop starts at the second-highest coefficient and ends at
  // c[0]; a single coefficient skips it.
  for (std::size_t k = N - 1; k-- > 0;) sum = sum * t + c[k];
  return sum;
}

// Morrison and Stephenson's long-term parabola, seconds.
double parabola(double year) {
  // Centuries from 1820, where the curve has its minimum of -20 s; 2020 gives u = 2 and 108 s.
  const double u = (year - 1820.0) / 100.0;
  return -20.0 + 32.0 * u * u;
}

constexpr double kRecordLunarAcceleration = -26.0;

// Morrison and Stephenson's Delta T itself, for the tidal acceleration of
// -26 arcseconds per century squared that their record was reduced with.
double recorded_delta_t_seconds(double year) {
  const double y = year;
  // The tests run in ascending order, each relying on the earlier ones for its lower bound, so a
  // boundary year belongs to the later range.
  if (y < -500.0) return parabola(y);
  if (y < 500.0) {
    return poly(
        std::array{10583.6, -1014.41, 33.78311, -5.952053, -0.1798452, 0.022174192, 0.0090316521},
        y / 100.0);
  }
  if (y < 1600.0) {
    return poly(
        std::array{1574.2, -556.01, 71.23472, 0.319781, -0.8503463, -0.005050998, 0.0083572073},
        (y - 1000.0) / 100.0);
  }
  if (y < 1700.0) return poly(std::array{120.0, -0.9808, -0.01532, 1.0 / 7129.0}, y - 1600.0);
  if (y < 1800.0) {
    return poly(std::array{8.83, 0.1603, -0.0059285, 0.00013336, -1.0 / 1174000.0}, y - 1700.0);
  }
  if (y < 1860.0) {
    return poly(std::array{13.72, -0.332447, 0.0068612, 0.0041116, -0.00037436, 0.0000121272,
                           -0.0000001699, 0.000000000875},
                y - 1800.0);
  }
  if (y < 1900.0) {
    return poly(std::array{7.62, 0.5737, -0.251754, 0.01680668, -0.0004473624, 1.0 / 233174.0},
                y - 1860.0);
  }
  if (y < 1920.0) {
    return poly(std::array{-2.79, 1.494119, -0.0598939, 0.0061966, -0.000197}, y - 1900.0);
  }
  if (y < 1941.0) return poly(std::array{21.20, 0.84493, -0.076100, 0.0020936}, y - 1920.0);
  // From here to 2005 the origin lies inside the range, so t may be negative: 1941 gives -9.
  if (y < 1961.0) return poly(std::array{29.07, 0.407, -1.0 / 233.0, 1.0 / 2547.0}, y - 1950.0);
  if (y < 1986.0) return poly(std::array{45.45, 1.067, -1.0 / 260.0, -1.0 / 718.0}, y - 1975.0);
  if (y < 2005.0) {
    return poly(std::array{63.86, 0.3345, -0.060374, 0.0017275, 0.000651814, 0.00002373599},
                y - 2000.0);
  }
  if (y < 2050.0) return poly(std::array{62.92, 0.32217, 0.005589}, y - 2000.0);
  // The linear term joins the neighbours: at 2050 it takes 56.28 from 149.28, giving 93.0 like the
  // polynomial before it, and at 2150 it vanishes.
  if (y < 2150.0) return parabola(y) - 0.5628 * (2150.0 - y);
  return parabola(y);
}

}  // namespace

double canon_delta_t_seconds(double year) {
  return recorded_delta_t_seconds(year) +
         lunar_acceleration_correction_s(year, kRecordLunarAcceleration, kCanonLunarAcceleration);
}

double moon98_delta_t_seconds(double year) {
  // Starts from the canon value, so the correction must begin at the canon's acceleration, not the
  // record's -26.
  return canon_delta_t_seconds(year) +
         lunar_acceleration_correction_s(year, kCanonLunarAcceleration, kMoon98LunarAcceleration);
}

double decimal_year(double julian_day) {
  // Counts Julian years of 365.25 days from JD 2451545.0, which gives exactly 2000.0; 36525 days
  // later gives 2100.0.
  return 2000.0 + (julian_day - 2451545.0) / 365.25;
}

}  // namespace ulm
