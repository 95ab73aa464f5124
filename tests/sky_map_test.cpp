// Where on the Earth a solar eclipse was seen: the shadow's cones traced on
// the ellipsoid, the map of the whole eclipse (central line, path, partial
// region) and the map's features and GeoJSON at a moment.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "sky/eclipse_map.h"
#include "sky/geo_cut.h"
#include "sky/local_eclipse.h"
#include "sky/shadow_cone.h"
#include "sky/solar_map.h"
#include "sky/solar_shadow.h"
#include "sky/solar_sky.h"
#include "sky_support.h"

namespace ulm {
namespace {

// Ray casting in the plane of longitude and latitude.
bool in_ring(const GeoLine& ring, const GeoPoint& p) {
  bool inside = false;
  for (size_t k = 0, j = ring.size() - 1; k < ring.size(); j = k++) {
    const GeoPoint& a = ring[k];
    const GeoPoint& b = ring[j];
    if ((a.latitude_deg > p.latitude_deg) != (b.latitude_deg > p.latitude_deg)) {
      const double x = a.longitude_deg + (p.latitude_deg - a.latitude_deg) /
                                             (b.latitude_deg - a.latitude_deg) *
                                             (b.longitude_deg - a.longitude_deg);
      if (p.longitude_deg < x) inside = !inside;
    }
  }
  return inside;
}

// The regions cut for the plane, each checked to be polygons GeoJSON can
// hold (closed rings of four points at least, within the plane's bounds),
// and whether one holds the point (inside its outer ring, in none of its
// holes).
bool in_regions(const std::vector<GeoRegion>& regions, const GeoPoint& p) {
  bool found = false;
  for (const GeoRegion& region : regions) {
    for (const GeoRegion& polygon : cut_region(region)) {
      for (const GeoLine& ring : polygon.rings) {
        EXPECT_GE(ring.size(), 4u);
        EXPECT_EQ(ring.front().latitude_deg, ring.back().latitude_deg);
        EXPECT_EQ(ring.front().longitude_deg, ring.back().longitude_deg);
        for (const GeoPoint& q : ring) {
          EXPECT_LE(std::abs(q.longitude_deg), 180.0);
          EXPECT_LE(std::abs(q.latitude_deg), 90.0);
        }
      }
      bool inside = in_ring(polygon.rings[0], p);
      for (size_t h = 1; h < polygon.rings.size(); ++h) inside &= !in_ring(polygon.rings[h], p);
      found |= inside;
    }
  }
  return found;
}

// The least distance (km) from the point to the line's segments.
double km_from_line(const GeoLine& line, const GeoPoint& at) {
  const Vec3 p = earth_point(at.latitude_deg, at.longitude_deg);
  double least = 1e9;
  for (size_t k = 0; k + 1 < line.size(); ++k) {
    const Vec3 a = earth_point(line[k].latitude_deg, line[k].longitude_deg);
    const Vec3 ab =
        vec::plus(earth_point(line[k + 1].latitude_deg, line[k + 1].longitude_deg), a, -1);
    const Vec3 ap = vec::plus(p, a, -1);
    const double t = std::clamp(vec::dot(ap, ab) / vec::dot(ab, ab), 0.0, 1.0);
    const Vec3 off = vec::plus(ap, ab, -t);
    least = std::min(least, std::sqrt(vec::dot(off, off)));
  }
  return least;
}

TEST(ShadowTrack, FollowsTheSunAndMoonOfTheSpan) {
  const SkySpan span = eclipse_span(eclipse_on({2024, 4, 8}));
  const ShadowTrack track(span);
  // At the nodes, between them, and near the span's ends.
  for (const double hours : {-3.99, -2.51, -0.04, 0.0, 1.23, 3.2, 3.98}) {
    const ShadowCone direct = shadow_cone(earth_fixed_bodies(span, hours));
    const ShadowCone fast = track.at(hours);
    const Vec3 moon_off = vec::plus(fast.moon, direct.moon, -1);
    EXPECT_LT(std::sqrt(vec::dot(moon_off, moon_off)), 0.01) << hours;
    const Vec3 axis_off = vec::plus(fast.axis, direct.axis, -1);
    EXPECT_LT(std::sqrt(vec::dot(axis_off, axis_off)), 3e-9) << hours;
  }
}

struct OnTheMap {
  const char* what;
  CivilDate date;
  GeoPoint place;
  bool in_path;
  bool in_partial;
};

TEST(SolarMap, PlacesInThePathAndThePartialRegion) {
  const OnTheMap cases[] = {
      {"Dallas", {2024, 4, 8}, {32.78, -96.80}, true, true},
      {"Houston", {2024, 4, 8}, {29.76, -95.37}, false, true},
      {"New York", {2024, 4, 8}, {40.71, -74.01}, false, true},
      {"Madrid", {2024, 4, 8}, {40.42, -3.70}, false, false},
      {"Reykjavik", {2026, 8, 12}, {64.15, -21.94}, true, true},
      {"Oviedo", {2026, 8, 12}, {43.36, -5.85}, true, true},
      {"Ulm", {2026, 8, 12}, {48.40, 9.99}, false, true},
      // Annular, and hybrid (the annular part at the path's very ends).
      {"Albuquerque", {2023, 10, 14}, {35.08, -106.65}, true, true},
      {"San Francisco", {2023, 10, 14}, {37.77, -122.42}, false, true},
      {"Exmouth", {2023, 4, 20}, {-21.93, 114.13}, true, true},
      {"Perth", {2023, 4, 20}, {-31.95, 115.86}, false, true},
      // Across the antimeridian: from Australia over the South Pacific.
      {"Cairns", {2012, 11, 13}, {-16.92, 145.77}, true, true},
      {"2012 greatest", {2012, 11, 13}, {-39.96, -161.33}, true, true},
      {"Auckland", {2012, 11, 13}, {-36.85, 174.76}, false, true},
      // Round the North Pole, from Canada to Siberia, at sunrise in New York.
      {"2021 June greatest", {2021, 6, 10}, {80.82, -66.80}, true, true},
      {"North Pole", {2021, 6, 10}, {89.9, 0.0}, true, true},
      {"New York at sunrise", {2021, 6, 10}, {40.71, -74.01}, false, true},
      {"Sydney", {2021, 6, 10}, {-33.87, 151.21}, false, false},
      // Antarctica.
      {"2021 December greatest", {2021, 12, 4}, {-76.77, -46.20}, true, true},
      {"South Pole", {2021, 12, 4}, {-89.9, 0.0}, false, true},
      {"Cape Town", {2021, 12, 4}, {-33.92, 18.42}, false, true},
      {"Ulm in December", {2021, 12, 4}, {48.40, 9.99}, false, false},
      // Partial only.
      {"Ulm in 2022", {2022, 10, 25}, {48.40, 9.99}, false, true},
      {"New York in 2022", {2022, 10, 25}, {40.71, -74.01}, false, false},
  };
  for (const OnTheMap& c : cases) {
    SCOPED_TRACE(c.what);
    const SolarMap map = solar_map(eclipse_on(c.date));
    EXPECT_EQ(in_regions(map.path, c.place), c.in_path);
    EXPECT_EQ(in_regions(map.partial, c.place), c.in_partial);
  }
}

// The map against each place's own sky (solar_sky, from the discs seen
// there): on a grid of places 15 degrees apart, those more than 150 km from
// the partial region's outline saw some of the eclipse with the Sun up
// exactly where the region holds them; and across the path, at 0.8 and 1.2
// of the way from the central line to each limit (some 20 km either side
// of it), the central phase reached exactly the places inside.
TEST(SolarMap, AsEachPlaceSawIt) {
  for (const CivilDate date : {CivilDate{2024, 4, 8}, CivilDate{2021, 6, 10},
                               CivilDate{2012, 11, 13}, CivilDate{2022, 10, 25}}) {
    SCOPED_TRACE(date.year);
    const RealEclipse& e = eclipse_on(date);
    const SolarMap map = solar_map(e);
    int compared = 0;
    for (int lat = -75; lat <= 75; lat += 15) {
      for (int lon = -180; lon < 180; lon += 15) {
        const GeoPoint p{static_cast<double>(lat), static_cast<double>(lon)};
        bool near = false;
        for (const GeoRegion& r : map.partial) {
          for (const GeoLine& ring : r.rings) near |= km_from_line(ring, p) < 150;
        }
        if (near) continue;
        const SolarSky sky = solar_sky(e, observer_at({p.latitude_deg, p.longitude_deg, 0}));
        EXPECT_EQ(in_regions(map.partial, p), sky.seen != Seen::None) << lat << "," << lon;
        ++compared;
      }
    }
    EXPECT_GT(compared, 200);

    for (size_t k = 0; k < map.central_line.size(); k += 10) {
      const Vec3 c =
          earth_point(map.central_line[k].latitude_deg, map.central_line[k].longitude_deg);
      for (const GeoPoint& limit : {map.north_limit[k], map.south_limit[k]}) {
        const Vec3 l = earth_point(limit.latitude_deg, limit.longitude_deg);
        for (const double f : {0.8, 1.2}) {
          const GeoPoint p = geodetic(onto_earth(vec::plus(c, vec::plus(l, c, -1), f)));
          const SolarSky sky = solar_sky(e, observer_at({p.latitude_deg, p.longitude_deg, 0}));
          // Near the path's ends, the Sun low, the limits bend round and a
          // point beyond one instant's limit may lie within the path; and
          // the place's own sky takes no account of the Earth in the way
          // (beyond the ends, where the Sun has set, it is central too).
          if (sky.sun_altitude_deg < 10) continue;
          EXPECT_EQ(sky.kind == Seen::Total || sky.kind == Seen::Annular, f < 1)
              << k << " " << p.latitude_deg << "," << p.longitude_deg;
        }
      }
    }
  }
}

// Across the partial region's outline, every seventh point of it away
// from the poles: 60 km inside, the place's own sky saw some of the
// eclipse with the Sun up, 60 km outside it did not. (Measured so, the
// outline lies a median 3 to 11 km from where each place's sky puts it,
// 45 km at most, that sky itself looking at the Sun's altitude every ten
// minutes.)
TEST(SolarMap, PartialOutlineAsEachPlaceSawIt) {
  for (const CivilDate date : {CivilDate{2024, 4, 8}, CivilDate{2021, 6, 10},
                               CivilDate{2012, 11, 13}, CivilDate{2022, 10, 25}}) {
    SCOPED_TRACE(date.year);
    const RealEclipse& e = eclipse_on(date);
    const SolarMap map = solar_map(e);
    ASSERT_FALSE(map.partial.empty());
    const GeoLine& ring = map.partial[0].rings[0];
    for (size_t i = 1; i + 1 < ring.size(); i += 7) {
      const GeoPoint p = ring[i];
      if (std::abs(p.latitude_deg) > 75) continue;
      // The outward normal on the map, in km east and north.
      const double km_per_deg = 111.2, c = std::cos(p.latitude_deg * std::numbers::pi / 180);
      double east = ring[i + 1].longitude_deg - ring[i - 1].longitude_deg;
      east = std::remainder(east, 360.0) * c;
      const double north = ring[i + 1].latitude_deg - ring[i - 1].latitude_deg;
      const double n = std::hypot(east, north);
      for (const double km : {60.0, -60.0}) {
        const double lat = p.latitude_deg + east / n * km / km_per_deg;
        const double lon = p.longitude_deg - north / n * km / km_per_deg / c;
        const SolarSky sky = solar_sky(e, observer_at({lat, lon, 0}));
        EXPECT_EQ(sky.seen != Seen::None, km > 0) << i << " " << lat << "," << lon;
      }
    }
  }
}

TEST(SolarMap, APartialEclipseHasNoPath) {
  const SolarMap map = solar_map(eclipse_on({2022, 10, 25}));
  EXPECT_TRUE(map.central_line.empty());
  EXPECT_TRUE(map.north_limit.empty());
  EXPECT_TRUE(map.path.empty());
  ASSERT_EQ(map.partial.size(), 1u);
  EXPECT_FALSE(map.partial_limits.empty());
}

// An umbra or antumbra that grazes the Earth, its axis passing by (the
// canon's T+ of 2043-04-09 and A- of 2014-04-29): a path along the limb,
// no central line.
TEST(SolarMap, ANonCentralEclipseHasAPathWithoutCentralLine) {
  const struct {
    CivilDate date;
    GeoPoint inside;  // a place on the limb's side of the canon's greatest point
  } cases[] = {{{2043, 4, 9}, {61.5, 154.0}}, {{2014, 4, 29}, {-71.0, 130.0}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.date.year);
    const SolarMap map = solar_map(eclipse_on(c.date));
    EXPECT_TRUE(map.central_line.empty());
    ASSERT_EQ(map.path.size(), 1u);
    EXPECT_TRUE(in_regions(map.path, c.inside));
    EXPECT_TRUE(in_regions(map.partial, c.inside));
  }
}

// The path's width at greatest eclipse: the distances from the greatest
// point to the two limits, against the width solar_global finds from the
// umbra's footprint across the central line. They agree within 0.5 km
// where |gamma| < 0.9; where the path grazes the Earth (2021-06-10, gamma
// 0.915) the limits, the envelope of the footprint over the minutes it
// takes to pass, lie 3.5 km wider than one instant's footprint.
TEST(SolarMap, LimitsAsWideAsThePath) {
  const struct {
    CivilDate date;
    double within_km;
  } cases[] = {
      {{2024, 4, 8}, 0.5}, {{2026, 8, 12}, 0.5}, {{2023, 10, 14}, 0.5}, {{2021, 6, 10}, 4}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.date.year);
    const RealEclipse& e = eclipse_on(c.date);
    const SolarGlobal global = solar_global(e);
    const SolarMap map = solar_map(e);
    ASSERT_TRUE(global.path_width_km);
    EXPECT_LT(km_from_line(map.central_line, global.greatest_point), 1.0);
    EXPECT_NEAR(km_from_line(map.north_limit, global.greatest_point) +
                    km_from_line(map.south_limit, global.greatest_point),
                *global.path_width_km, c.within_km);
  }
}

// The central line from the instant the axis first meets the Earth to the
// instant it leaves (as solar_shadow's own axis finds them, to seconds),
// its ends on the limb, where the Sun stands on the horizon.
TEST(SolarMap, CentralLineEndsWhereTheAxisLeavesTheEarth) {
  for (const CivilDate date : {CivilDate{2024, 4, 8}, CivilDate{2021, 6, 10}}) {
    SCOPED_TRACE(date.year);
    const RealEclipse& e = eclipse_on(date);
    const SkySpan span = eclipse_span(e);
    const ShadowTimes times = shadow_times(ShadowTrack(span));
    ASSERT_TRUE(times.axis);
    const double second = 1.0 / 3600;
    EXPECT_FALSE(shadow_axis(span, times.axis->begin - 2 * second).meets_earth);
    EXPECT_TRUE(shadow_axis(span, times.axis->begin + 2 * second).meets_earth);
    EXPECT_TRUE(shadow_axis(span, times.axis->end - 2 * second).meets_earth);
    EXPECT_FALSE(shadow_axis(span, times.axis->end + 2 * second).meets_earth);

    const SolarMap map = solar_map(e);
    const GeoPoint ends[2] = {map.central_line.front(), map.central_line.back()};
    const double at[2] = {times.axis->begin, times.axis->end};
    for (int k = 0; k < 2; ++k) {
      const Bodies b = earth_fixed_bodies(span, at[k]);
      const Vec3 place = earth_point(ends[k].latitude_deg, ends[k].longitude_deg);
      EXPECT_NEAR(altitude_deg(vec::plus(b.sun, place, -1),
                               zenith_at(ends[k].latitude_deg, ends[k].longitude_deg)),
                  0.0, 0.2);
    }
  }
}

TEST(EclipseMap, TheShadowsAxisOnTheCentralLine) {
  const EclipseMap map = eclipse_map(seconds_at("2024-04-08T18:17"), published_canons());
  ASSERT_TRUE(map.eclipse);
  EXPECT_EQ(map.eclipse->catalogue, "09561");
  EXPECT_TRUE(map.within);
  ASSERT_TRUE(map.shadow);
  const SolarMap whole = solar_map(*map.eclipse);
  EXPECT_LT(km_from_line(whole.central_line, *map.shadow), 1.0);
}

TEST(EclipseMap, ShadowAtTheMoment) {
  // Totality in Dallas began at 18:40 UT.
  const SkySpan span = eclipse_span(eclipse_on({2024, 4, 8}));
  const double hours = (moment_of_date({2024, 4, 8}) + (18 * 60 + 41.5) / 1440.0 -
                        eclipse_on({2024, 4, 8}).greatest) *
                       24;
  const ShadowOutline now = shadow_outline(span, hours);
  EXPECT_TRUE(in_regions(now.umbra, {32.78, -96.80}));
  EXPECT_FALSE(in_regions(now.umbra, {29.76, -95.37}));
  EXPECT_TRUE(in_regions(now.penumbra, {29.76, -95.37}));
  EXPECT_FALSE(in_regions(now.penumbra, {40.42, -3.70}));
  // Minutes after the penumbra first touched the Earth (15:42 UT) it runs
  // off it, closed along the line of sunrise; no umbra yet.
  const double early =
      (moment_of_date({2024, 4, 8}) + (15 * 60 + 50) / 1440.0 - eclipse_on({2024, 4, 8}).greatest) *
      24;
  const ShadowOutline first = shadow_outline(span, early);
  EXPECT_TRUE(first.umbra.empty());
  ASSERT_EQ(first.penumbra.size(), 1u);
  EXPECT_FALSE(in_regions(first.penumbra, {32.78, -96.80}));
}

TEST(EclipseMap, TheNearestEclipseAndItsFeatures) {
  struct Case {
    const char* at;
    const char* catalogue;  // empty for none
    bool within;
    const char* kinds;
  };
  const Case cases[] = {
      {"2024-04-08T18:17", "09561", true, "partial path central_line greatest penumbra umbra axis"},
      {"2024-04-08T12:00", "09561", false, "partial path central_line greatest"},
      {"2022-10-25T11:00", "09558", true, "partial greatest penumbra"},
      {"2022-11-08T11:00", "09701", true, "moon_up sublunar moon_up_now sublunar_now"},
      {"2022-11-08T06:00", "09701", false, "moon_up sublunar"},
      {"3001-01-01T00:00", "", false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.at);
    const EclipseMap map = eclipse_map(seconds_at(c.at), published_canons());
    EXPECT_EQ(map.eclipse ? map.eclipse->catalogue : "", c.catalogue);
    EXPECT_EQ(map.within, c.within);
    std::string kinds;
    for (const MapFeature& f : map.features) {
      if (!f.regions.empty() || !f.lines.empty() || !f.points.empty()) {
        kinds += (kinds.empty() ? "" : " ") + f.kind;
      }
    }
    EXPECT_EQ(kinds, c.kinds);
  }
}

// The total lunar eclipse of 8 November 2022: seen from Sydney, not from
// Madrid, where the Moon had set.
TEST(EclipseMap, WhereTheMoonIsUp) {
  const EclipseMap map = eclipse_map(seconds_at("2022-11-08T10:59"), published_canons());
  ASSERT_TRUE(map.within);
  EXPECT_FALSE(map.shadow);
  for (const MapFeature& f : map.features) {
    if (f.kind != "moon_up" && f.kind != "moon_up_now") continue;
    SCOPED_TRACE(f.kind);
    EXPECT_TRUE(in_regions(f.regions, {-33.87, 151.21}));
    EXPECT_FALSE(in_regions(f.regions, {40.42, -3.70}));
  }
}

// The whole eclipse's map is kept between calls for the same eclipse: the
// answers are the same whatever was asked before.
TEST(EclipseMap, TheSameWhateverWasAskedBefore) {
  const int64_t dallas = seconds_at("2024-04-08T18:40"), sydney = seconds_at("2022-11-08T11:00");
  const std::string first = eclipse_geojson(eclipse_map(dallas, published_canons()));
  const std::string lunar = eclipse_geojson(eclipse_map(sydney, published_canons()));
  EXPECT_NE(first, lunar);
  EXPECT_EQ(eclipse_geojson(eclipse_map(dallas, published_canons())), first);
  EXPECT_EQ(eclipse_geojson(eclipse_map(sydney, published_canons())), lunar);
}

TEST(EclipseMap, GeoJson) {
  const std::string json =
      eclipse_geojson(eclipse_map(seconds_at("2024-04-08T18:17"), published_canons()));
  EXPECT_EQ(json.find(R"({"type":"FeatureCollection","eclipse":{"catalogue":"09561",)"
                      R"("family":"solar","type":"total","greatest":"2024-04-08T18:1)"),
            0u)
      << json.substr(0, 200);
  EXPECT_NE(json.find(R"("at":"2024-04-08T18:17:00Z","within":true,"shadow":"25.2)"),
            std::string::npos)
      << json.substr(0, 300);
  for (const char* kind : {"partial", "path", "central_line", "greatest", "umbra"}) {
    EXPECT_NE(json.find(std::string(R"("properties":{"kind":")") + kind + "\"}"), std::string::npos)
        << kind;
  }
  EXPECT_NE(json.find(R"({"kind":"central_line"},"geometry":{"type":"LineString")"),
            std::string::npos);
  EXPECT_NE(json.find(R"({"kind":"greatest"},"geometry":{"type":"Point","coordinates":[-104.)"),
            std::string::npos);
  EXPECT_EQ(eclipse_geojson(eclipse_map(seconds_at("3001-01-01T00:00"), published_canons())),
            R"({"type":"FeatureCollection","eclipse":null,"at":"3001-01-01T00:00:00Z",)"
            R"("within":false,"shadow":"","features":[]})");
}

}  // namespace
}  // namespace ulm
