// The Moon's shadow on the Earth against the solar canon: greatest eclipse
// (its point and instant), gamma, the magnitude, the path's width and the
// central duration of every solar eclipse from 1000 to 3000. With
// ULM_CANON_TABLE=FILE in the environment the sweep covers the whole canon
// and appends the differences by millennium to FILE as a Markdown table
// (scripts/accuracy puts it into docs/accuracy.md).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "canon_columns.h"
#include "eclipse_list/canon.h"
#include "sky/local_eclipse.h"
#include "sky/solar_shadow.h"
#include "sky_support.h"

namespace ulm {
namespace {

// One row of the solar canon with its global circumstances.
struct CanonSolar {
  RealEclipse eclipse;
  int year = 0;
  std::string type;  // with the canon's second letter
  double gamma = 0;
  double magnitude = 0;
  double latitude_deg = 0, longitude_deg = 0;  // to 0.1 degree
  std::optional<double> width_km;
  std::optional<double> duration_s;
};

// A column that the row may leave empty, or leave out at the line's end.
std::string optional_field(const CanonTable& t, size_t row, const std::string& name) {
  const size_t at = t.column.at(name);
  const std::string text = at < t.rows[row].size() ? t.rows[row][at] : "";
  return text == "-" ? "" : text;
}

const std::vector<CanonSolar>& solar_canon() {
  static const std::vector<CanonSolar> all = [] {
    std::map<std::string, RealEclipse> by_catalogue;
    for (const RealEclipse& e : published_canons()) {
      if (e.family == Family::Solar) by_catalogue[e.catalogue] = e;
    }
    const CanonTable t = canon_table("solar.csv");
    std::vector<CanonSolar> rows;
    for (size_t i = 0; i < t.rows.size(); ++i) {
      CanonSolar row;
      row.eclipse = by_catalogue.at(t.field(i, "Catalog Number"));
      row.year = t.year(i);
      row.type = t.field(i, "Eclipse Type");
      row.gamma = t.number(i, "Gamma");
      row.magnitude = t.number(i, "Eclipse Magnitude");
      row.latitude_deg = t.degrees(i, "Latitude");
      row.longitude_deg = t.degrees(i, "Longitude");
      const std::string width = optional_field(t, i, "Path Width (km)");
      if (!width.empty()) row.width_km = std::stod(width);
      const std::string duration = optional_field(t, i, "Central Duration");
      int minutes = 0, seconds = 0;
      if (std::sscanf(duration.c_str(), "%dm%ds", &minutes, &seconds) == 2) {
        row.duration_s = minutes * 60 + seconds;
      }
      rows.push_back(row);
    }
    return rows;
  }();
  return all;
}

// Great-circle distance (km) on a sphere of the Earth's mean radius.
double distance_km(double lat1, double lon1, double lat2, double lon2) {
  const double r = 6371.0, d = 3.14159265358979323846 / 180;
  const double a = std::sin((lat2 - lat1) * d / 2), b = std::sin((lon2 - lon1) * d / 2);
  const double h = a * a + std::cos(lat1 * d) * std::cos(lat2 * d) * b * b;
  return 2 * r * std::asin(std::min(1.0, std::sqrt(h)));
}

enum Quantity {
  kPoint,
  kPointGrazing,
  kPointAtLimb,
  kInstant,
  kGamma,
  kCentralMag,
  kPartialMag,
  kWidth,
  kDuration
};
constexpr int kQuantities = 9;
constexpr double kUnchecked = 1e9;
constexpr double kNone = std::numeric_limits<double>::quiet_NaN();  // not measured
struct Measure {
  const char* name;
  const char* unit;
  double limit;  // 1000 to 3000
};
constexpr Measure kMeasures[kQuantities] = {
    {"greatest point, |gamma| <= 0.95", "km", 30},
    {"greatest point, |gamma| > 0.95, outside 0.99 to 1", "km", 40},
    // Where the axis passes within 1 % of the Earth's limb the point runs
    // along the surface 10 to 100 times faster than the axis moves: a
    // difference in gamma of 0.0005 (the Moon of eraMoon98 against the
    // canon's ELP-2000/82) moves it 30 to 180 km, and decides whether the
    // axis meets the Earth at all. Gamma checks these eclipses; the point
    // is only measured.
    {"greatest point, 0.99 < |gamma| < 1", "km", kUnchecked},
    {"instant of greatest", "s", 45},
    {"gamma", "", 0.0015},
    {"magnitude, central", "", 0.0003},
    {"magnitude, partial", "", 0.002},
    {"path width, |gamma| < 0.9", "km", 5},
    {"central duration", "s", 1.5},
};

// The least-squares fit a + b u + c u^2 (u centuries from 1955) of the
// instants' differences: what remains of their drift.
std::array<double, 3> drift_fit(const std::vector<std::array<double, 2>>& drift) {
  double m[3][4] = {};
  for (const auto& [year, dt] : drift) {
    const double u = (year - 1955) / 100, f[3] = {1, u, u * u};
    for (int i = 0; i < 3; ++i) {
      for (int j = 0; j < 3; ++j) m[i][j] += f[i] * f[j];
      m[i][3] += f[i] * dt;
    }
  }
  for (int i = 0; i < 3; ++i) {
    for (int k = i + 1; k < 3; ++k) {
      const double r = m[k][i] / m[i][i];
      for (int j = i; j < 4; ++j) m[k][j] -= r * m[i][j];
    }
  }
  std::array<double, 3> x{};
  for (int i = 2; i >= 0; --i) {
    double v = m[i][3];
    for (int j = i + 1; j < 3; ++j) v -= m[i][j] * x[j];
    x[i] = v / m[i][i];
  }
  return x;
}

// The differences by millennium as a Markdown table, appended to `path`.
void write_table(const char* path, const std::map<int, std::array<Spread, kQuantities>>& cells,
                 const std::vector<std::array<double, 2>>& drift, int type_differs, int swept) {
  std::FILE* out = std::fopen(path, "a");
  ASSERT_NE(out, nullptr) << path;
  std::fprintf(out, "### Solar eclipses\n\n");
  std::fprintf(out, "| difference from the canon | limit, 1000 to 3000 |");
  for (const auto& [m, s] : cells)
    std::fprintf(out, " %d to %d |", m == -2000 ? -1999 : m, m + 999 + (m == 2000));
  std::fprintf(out, "\n| --- | ---: |");
  for (size_t k = 0; k < cells.size(); ++k) std::fprintf(out, " ---: |");
  std::fprintf(out, "\n");
  for (int q = 0; q < kQuantities; ++q) {
    std::string name = kMeasures[q].name;
    for (size_t at = name.find('|'); at != std::string::npos; at = name.find('|', at + 2)) {
      name.replace(at, 1, "\\|");
    }
    if (*kMeasures[q].unit) name += std::string(" (") + kMeasures[q].unit + ")";
    const int digits = kMeasures[q].limit < 0.01 ? 4 : 1;
    if (kMeasures[q].limit == kUnchecked) {
      std::fprintf(out, "| %s | - |", name.c_str());
    } else {
      std::fprintf(out, "| %s | %.*f |", name.c_str(), digits, kMeasures[q].limit);
    }
    for (const auto& [m, s] : cells) {
      std::fprintf(out, " %.*f / %.*f (%zu) |", digits, s[q].largest(), digits, s[q].percentile95(),
                   s[q].values.size());
    }
    std::fprintf(out, "\n");
  }
  const std::array<double, 3> fit = drift_fit(drift);
  std::fprintf(
      out,
      "\nEach cell: the largest difference / the 95th percentile (the number of eclipses). "
      "%d eclipses; %d of them of another type than the canon's (its first letter). The "
      "instants' differences fit %.3f u^2 %+.2f u %+.1f s, u centuries from 1955.\n\n",
      swept, type_differs, fit[2], fit[1], fit[0]);
  std::fclose(out);
}

TEST(SkyShadowCanon, SolarGlobalCircumstances) {
  const char* table = std::getenv("ULM_CANON_TABLE");
  std::vector<std::array<double, 2>> drift;  // (year, signed instant difference, s)
  // By millennium (-2000 for -1999 to -1000, ..., 2000 for 2000 to 3000).
  std::map<int, std::array<Spread, kQuantities>> by_millennium;
  int swept = 0, type_differs = 0;
  const std::vector<CanonSolar>& canon = solar_canon();
  for (size_t i = 0; i < canon.size(); ++i) {
    const CanonSolar& row = canon[i];
    const bool checked = row.year >= 1000 && row.year <= 3000;
    if (!table && !checked) continue;
    ++swept;
    const SolarGlobal g = solar_global(row.eclipse);
    const int millennium = std::min(2000, static_cast<int>(std::floor(row.year / 1000.0)) * 1000);
    auto& spread = by_millennium[millennium];
    double diff[kQuantities];
    std::fill(diff, diff + kQuantities, kNone);
    const char kind = row.type[0];
    const bool central = g.path_width_km.has_value();
    const double point = distance_km(row.latitude_deg, row.longitude_deg,
                                     g.greatest_point.latitude_deg, g.greatest_point.longitude_deg);
    const double grazing = std::abs(row.gamma);
    const bool at_limb = grazing > 0.99 && grazing < 1;
    diff[at_limb ? kPointAtLimb : grazing > 0.95 ? kPointGrazing : kPoint] = point;
    diff[kInstant] = (g.greatest - row.eclipse.greatest) * 86400.0;
    drift.push_back({static_cast<double>(row.year), diff[kInstant]});
    diff[kGamma] = g.gamma - row.gamma;
    if (kind == 'P') {
      diff[kPartialMag] = g.magnitude - row.magnitude;
    } else if (central && row.width_km) {
      diff[kCentralMag] = g.magnitude - row.magnitude;
    }
    if (central && row.width_km && std::abs(row.gamma) < 0.9) {
      diff[kWidth] = *g.path_width_km - *row.width_km;
    }
    // The duration at a greatest point near the limb is measured where the
    // point falls: not the canon's place (above).
    if (central && row.duration_s && !at_limb)
      diff[kDuration] = *g.central_duration_s - *row.duration_s;
    if (g.type != kind) ++type_differs;
    // The type, but where the umbra or antumbra may touch the Earth beyond
    // its limb, the axis missing it (gamma 1 to 1.03): there a hundredth
    // of gamma decides between a non-central and a partial eclipse.
    if (checked && !(grazing > 1 && grazing < 1.03)) {
      EXPECT_EQ(g.type, kind) << "eclipse " << row.eclipse.catalogue << " (" << row.year << ")";
    }
    for (int q = 0; q < kQuantities; ++q) {
      if (std::isnan(diff[q])) continue;
      diff[q] = std::abs(diff[q]);
      spread[q].values.push_back(diff[q]);
    }
    if (checked) {
      for (int q = 0; q < kQuantities; ++q) {
        if (!std::isnan(diff[q])) {
          EXPECT_LE(diff[q], kMeasures[q].limit)
              << kMeasures[q].name << ", eclipse " << row.eclipse.catalogue << " (" << row.year
              << " " << row.type << ")";
        }
      }
    }
  }
  EXPECT_GT(swept, 0);
  if (table) write_table(table, by_millennium, drift, type_differs, swept);
}

// The axis at the instant of greatest eclipse is where the global
// circumstances put it; the canon's types as the shadow computes them (the
// hybrid of 20 April 2023 among them).
TEST(SkyShadowCanon, TheAxisAtGreatestEclipse) {
  struct Case {
    const char* catalogue;
    char type;
    bool meets_earth;
  };
  const Case cases[] = {
      {"09561", 'T', true},   // 2024 April 8
      {"09560", 'A', true},   // 2023 October 14
      {"09559", 'H', true},   // 2023 April 20
      {"09558", 'P', false},  // 2022 October 25
  };
  for (const Case& c : cases) {
    const auto row =
        std::find_if(solar_canon().begin(), solar_canon().end(),
                     [&](const CanonSolar& r) { return r.eclipse.catalogue == c.catalogue; });
    ASSERT_NE(row, solar_canon().end()) << c.catalogue;
    const SolarGlobal g = solar_global(row->eclipse);
    EXPECT_EQ(g.type, c.type) << c.catalogue;
    const ShadowAxis axis =
        shadow_axis(eclipse_span(row->eclipse), (g.greatest - row->eclipse.greatest) * 24.0);
    EXPECT_EQ(axis.meets_earth, c.meets_earth) << c.catalogue;
    EXPECT_NEAR(axis.gamma, g.gamma, 1e-9) << c.catalogue;
    EXPECT_LT(g.partial_begin, g.greatest);
    EXPECT_GT(g.partial_end, g.greatest);
    if (!c.meets_earth) continue;
    EXPECT_NEAR(axis.point.latitude_deg, g.greatest_point.latitude_deg, 1e-6) << c.catalogue;
    EXPECT_NEAR(axis.point.longitude_deg, g.greatest_point.longitude_deg, 1e-6) << c.catalogue;
    EXPECT_NEAR(axis.magnitude, g.magnitude, 1e-9) << c.catalogue;
    EXPECT_EQ(axis.total, c.type != 'A') << c.catalogue;
    ASSERT_TRUE(g.central_begin && g.central_end) << c.catalogue;
    EXPECT_LT(g.partial_begin, *g.central_begin);
    EXPECT_GT(g.partial_end, *g.central_end);
  }
}

}  // namespace
}  // namespace ulm
