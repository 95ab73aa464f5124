// Lines and regions of the sphere cut for the plane of longitude and
// latitude: at the antimeridian, and closed along the map's edge round a
// pole.
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <numbers>
#include <random>
#include <vector>

#include "sky/geo_cut.h"

namespace ulm {
namespace {

// Twice the ring's signed area in square degrees, positive when it runs
// counterclockwise (longitude east, latitude north).
double twice_area(const GeoLine& ring) {
  double sum = 0;
  for (std::size_t i = 0; i + 1 < ring.size(); ++i) {
    sum += ring[i].longitude_deg * ring[i + 1].latitude_deg -
           ring[i + 1].longitude_deg * ring[i].latitude_deg;
  }
  return sum;
}

// Every ring closed and within the map; outer rings counterclockwise, holes
// clockwise.
void expect_planar(const std::vector<GeoRegion>& regions) {
  for (const GeoRegion& region : regions) {
    ASSERT_FALSE(region.rings.empty());
    for (std::size_t r = 0; r < region.rings.size(); ++r) {
      const GeoLine& ring = region.rings[r];
      ASSERT_GE(ring.size(), 4u);
      EXPECT_DOUBLE_EQ(ring.front().latitude_deg, ring.back().latitude_deg);
      EXPECT_DOUBLE_EQ(ring.front().longitude_deg, ring.back().longitude_deg);
      for (const GeoPoint& p : ring) {
        EXPECT_GE(p.longitude_deg, -180);
        EXPECT_LE(p.longitude_deg, 180);
        EXPECT_GE(p.latitude_deg, -90);
        EXPECT_LE(p.latitude_deg, 90);
      }
      if (r == 0) {
        EXPECT_GT(twice_area(ring), 0) << "outer ring " << r;
      } else {
        EXPECT_LT(twice_area(ring), 0) << "hole " << r;
      }
    }
  }
}

// The area of the regions in square degrees, holes taken out.
double area(const std::vector<GeoRegion>& regions) {
  double sum = 0;
  for (const GeoRegion& region : regions) {
    for (const GeoLine& ring : region.rings) sum += twice_area(ring) / 2;
  }
  return sum;
}

// The least and greatest longitude of the region's outer ring.
std::pair<double, double> longitudes(const GeoRegion& region) {
  double west = 180, east = -180;
  for (const GeoPoint& p : region.rings.front()) {
    west = std::min(west, p.longitude_deg);
    east = std::max(east, p.longitude_deg);
  }
  return {west, east};
}

TEST(CutLine, SplitsWhereItCrossesTheAntimeridianWithTheLatitudeOnBothSides) {
  // Over 180 eastward and back over it westward.
  const GeoLine line{{0, 170}, {10, -170}, {20, 170}};
  const std::vector<GeoLine> pieces = cut_line(line);
  ASSERT_EQ(pieces.size(), 3u);
  const std::vector<std::vector<GeoPoint>> expected{
      {{0, 170}, {5, 180}}, {{5, -180}, {10, -170}, {15, -180}}, {{15, 180}, {20, 170}}};
  for (std::size_t i = 0; i < expected.size(); ++i) {
    ASSERT_EQ(pieces[i].size(), expected[i].size()) << "piece " << i;
    for (std::size_t k = 0; k < expected[i].size(); ++k) {
      EXPECT_NEAR(pieces[i][k].latitude_deg, expected[i][k].latitude_deg, 1e-12);
      EXPECT_DOUBLE_EQ(pieces[i][k].longitude_deg, expected[i][k].longitude_deg);
    }
  }
}

TEST(CutLine, KeepsALineThatCrossesNothingAndOneEndingOnTheEdge) {
  struct Case {
    GeoLine line;
    std::size_t pieces;
  };
  const Case cases[] = {
      {{{0, -10}, {5, 0}, {10, 10}}, 1},
      // Across Greenwich and along the edge: no jump, no cut.
      {{{0, 179}, {1, 180}, {2, 179.5}}, 1},
      // A point on 180 followed by one west of it is on the other side.
      {{{0, 170}, {1, 180}, {2, -170}}, 2},
      // Too short to be a line.
      {{{0, 0}}, 0},
      {{}, 0},
  };
  for (const Case& c : cases) {
    const std::vector<GeoLine> pieces = cut_line(c.line);
    EXPECT_EQ(pieces.size(), c.pieces) << c.line.size() << " points";
    for (const GeoLine& piece : pieces) EXPECT_GE(piece.size(), 2u);
  }
}

TEST(CutRegion, SquareAcrossTheAntimeridianFallsIntoBothEdgesOfTheMap) {
  const GeoRegion square{{{{10, 170}, {10, -170}, {20, -170}, {20, 170}, {10, 170}}}};
  const std::vector<GeoRegion> regions = cut_region(square);
  expect_planar(regions);
  ASSERT_EQ(regions.size(), 2u);
  EXPECT_NEAR(area(regions), 200, 1e-9);
  auto [west0, east0] = longitudes(regions[0]);
  auto [west1, east1] = longitudes(regions[1]);
  if (west0 > west1) std::swap(west0, west1), std::swap(east0, east1);
  EXPECT_DOUBLE_EQ(west0, -180);
  EXPECT_DOUBLE_EQ(east0, -170);
  EXPECT_DOUBLE_EQ(west1, 170);
  EXPECT_DOUBLE_EQ(east1, 180);
}

TEST(CutRegion, ACShapeAcrossTheAntimeridianIsJoinedAlongItOnEachSide) {
  // Arms reaching west over 180 from a spine at -170: two bars west of the
  // edge, and the spine with the stubs of the arms east of it.
  const GeoRegion c_shape{{{{0, 170},
                            {0, -170},
                            {30, -170},
                            {30, 170},
                            {20, 170},
                            {20, -175},
                            {10, -175},
                            {10, 170},
                            {0, 170}}}};
  const std::vector<GeoRegion> regions = cut_region(c_shape);
  expect_planar(regions);
  ASSERT_EQ(regions.size(), 3u);
  EXPECT_NEAR(area(regions), 450, 1e-9);
  int west_of_edge = 0;
  for (const GeoRegion& region : regions) {
    const auto [west, east] = longitudes(region);
    if (west >= 170) {
      ++west_of_edge;
      EXPECT_NEAR(twice_area(region.rings.front()) / 2, 100, 1e-9);
    } else {
      EXPECT_NEAR(twice_area(region.rings.front()) / 2, 250, 1e-9);
    }
  }
  EXPECT_EQ(west_of_edge, 2);
}

TEST(CutRegion, RingAroundAPoleIsClosedAlongThatPolesEdge) {
  // Eastward at 70 north round the north pole; westward at 60 south round
  // the south pole; each starting away from the antimeridian.
  struct Case {
    double latitude;
    double step;
    double pole;
  };
  const Case cases[] = {{70, 30, 90}, {-60, -30, -90}};
  for (const Case& c : cases) {
    GeoRegion cap;
    GeoLine ring;
    for (int k = 0; k <= 12; ++k) {
      double lon = 15 + c.step * k;
      while (lon > 180) lon -= 360;
      while (lon < -180) lon += 360;
      ring.push_back({c.latitude, lon});
    }
    cap.rings.push_back(ring);
    const std::vector<GeoRegion> regions = cut_region(cap);
    expect_planar(regions);
    ASSERT_EQ(regions.size(), 1u) << c.pole;
    EXPECT_NEAR(area(regions), 360 * std::abs(c.pole - c.latitude), 1e-9) << c.pole;
    const auto [west, east] = longitudes(regions[0]);
    EXPECT_DOUBLE_EQ(west, -180);
    EXPECT_DOUBLE_EQ(east, 180);
    int on_pole = 0;
    for (const GeoPoint& p : regions[0].rings.front()) on_pole += p.latitude_deg == c.pole;
    EXPECT_GE(on_pole, 2) << c.pole;
  }
}

TEST(CutRegion, RingAroundAPoleThatCrossesTheAntimeridianThriceKeepsItsArea) {
  // Round the north pole with a zigzag over 180 (east, back west, east
  // again): the part west of the zigzag's tip stays with the cap.
  const GeoLine unwrapped{{70, 0},   {70, 60},  {70, 120}, {70, 170}, {70, 190},
                          {75, 170}, {72, 190}, {70, 240}, {70, 300}, {70, 360}};
  GeoRegion cap;
  cap.rings.emplace_back();
  for (const GeoPoint& p : unwrapped) {
    cap.rings.back().push_back(
        {p.latitude_deg, p.longitude_deg > 180 ? p.longitude_deg - 360 : p.longitude_deg});
  }
  GeoLine closed = unwrapped;
  closed.push_back({90, 360});
  closed.push_back({90, 0});
  closed.push_back(closed.front());
  const std::vector<GeoRegion> regions = cut_region(cap);
  expect_planar(regions);
  EXPECT_NEAR(area(regions), twice_area(closed) / 2, 1e-9);
}

TEST(CutRegion, RingCrossingNothingIsKeptAndTurnedCounterclockwiseWithItsHole) {
  // Given clockwise, with a hole given counterclockwise.
  const GeoRegion region{
      {{{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}, {{2, 2}, {2, 4}, {4, 4}, {4, 2}, {2, 2}}}};
  const std::vector<GeoRegion> regions = cut_region(region);
  expect_planar(regions);
  ASSERT_EQ(regions.size(), 1u);
  ASSERT_EQ(regions[0].rings.size(), 2u);
  EXPECT_EQ(regions[0].rings[0].size(), 5u);
  EXPECT_NEAR(area(regions), 96, 1e-9);
}

TEST(CutRegion, HoleGoesWithThePieceOfTheOuterRingAroundIt) {
  // A square across the antimeridian with a hole east of it.
  const GeoRegion region{{{{-10, 160}, {-10, -160}, {10, -160}, {10, 160}, {-10, 160}},
                          {{-2, -170}, {2, -170}, {2, -165}, {-2, -165}, {-2, -170}}}};
  const std::vector<GeoRegion> regions = cut_region(region);
  expect_planar(regions);
  ASSERT_EQ(regions.size(), 2u);
  EXPECT_NEAR(area(regions), 800 - 20, 1e-9);
  for (const GeoRegion& region_piece : regions) {
    const auto [west, east] = longitudes(region_piece);
    EXPECT_EQ(region_piece.rings.size(), west < 0 ? 2u : 1u) << west;
  }
}

// A longitude brought into -180..180.
double wrapped(double longitude_deg) {
  return std::remainder(longitude_deg, 360.0);
}

TEST(CutRegion, StarShapedRingsAnywhereKeepTheirAreaAndWinding) {
  // Rings around random centres, some across the antimeridian, in either
  // orientation: cut, their area is that of the ring on the unwrapped
  // plane, and every piece lies within the map, wound as it should be.
  std::mt19937 random(20240408);
  std::uniform_real_distribution<double> latitude(-60, 60), longitude(-180, 180), radius(2, 25);
  for (int trial = 0; trial < 300; ++trial) {
    const double centre_lat = latitude(random), centre_lon = longitude(random);
    const int points = 5 + trial % 20;
    GeoLine unwrapped;
    for (int k = 0; k < points; ++k) {
      const double angle = (trial % 2 ? 1 : -1) * 2 * std::numbers::pi * k / points;
      const double r = radius(random);
      unwrapped.push_back({centre_lat + r * std::sin(angle), centre_lon + r * std::cos(angle)});
    }
    unwrapped.push_back(unwrapped.front());
    GeoRegion region;
    region.rings.emplace_back();
    for (const GeoPoint& p : unwrapped) {
      region.rings.back().push_back({p.latitude_deg, wrapped(p.longitude_deg)});
    }
    const std::vector<GeoRegion> regions = cut_region(region);
    expect_planar(regions);
    EXPECT_NEAR(area(regions), std::abs(twice_area(unwrapped)) / 2, 1e-8) << "trial " << trial;
  }
}

TEST(CutRegion, WavyRingsAroundEitherPoleKeepTheAreaToTheirPole) {
  std::mt19937 random(20211204);
  std::uniform_real_distribution<double> base(20, 70), wave(0, 15), start(-180, 180);
  for (int trial = 0; trial < 200; ++trial) {
    const double pole = trial % 2 ? 90 : -90;
    const double direction = pole > 0 ? 1 : -1;  // eastward round the north pole
    const double lat0 = direction * base(random), amplitude = wave(random);
    const double lon0 = start(random);
    const int waves = 1 + trial % 5, points = 40 + trial % 37;
    GeoLine unwrapped;
    for (int k = 0; k <= points; ++k) {
      const double lon = lon0 + direction * 360.0 * k / points;
      unwrapped.push_back(
          {lat0 + amplitude * std::sin(waves * (lon - lon0) * std::numbers::pi / 180), lon});
    }
    GeoRegion cap;
    cap.rings.emplace_back();
    for (const GeoPoint& p : unwrapped) {
      cap.rings.back().push_back({p.latitude_deg, wrapped(p.longitude_deg)});
    }
    cap.rings.back().back() = cap.rings.back().front();
    GeoLine closed = unwrapped;
    closed.push_back({pole, unwrapped.back().longitude_deg});
    closed.push_back({pole, unwrapped.front().longitude_deg});
    closed.push_back(closed.front());
    const std::vector<GeoRegion> regions = cut_region(cap);
    expect_planar(regions);
    EXPECT_NEAR(area(regions), std::abs(twice_area(closed)) / 2, 1e-8) << "trial " << trial;
  }
}

}  // namespace
}  // namespace ulm
