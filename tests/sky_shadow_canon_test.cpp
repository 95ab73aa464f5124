// The Moon's shadow on the Earth against the solar canon: greatest eclipse
// (its point and instant), gamma, the magnitude, the path's width and the
// central duration of every solar eclipse from 1000 to 3000. With
// ULM_CANON_TABLE=1 in the environment the sweep covers the whole canon
// and prints the differences by millennium (the tables of
// docs/accuracy.md).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "eclipse_list/canon.h"
#include "sky/local_eclipse.h"
#include "sky/solar_shadow.h"

namespace ulm {
namespace {

// Unoptimised builds (the sanitizers' among them) compute some twenty
// times slower; they sweep every seventh eclipse.
#if !defined(__OPTIMIZE__)
constexpr size_t kEvery = 7;
#else
constexpr size_t kEvery = 1;
#endif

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

std::vector<std::string> fields_of(const std::string& line) {
  std::vector<std::string> out;
  std::stringstream in(line);
  std::string f;
  while (std::getline(in, f, ',')) out.push_back(f);
  if (!line.empty() && line.back() == ',') out.emplace_back();
  return out;
}

// "6.0N", "33.3W" as signed degrees.
double degrees_of(const std::string& text) {
  const double v = std::stod(text.substr(0, text.size() - 1));
  const char h = text.back();
  return h == 'S' || h == 'W' ? -v : v;
}

const std::vector<CanonSolar>& solar_canon() {
  static const std::vector<CanonSolar> all = [] {
    std::ifstream file(std::string(ULM_SOURCE_DIR) + "/data/eclipse-canon/solar.csv",
                       std::ios::binary);
    std::stringstream buffer;
    buffer << file.rdbuf();
    const std::string text = buffer.str();
    const auto eclipses = std::get<std::vector<RealEclipse>>(parse_canon(text, Family::Solar));
    std::vector<CanonSolar> rows;
    std::stringstream lines(text);
    std::string line;
    std::getline(lines, line);  // the header
    size_t i = 0;
    while (std::getline(lines, line)) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (line.empty()) continue;
      const std::vector<std::string> f = fields_of(line);
      CanonSolar row;
      row.eclipse = eclipses.at(i++);
      EXPECT_EQ(row.eclipse.catalogue, f.at(0));
      row.year = std::stoi(f.at(1));
      row.type = f.at(6);
      row.gamma = std::stod(f.at(7));
      row.magnitude = std::stod(f.at(8));
      row.latitude_deg = degrees_of(f.at(9));
      row.longitude_deg = degrees_of(f.at(10));
      if (f.size() > 13 && !f[13].empty() && f[13] != "-") row.width_km = std::stod(f[13]);
      if (f.size() > 14 && !f[14].empty() && f[14] != "-") {
        int minutes = 0, seconds = 0;
        if (std::sscanf(f[14].c_str(), "%dm%ds", &minutes, &seconds) == 2) {
          row.duration_s = minutes * 60 + seconds;
        }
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

// The differences of one quantity, their largest and 95th percentile.
struct Spread {
  std::vector<double> values;
  void add(double v) { values.push_back(std::abs(v)); }
  double largest() const {
    return values.empty() ? 0 : *std::max_element(values.begin(), values.end());
  }
  double percentile95() const {
    if (values.empty()) return 0;
    std::vector<double> v = values;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(0.95 * v.size()))];
  }
};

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
    {"greatest point, |gamma| > 0.95 (else)", "km", 40},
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

struct Worst {
  double value = -1;
  std::string catalogue;
};

TEST(SkyShadowCanon, SolarGlobalCircumstances) {
  const bool table = std::getenv("ULM_CANON_TABLE") != nullptr;
  // By millennium (-2000 for -1999 to -1000, ..., 2000 for 2000 to 3000).
  std::map<int, std::array<Spread, kQuantities>> by_millennium;
  std::array<Worst, kQuantities> worst{};
  int swept = 0, type_differs = 0;
  const std::vector<CanonSolar>& canon = solar_canon();
  for (size_t i = 0; i < canon.size(); ++i) {
    const CanonSolar& row = canon[i];
    const bool checked = row.year >= 1000 && row.year <= 3000;
    if (!table && (!checked || i % kEvery != 0)) continue;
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
    for (int q = 0; q < kQuantities; ++q) {
      if (std::isnan(diff[q])) continue;
      diff[q] = std::abs(diff[q]);
      spread[q].add(diff[q]);
      if (checked && diff[q] > worst[q].value) {
        worst[q] = {diff[q], row.eclipse.catalogue};
      }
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
  if (!table) return;
  std::printf("%d eclipses, %d whose computed type differs from the canon's first letter\n", swept,
              type_differs);
  std::printf("| | | ");
  for (const auto& [m, s] : by_millennium)
    std::printf("| %d to %d ", m == -2000 ? -1999 : m, m + 999 + (m == 2000));
  std::printf("|\n|---|---|");
  for (size_t k = 0; k < by_millennium.size(); ++k) std::printf("---|");
  std::printf("\n");
  for (int q = 0; q < kQuantities; ++q) {
    std::printf("| %s%s%s | max / 95%% ", kMeasures[q].name, *kMeasures[q].unit ? ", " : "",
                kMeasures[q].unit);
    for (const auto& [m, s] : by_millennium) {
      const int digits = kMeasures[q].limit < 0.01 ? 4 : 1;
      std::printf("| %.*f / %.*f ", digits, s[q].largest(), digits, s[q].percentile95());
    }
    std::printf("|\n");
  }
  std::printf("worst 1000-3000:");
  for (int q = 0; q < kQuantities; ++q)
    std::printf(" %s %s;", kMeasures[q].name, worst[q].catalogue.c_str());
  std::printf("\n");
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
