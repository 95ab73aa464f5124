// A lunar eclipse for the whole Earth: gamma, the magnitudes, the contacts
// and the sub-lunar point held against the canon and NASA's published
// times, and the region where the Moon is up.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <map>
#include <numbers>

#include "canon_columns.h"
#include "sky/earth_shadow.h"
#include "sky/local_eclipse.h"
#include "sky/lunar_shadow.h"
#include "sky_support.h"

namespace ulm {
namespace {

const RealEclipse& lunar_eclipse(const std::string& catalogue) {
  static const std::map<std::string, RealEclipse> by_catalogue = [] {
    std::map<std::string, RealEclipse> m;
    for (const RealEclipse& e : published_canons()) {
      if (e.family == Family::Lunar) m[e.catalogue] = e;
    }
    return m;
  }();
  return by_catalogue.at(catalogue);
}

// Degrees between two points of the sphere.
double degrees_apart(const GeoPoint& a, const GeoPoint& b) {
  const double d = std::numbers::pi / 180;
  const double c = std::sin(a.latitude_deg * d) * std::sin(b.latitude_deg * d) +
                   std::cos(a.latitude_deg * d) * std::cos(b.latitude_deg * d) *
                       std::cos((a.longitude_deg - b.longitude_deg) * d);
  return std::acos(std::clamp(c, -1.0, 1.0)) / d;
}

// The phases: their contacts (P1 and P4, U1 and U4, U2 and U3), the canon's
// column of their duration, and the magnitude whose excess over a threshold
// is the phase's depth at greatest.
struct PhaseColumns {
  LunarPhaseKind kind;
  int begin, end;
  const char* duration;
  const char* magnitude;
  double threshold;
};
constexpr PhaseColumns kPhases[3] = {
    {LunarPhaseKind::Penumbral, 0, 5, "Penumbral Eclipse Duration (m)", "Penumbral Magnitude", 0},
    {LunarPhaseKind::Partial, 1, 4, "Partial Eclipse Duration (m)", "Umbral Magnitude", 0},
    {LunarPhaseKind::Total, 2, 3, "Total Eclipse Duration (m)", "Umbral Magnitude", 1},
};

// How far a phase's duration (minutes) is from the canon's once both are
// taken to the same depth. Near a grazing contact the duration goes with
// the square root of the depth, so a difference in the Moon's least
// distance from the axis well within the magnitudes' tolerance (an
// arcsecond of the Moon's latitude, two kilometres) changes it by minutes;
// the magnitudes are held to the canon's on their own. Here our duration
// is scaled to the chord of the contact circle at the canon's least
// distance. A phase that only one of the two has is left to the
// magnitudes; nothing when neither has it.
double duration_off(const LunarGlobal& g, const InShadow& s, const PhaseColumns& p,
                    const CanonTable& t, size_t row) {
  const bool canon_has = t.field(row, p.duration) != "-";
  if (!canon_has || !g.contacts[p.begin]) return 0;
  const double ours = (g.contacts[p.end]->moment - g.contacts[p.begin]->moment) * 1440;
  const double contact_radius = phase_depth(s, p.kind) + s.from_axis;
  const double canon_least =
      contact_radius - (t.number(row, p.magnitude) - p.threshold) * 2 * kMoonRadiusKm;
  const double scaled =
      ours * std::sqrt(std::max(0.0, contact_radius * contact_radius - canon_least * canon_least) /
                       (contact_radius * contact_radius - s.from_axis * s.from_axis));
  return std::abs(scaled - t.number(row, p.duration));
}

// The same without the scaling, where both have the phase.
double duration_as_computed_off(const LunarGlobal& g, const PhaseColumns& p, const CanonTable& t,
                                size_t row) {
  if (t.field(row, p.duration) == "-" || !g.contacts[p.begin]) return 0;
  const double ours = (g.contacts[p.end]->moment - g.contacts[p.begin]->moment) * 1440;
  return std::abs(ours - t.number(row, p.duration));
}

struct Measure {
  const char* name;
  double limit;  // 1000 to 3000; infinite where only measured
  int digits;
};
enum { kGamma, kPenumbral, kUmbral, kDurations, kDurationsAsComputed, kSublunar, kInstant };
constexpr double kMeasured = std::numeric_limits<double>::infinity();
constexpr Measure kMeasures[] = {
    {"gamma", 0.0015, 4},
    {"penumbral magnitude", 0.003, 4},
    {"umbral magnitude", 0.003, 4},
    {"durations, at the canon's depth (min)", 1.0, 2},
    // Unchecked: near a grazing contact these follow the depth (above).
    {"durations, as computed (min)", kMeasured, 1},
    // The canon gives the sub-lunar point in whole degrees: half a degree
    // of its rounding comes on top in each coordinate.
    {"sub-lunar point at greatest (deg)", 1.0, 2},
    {"instant of greatest (s)", kMeasured, 0},
};
constexpr int kQuantities = sizeof kMeasures / sizeof kMeasures[0];

// The differences by millennium as a Markdown table, appended to `path`:
// each cell the largest difference / the 95th percentile (the number of
// eclipses measured).
void write_table(const char* path, const std::map<int, std::array<Spread, kQuantities>>& cells,
                 size_t swept) {
  std::FILE* out = std::fopen(path, "a");
  ASSERT_NE(out, nullptr) << path;
  std::fprintf(out, "### Lunar eclipses\n\n| difference from the canon | limit, 1000 to 3000 |");
  for (const auto& [m, spread] : cells) {
    std::fprintf(out, " %d to %d |", m == -2000 ? -1999 : m, m + 999 + (m == 2000));
  }
  std::fprintf(out, "\n| --- | ---: |");
  for (size_t k = 0; k < cells.size(); ++k) std::fprintf(out, " ---: |");
  std::fprintf(out, "\n");
  for (int q = 0; q < kQuantities; ++q) {
    const Measure& m = kMeasures[q];
    if (m.limit == kMeasured) {
      std::fprintf(out, "| %s | - |", m.name);
    } else {
      std::fprintf(out, "| %s | %.*f |", m.name, m.digits, m.limit);
    }
    for (const auto& [millennium, spread] : cells) {
      std::fprintf(out, " %.*f / %.*f (%zu) |", m.digits, spread[q].largest(), m.digits,
                   spread[q].percentile95(), spread[q].values.size());
    }
    std::fprintf(out, "\n");
  }
  std::fprintf(out,
               "\nEach cell: the largest difference / the 95th percentile (the number of "
               "eclipses). %zu eclipses.\n\n",
               swept);
  std::fclose(out);
}

// Every lunar eclipse from 1000 to 3000 held to the canon. With
// ULM_CANON_TABLE=FILE in the environment the sweep covers the whole canon
// and appends the differences by millennium to FILE as a Markdown table
// (scripts/accuracy puts it into docs/accuracy.md).
TEST(LunarShadowCanon, EveryEclipseFrom1000To3000) {
  const char* table = std::getenv("ULM_CANON_TABLE");
  const CanonTable t = canon_table("lunar.csv");
  // By millennium (-2000 for -1999 to -1000, ..., 2000 for 2000 to 3000).
  std::map<int, std::array<Spread, kQuantities>> by_millennium;
  size_t checked = 0, swept = 0;
  for (size_t row = 0; row < t.rows.size(); ++row) {
    const int year = t.year(row);
    const bool held = year >= 1000 && year <= 3000;
    if (!table && !held) continue;
    const std::string& catalogue = t.field(row, "Catalog Number");
    SCOPED_TRACE(catalogue);
    const RealEclipse& eclipse = lunar_eclipse(catalogue);
    const LunarGlobal g = lunar_global(eclipse);
    const InShadow s = in_shadow(eclipse_span(eclipse), (g.greatest - eclipse.greatest) * 24);
    double diff[kQuantities] = {};
    diff[kGamma] = g.gamma - t.number(row, "Gamma");
    diff[kPenumbral] = g.penumbral_magnitude - t.number(row, "Penumbral Magnitude");
    diff[kUmbral] = g.umbral_magnitude - t.number(row, "Umbral Magnitude");
    for (const PhaseColumns& p : kPhases) {
      diff[kDurations] = std::max(diff[kDurations], duration_off(g, s, p, t, row));
      diff[kDurationsAsComputed] =
          std::max(diff[kDurationsAsComputed], duration_as_computed_off(g, p, t, row));
    }
    diff[kSublunar] =
        degrees_apart(g.sublunar, {t.degrees(row, "Latitude"), t.degrees(row, "Longitude")});
    diff[kInstant] = (g.greatest - eclipse.greatest) * 86400;
    const int millennium = std::min(2000, static_cast<int>(std::floor(year / 1000.0)) * 1000);
    for (int q = 0; q < kQuantities; ++q) {
      diff[q] = std::abs(diff[q]);
      by_millennium[millennium][q].values.push_back(diff[q]);
      if (held) {
        EXPECT_LE(diff[q], kMeasures[q].limit) << kMeasures[q].name;
      }
    }
    checked += held;
    ++swept;
  }
  EXPECT_GT(checked, 4800u);
  if (table) write_table(table, by_millennium, swept);
}

TEST(LunarShadow, ContactsAsNasaPublishedThem) {
  // NASA's tables of the total eclipses (UT), whose durations are the
  // canon's: P1, U1, U2, U3, U4, P4.
  struct Case {
    const char* catalogue;
    const char* contacts[6];
  };
  const Case cases[] = {
      {"09685",  // 2015 September 28
       {"2015-09-28T00:11:47", "2015-09-28T01:07:12", "2015-09-28T02:11:11", "2015-09-28T03:23:05",
        "2015-09-28T04:27:03", "2015-09-28T05:22:27"}},
      {"09691",  // 2018 July 27, the longest totality of the century
       {"2018-07-27T17:14:47", "2018-07-27T18:24:27", "2018-07-27T19:30:15", "2018-07-27T21:13:12",
        "2018-07-27T22:19:00", "2018-07-27T23:28:38"}},
      {"09701",  // 2022 November 8
       {"2022-11-08T08:02:17", "2022-11-08T09:09:12", "2022-11-08T10:16:39", "2022-11-08T11:41:38",
        "2022-11-08T12:49:03", "2022-11-08T13:56:09"}},
  };
  for (const Case& c : cases) {
    const LunarGlobal g = lunar_global(lunar_eclipse(c.catalogue));
    for (int k = 0; k < 6; ++k) {
      ASSERT_TRUE(g.contacts[k]) << c.catalogue << " " << k;
      EXPECT_NEAR(g.contacts[k]->moment * 86400, static_cast<double>(seconds_at(c.contacts[k])), 30)
          << c.catalogue << " " << k;
    }
  }
}

TEST(LunarShadow, TheEclipseOf8November2022ForTheWholeEarth) {
  // The canon: greatest 11:00:22 TD (less 73 s of Delta T), gamma 0.2570,
  // umbral magnitude 1.3589, penumbral 2.4143, the Moon in the zenith at
  // 17N 169W.
  const LunarGlobal g = lunar_global(lunar_eclipse("09701"));
  // ERFA's Moon differs from the canon's by a few arcseconds, some seconds
  // of time.
  EXPECT_NEAR(g.greatest * 86400, static_cast<double>(seconds_at("2022-11-08T10:59:09")), 15);
  EXPECT_NEAR(g.gamma, 0.2570, 0.0015);
  EXPECT_NEAR(g.umbral_magnitude, 1.3589, 0.003);
  EXPECT_NEAR(g.penumbral_magnitude, 2.4143, 0.003);
  EXPECT_LT(degrees_apart(g.sublunar, {17, -169}), 1.0);
  // The sub-lunar point moves west with the Earth's turning, about 15
  // degrees an hour less the Moon's own motion.
  ASSERT_TRUE(g.contacts[0] && g.contacts[5]);
  const double moved = std::remainder(
      g.contacts[0]->sublunar.longitude_deg - g.contacts[5]->sublunar.longitude_deg, 360.0);
  EXPECT_NEAR(moved, 5.9 * 14.5, 3.0);
}

TEST(LunarShadow, PhasesThatDidNotHappenHaveNoContacts) {
  struct Case {
    const char* catalogue;
    int contacts;  // P1 and P4; with U1 and U4; with U2 and U3
    bool north;    // gamma's sign
  };
  const Case cases[] = {
      {"09701", 6, true},   // 2022-11-08 total
      {"09685", 6, false},  // 2015-09-28 total
      {"00003", 4, true},   // -1998-05-17 partial
      {"00001", 2, false},  // -1999-06-26 penumbral
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.catalogue);
    const LunarGlobal g = lunar_global(lunar_eclipse(c.catalogue));
    const int happened = static_cast<int>(
        std::count_if(g.contacts.begin(), g.contacts.end(), [](const auto& k) { return k; }));
    EXPECT_EQ(happened, c.contacts);
    EXPECT_EQ(g.gamma > 0, c.north);
    EXPECT_EQ(g.umbral_magnitude > 0, c.contacts > 2);
    for (int k = 0; k + 1 < 6; ++k) {
      if (g.contacts[k] && g.contacts[k + 1]) {
        EXPECT_LT(g.contacts[k]->moment, g.contacts[k + 1]->moment) << k;
      }
    }
  }
}

TEST(LunarShadow, TheMoonUpAroundTheSublunarPoint) {
  struct Case {
    const char* catalogue;
    GeoPoint sees;
    GeoPoint misses;
  };
  const Case cases[] = {
      // 2022-11-08: seen from Sydney, not from Madrid.
      {"09701", {-33.87, 151.21}, {40.42, -3.70}},
      // 2018-07-27: seen from Ulm, not from Los Angeles.
      {"09691", {48.40, 9.99}, {34.05, -118.24}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.catalogue);
    const LunarGlobal g = lunar_global(lunar_eclipse(c.catalogue));
    ASSERT_EQ(g.moon_up.rings.size(), 1u);
    const GeoLine& ring = g.moon_up.rings[0];
    ASSERT_GT(ring.size(), 100u);
    EXPECT_EQ(ring.front().latitude_deg, ring.back().latitude_deg);
    EXPECT_EQ(ring.front().longitude_deg, ring.back().longitude_deg);
    // With the parallax and refraction the ring lies a little less than
    // 90 degrees from the sub-lunar point, and nearly a circle.
    double nearest = 180, farthest = 0;
    for (const GeoPoint& p : ring) {
      nearest = std::min(nearest, degrees_apart(p, g.sublunar));
      farthest = std::max(farthest, degrees_apart(p, g.sublunar));
    }
    EXPECT_GT(nearest, 89.0);
    EXPECT_LT(farthest, 90.0);
    EXPECT_LT(degrees_apart(c.sees, g.sublunar), nearest);
    EXPECT_GT(degrees_apart(c.misses, g.sublunar), farthest);
  }
}

TEST(LunarShadow, ARingAroundAPoleGoesOnceRoundInLongitude) {
  // The ring lies some 89.6 degrees from the sub-lunar point: it encloses
  // the pole on the Moon's side unless the Moon stands within 0.4 degrees
  // of the equator.
  struct Case {
    const char* catalogue;
    int turns;  // once round in longitude, or not at all
    int jumps;  // across the antimeridian
  };
  const Case cases[] = {
      {"09691", 1, 1},  // 2018-07-27: the Moon at 19 S, the south pole inside
      {"09701", 1, 1},  // 2022-11-08: at 17 N, the north pole inside
      // At the equator the ring runs close to two meridians 90 degrees
      // either side of the sub-lunar point, joined near the poles on its
      // side.
      {"09852", 0, 0},  // 2089-09-19: at 0.09 N, 26 E: neither pole inside
      {"09686", 0, 2},  // 2016-03-23: at 0.3 S, 175 W: nor, across the antimeridian
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.catalogue);
    const LunarGlobal g = lunar_global(lunar_eclipse(c.catalogue));
    const GeoLine& ring = g.moon_up.rings.at(0);
    double turned = 0;
    int jumps = 0;
    for (size_t k = 1; k < ring.size(); ++k) {
      const double step = ring[k].longitude_deg - ring[k - 1].longitude_deg;
      if (std::abs(step) > 180) ++jumps;
      turned += std::remainder(step, 360.0);
    }
    EXPECT_NEAR(std::abs(turned), 360.0 * c.turns, 1e-6);
    EXPECT_EQ(jumps, c.jumps);
  }
}

}  // namespace
}  // namespace ulm
