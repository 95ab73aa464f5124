#include "sky/solar_map.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>

#include "sky/local_eclipse.h"
#include "sky/shadow_cone.h"

namespace ulm {

namespace {

using vec::cross;
using vec::dot;
using vec::plus;
using vec::unit;

constexpr double kMinuteHours = 1.0 / 60.0;
// The central line's longest step (km), about the path's width (100 to
// 300 km), so that the limits follow where the line bends near its ends.
constexpr double kLongestStepKm = 100.0;

// The partial region is contoured on a grid of 2 degrees in latitude and
// longitude. Each node's value (see partial_grid) is first sampled every
// 10 minutes of the eclipse; that can fall short of its most by up to some
// 200 km where it peaks sharply (where the eclipse begins or ends at
// sunrise or sunset, the penumbra's edge and the Sun's altitude crossing),
// so the nodes within kRefineKm of the contour are then searched for their
// most to a second (golden section). What remains is the grid's linear
// interpolation between nodes: against each place's own sky (solar_sky)
// the outline lies a median 3 to 11 km off, 45 km at most where it turns
// sharply (the ends of the sunrise and sunset curves), on a region
// thousands of km across.
constexpr double kGridDeg = 2.0;
constexpr double kPartialStepHours = kScanHours;  // least_near searches a step either side
constexpr double kRefineKm = 400.0;
// Values below this (km) are kept at it: far from the contour, where
// nothing but their sign matters, and a node at night is passed over
// after one product.
constexpr double kFarKm = 1000.0;

// The number of points round the outlines at an instant.
constexpr int kPenumbraPoints = 180;
constexpr int kUmbraPoints = 72;

GeoRegion region_of(const std::vector<Vec3>& ring) {
  GeoRegion region;
  if (ring.empty()) return region;
  GeoLine line;
  line.reserve(ring.size() + 1);
  for (const Vec3& p : ring) line.push_back(geodetic(p));
  line.push_back(line.front());
  region.rings.push_back(std::move(line));
  return region;
}

// ---- The path's limits ----

// The path's limits at `hours`: the two points of the umbra's (or
// antumbra's) edge on the Earth that the edge passes along rather than
// across, where a place's depth inside it stands still for an instant: the
// limits are the track of these points (the envelope of the edge). That
// depth's rate round the edge is nearly c + R cos(theta - phi), fastest at
// the front: fitted from eight points, its two roots then closed in on by
// the secant method to 1e-9 rad. Seen from the Sun the edge runs
// counterclockwise, so the root where the rate turns from falling to
// rising is on the right of the shadow's motion, the other on its left.
// Near the path's ends, at sunrise or sunset, a root may lie beyond the
// limb: the path's edge is then the limb itself, and the side's point is
// where the cone's edge meets the limb, between the root and the front.
// Where the edge has no such points (never for the canon's central
// eclipses), both are the axis's point.
struct Limits {
  Vec3 left{}, right{};
  double left_theta = 0, right_theta = 0;  // round the edge (ConeEdge)
};
Limits path_limits(const ShadowTrack& track, double hours) {
  constexpr double dt = 2.0 / 3600;
  const ShadowCone now = track.at(hours);
  const ShadowCone before = track.at(hours - dt), after = track.at(hours + dt);
  const ConeEdge edge(now, Cone::Umbra);
  const Vec3 centre = nearest_to_axis(now);
  if (edge.empty()) return {centre, centre};
  const auto rate = [&](double theta) {
    const Vec3 p = edge.at(theta).at;
    return umbra_margin(after, p) - umbra_margin(before, p);
  };
  constexpr int kSamples = 8;
  double c = 0, ca = 0, sa = 0;
  for (int k = 0; k < kSamples; ++k) {
    const double theta = 2 * std::numbers::pi * k / kSamples;
    const double r = rate(theta);
    c += r / kSamples;
    ca += 2 * r * std::cos(theta) / kSamples;
    sa += 2 * r * std::sin(theta) / kSamples;
  }
  const double amplitude = std::hypot(ca, sa);
  if (amplitude <= std::abs(c)) return {centre, centre};
  const double front = std::atan2(sa, ca), half = std::acos(-c / amplitude);
  const auto on_earth = [&](double theta) {
    if (edge.at(theta).on_cone || !edge.at(front).on_cone) return theta;
    double out = theta, in = front;
    for (int i = 0; i < 40 && std::abs(in - out) > 1e-9; ++i) {
      const double middle = (in + out) / 2;
      (edge.at(middle).on_cone ? in : out) = middle;
    }
    return in;
  };
  const auto root = [&](double guess) {
    double x0 = guess - 0.01, x1 = guess + 0.01;
    double f0 = rate(x0), f1 = rate(x1);
    for (int i = 0; i < 12 && f1 != f0 && std::abs(x1 - x0) > 1e-9; ++i) {
      const double x2 = x1 - f1 * (x1 - x0) / (f1 - f0);
      if (std::abs(x2 - guess) > 0.5) return on_earth(guess);
      x0 = x1, f0 = f1;
      x1 = x2, f1 = rate(x1);
    }
    return on_earth(x1);
  };
  Limits limits;
  limits.left_theta = root(front + half);
  limits.right_theta = root(front - half);
  limits.left = edge.at(limits.left_theta).at;
  limits.right = edge.at(limits.right_theta).at;
  return limits;
}

// The umbra's edge at `hours` counterclockwise (seen from the Sun) from
// `from` to `to` radians round it, ends excluded, a point every 5 degrees:
// the path's ends, where its first and last footprint bounds it.
GeoLine edge_between(const ShadowTrack& track, double hours, double from, double to) {
  const ConeEdge edge(track.at(hours), Cone::Umbra);
  GeoLine arc;
  if (edge.empty()) return arc;
  while (to <= from) to += 2 * std::numbers::pi;
  const int steps = static_cast<int>(std::ceil((to - from) / (5 * std::numbers::pi / 180)));
  for (int k = 1; k < steps; ++k)
    arc.push_back(geodetic(edge.at(from + (to - from) * k / steps).at));
  return arc;
}

// ---- The partial region: a scalar on the grid, contoured at 0 ----

struct Grid {
  int columns = 0;  // longitudes -180 + i * kGridDeg, i < columns (periodic)
  int rows = 0;     // latitudes -90 + j * kGridDeg, j < rows
  std::vector<double> value;
  std::vector<bool> by_penumbra;  // the penumbra's edge, not the horizon, limits it
  size_t node(int i, int j) const {
    return static_cast<size_t>(j) * static_cast<size_t>(columns) + static_cast<size_t>(i % columns);
  }
  double at(int i, int j) const { return value[node(i, j)]; }
};

// Each node: the most, over the eclipse, of the lesser of how deep it lies
// in the penumbra (km) and how high the Sun stands above the horizon
// (refraction included, as the km the Sun's direction rises there times
// the Earth's radius), positive where some of the eclipse was seen with
// the Sun up. Both terms are of km on the ground, so the contour's
// interpolation weighs them alike.
Grid partial_grid(const ShadowTrack& track, const HoursSpan& penumbra) {
  Grid grid;
  grid.columns = static_cast<int>(std::lround(360 / kGridDeg));
  grid.rows = static_cast<int>(std::lround(180 / kGridDeg)) + 1;
  const size_t nodes = static_cast<size_t>(grid.columns) * static_cast<size_t>(grid.rows);
  // The nodes on the ellipsoid from the sines and cosines of each row and
  // column: x = N cos(lat) cos(lon), y = N cos(lat) sin(lon),
  // z = N (1 - e^2) sin(lat), N = a / sqrt(1 - e^2 sin^2(lat)).
  std::vector<Vec3> points(nodes), zeniths(nodes);
  std::vector<double> cos_lon(static_cast<size_t>(grid.columns));
  std::vector<double> sin_lon(static_cast<size_t>(grid.columns));
  for (int i = 0; i < grid.columns; ++i) {
    const double lon = (-180 + i * kGridDeg) * std::numbers::pi / 180;
    cos_lon[static_cast<size_t>(i)] = std::cos(lon);
    sin_lon[static_cast<size_t>(i)] = std::sin(lon);
  }
  const double e2 = kEarthFlattening * (2 - kEarthFlattening);
  for (int j = 0; j < grid.rows; ++j) {
    const double lat = (-90 + j * kGridDeg) * std::numbers::pi / 180;
    const double c = std::cos(lat), s = std::sin(lat);
    const double radius = kEarthEquatorialKm / std::sqrt(1 - e2 * s * s);
    for (int i = 0; i < grid.columns; ++i) {
      const size_t n = grid.node(i, j);
      const double cl = cos_lon[static_cast<size_t>(i)], sl = sin_lon[static_cast<size_t>(i)];
      points[n] = {radius * c * cl, radius * c * sl, radius * (1 - e2) * s};
      zeniths[n] = {c * cl, c * sl, s};
    }
  }
  const double horizon = std::sin(kHorizonDeg * std::numbers::pi / 180);
  const auto seen = [&](const ShadowCone& cone, size_t n, bool& by_penumbra) {
    const double sun_up = kEarthEquatorialKm * (dot(zeniths[n], cone.sun) - horizon);
    const double inside = penumbra_margin(cone, points[n]);
    by_penumbra = inside <= sun_up;
    return std::min(inside, sun_up);
  };

  grid.value.assign(nodes, -kFarKm);
  grid.by_penumbra.assign(nodes, true);
  std::vector<double> when(nodes, penumbra.begin);
  const int steps =
      std::max(1, static_cast<int>(std::ceil((penumbra.end - penumbra.begin) / kPartialStepHours)));
  const double step = (penumbra.end - penumbra.begin) / steps;
  for (int k = 0; k <= steps; ++k) {
    const double hours = penumbra.begin + step * k;
    const ShadowCone cone = track.at(hours);
    // penumbra_margin written out, the cone's terms held: the loop over
    // the nodes is most of the map's cost.
    const Vec3 m = cone.moon, g = cone.axis, sun = cone.sun;
    for (size_t n = 0; n < nodes; ++n) {
      const Vec3& zenith = zeniths[n];
      const double sun_up = kEarthEquatorialKm * (zenith[0] * sun[0] + zenith[1] * sun[1] +
                                                  zenith[2] * sun[2] - horizon);
      if (sun_up <= grid.value[n]) continue;
      const Vec3& p = points[n];
      const double wx = p[0] - m[0], wy = p[1] - m[1], wz = p[2] - m[2];
      const double z = wx * g[0] + wy * g[1] + wz * g[2];
      const double across = std::sqrt(std::max(0.0, wx * wx + wy * wy + wz * wz - z * z));
      const double inside = cone.penumbra_at_moon + cone.penumbra_slope * z - across;
      const double v = std::min(inside, sun_up);
      if (v > grid.value[n]) {
        grid.value[n] = v;
        grid.by_penumbra[n] = inside <= sun_up;
        when[n] = hours;
      }
    }
  }

  // Near the contour: the most within a step of the best sample, the cones
  // taken between minutes by linear interpolation (which moves the Moon by
  // under a kilometre, the rotation of the Earth's axes bending its path).
  std::vector<ShadowCone> minutes;
  const int minute_count = static_cast<int>(std::ceil((penumbra.end - penumbra.begin) * 60)) + 1;
  for (int k = 0; k <= minute_count; ++k) minutes.push_back(track.at(penumbra.begin + k / 60.0));
  const auto cone_at = [&](double h) {
    const double x = (h - penumbra.begin) * 60;
    const int k = std::clamp(static_cast<int>(std::floor(x)), 0, minute_count - 1);
    const double f = x - k;
    const ShadowCone& c0 = minutes[static_cast<size_t>(k)];
    const ShadowCone& c1 = minutes[static_cast<size_t>(k) + 1];
    ShadowCone c = c0;
    c.moon = plus(c0.moon, plus(c1.moon, c0.moon, -1), f);
    c.axis = plus(c0.axis, plus(c1.axis, c0.axis, -1), f);
    c.sun = plus(c0.sun, plus(c1.sun, c0.sun, -1), f);
    c.penumbra_at_moon += f * (c1.penumbra_at_moon - c0.penumbra_at_moon);
    c.penumbra_slope += f * (c1.penumbra_slope - c0.penumbra_slope);
    return c;
  };
  for (size_t n = 0; n < nodes; ++n) {
    if (std::abs(grid.value[n]) >= kRefineKm) continue;
    bool by_penumbra = true;
    const auto below = [&](double h) { return -seen(cone_at(h), n, by_penumbra); };
    const double best = -below(least_near(below, when[n], 1.0 / 3600));
    if (best > grid.value[n]) {
      grid.value[n] = best;
      grid.by_penumbra[n] = by_penumbra;
    }
  }
  return grid;
}

struct ContourPoint {
  GeoPoint point;
  bool by_penumbra = true;
};

// Marching squares over the periodic grid: the contour at 0 as closed
// rings, the region (positive values) on their left, so outer rings run
// counterclockwise and holes clockwise on the map. A cell whose corners
// alternate is resolved by the mean of its corners.
std::vector<std::vector<ContourPoint>> contour(const Grid& grid) {
  // Edge keys: horizontal edges (i, j)-(i+1, j) are 2 * node, vertical
  // edges (i, j)-(i, j+1) are 2 * node + 1.
  const auto node = [&](int i, int j) { return (j * grid.columns + (i % grid.columns)); };
  std::map<long, long> next;
  std::map<long, ContourPoint> crossing;
  const auto cross_at = [&](long key, int i0, int j0, int i1, int j1) {
    if (crossing.count(key)) return;
    const double a = grid.at(i0, j0), b = grid.at(i1, j1);
    const double t = a / (a - b);
    const double latitude = -90 + (j0 + t * (j1 - j0)) * kGridDeg;
    double longitude = -180 + (i0 + t * (i1 - i0)) * kGridDeg;
    if (longitude >= 180) longitude -= 360;
    const bool near_first = std::abs(a) < std::abs(b);
    const size_t n = static_cast<size_t>(near_first ? node(i0, j0) : node(i1, j1));
    crossing[key] = {{latitude, longitude}, grid.by_penumbra[n]};
  };
  for (int j = 0; j + 1 < grid.rows; ++j) {
    for (int i = 0; i < grid.columns; ++i) {
      // Corners counterclockwise on the map and the edges after each.
      const int ci[4] = {i, i + 1, i + 1, i};
      const int cj[4] = {j, j, j + 1, j + 1};
      const long edge[4] = {2L * node(i, j), 2L * node(i + 1, j) + 1, 2L * node(i, j + 1),
                            2L * node(i, j) + 1};
      bool in[4];
      double sum = 0;
      for (int c = 0; c < 4; ++c) {
        const double v = grid.at(ci[c], cj[c]);
        in[c] = v > 0;
        sum += v;
      }
      // The crossings in counterclockwise order: +1 leaving the region, -1
      // entering it.
      int order[4], turn[4], found = 0;
      for (int c = 0; c < 4; ++c) {
        const int d = (c + 1) % 4;
        if (in[c] == in[d]) continue;
        cross_at(edge[c], ci[c], cj[c], ci[d], cj[d]);
        order[found] = c;
        turn[found] = in[c] ? 1 : -1;
        ++found;
      }
      if (found == 0) continue;
      const bool centre_in = sum > 0;
      for (int k = 0; k < found; ++k) {
        if (turn[k] != 1) continue;
        const int to = centre_in || found == 2 ? (k + 1) % found : (k + found - 1) % found;
        next[edge[order[k]]] = edge[order[to]];
      }
    }
  }
  std::vector<std::vector<ContourPoint>> rings;
  while (!next.empty()) {
    const long start = next.begin()->first;
    std::vector<ContourPoint> ring;
    long key = start;
    while (true) {
      const auto it = next.find(key);
      if (it == next.end()) break;
      ring.push_back(crossing[key]);
      key = it->second;
      next.erase(it);
      if (key == start) break;
    }
    if (ring.size() >= 3) {
      ring.push_back(ring.front());
      rings.push_back(std::move(ring));
    }
  }
  return rings;
}

// Longitude from a to b the short way round, degrees.
double east_of(double a, double b) {
  double d = b - a;
  while (d > 180) d -= 360;
  while (d < -180) d += 360;
  return d;
}

// A ring's longitudes unwrapped; how many times it goes round (+1 east,
// -1 west, 0 for a ring that encloses no pole) and its area in square
// degrees (counterclockwise positive).
struct Unwrapped {
  std::vector<double> x, y;
  int turns = 0;
  double area = 0;
};
Unwrapped unwrapped(const GeoLine& ring) {
  Unwrapped u;
  double x = ring.front().longitude_deg;
  for (size_t k = 0; k < ring.size(); ++k) {
    if (k) x += east_of(ring[k - 1].longitude_deg, ring[k].longitude_deg);
    u.x.push_back(x);
    u.y.push_back(ring[k].latitude_deg);
  }
  u.turns = static_cast<int>(std::lround((u.x.back() - u.x.front()) / 360));
  for (size_t k = 0; k + 1 < u.x.size(); ++k) {
    u.area += (u.x[k] * u.y[k + 1] - u.x[k + 1] * u.y[k]) / 2;
  }
  return u;
}

// Whether the unwrapped ring `outer` holds the point: ray casting, the
// point's longitude tried a turn either way; a ring round the north pole
// (going east) holds what lies north of it, one round the south pole
// (going west) what lies south.
bool holds(const Unwrapped& outer, const GeoPoint& p) {
  for (int shift = -1; shift <= 1; ++shift) {
    const double px = p.longitude_deg + 360.0 * shift, py = p.latitude_deg;
    int crossings = 0;
    for (size_t k = 0; k + 1 < outer.x.size(); ++k) {
      const double x0 = outer.x[k], x1 = outer.x[k + 1];
      if ((x0 <= px) == (x1 <= px)) continue;
      const double y = outer.y[k] + (px - x0) / (x1 - x0) * (outer.y[k + 1] - outer.y[k]);
      if (outer.turns == 0 ? y > py : (outer.turns > 0 ? y < py : y > py)) ++crossings;
    }
    if (outer.turns != 0 && crossings % 2 == 1) return true;
    if (outer.turns == 0 && crossings % 2 == 1) return true;
  }
  return false;
}

// The rings as regions: each outer ring (counterclockwise, or round a pole)
// with the holes it holds.
std::vector<GeoRegion> regions_of(const std::vector<GeoLine>& rings) {
  std::vector<GeoRegion> regions;
  std::vector<Unwrapped> outers;
  std::vector<const GeoLine*> holes;
  for (const GeoLine& ring : rings) {
    Unwrapped u = unwrapped(ring);
    if (u.turns != 0 || u.area > 0) {
      regions.push_back({{ring}});
      outers.push_back(std::move(u));
    } else {
      holes.push_back(&ring);
    }
  }
  for (const GeoLine* hole : holes) {
    for (size_t k = 0; k < outers.size(); ++k) {
      if (holds(outers[k], hole->front())) {
        regions[k].rings.push_back(*hole);
        break;
      }
    }
  }
  return regions;
}

}  // namespace

ShadowOutline shadow_outline(const SkySpan& span, double hours) {
  const ShadowCone cone = shadow_cone(earth_fixed_bodies(span, hours));
  ShadowOutline outline;
  if (GeoRegion r = region_of(cone_on_earth(cone, Cone::Umbra, kUmbraPoints)); !r.rings.empty()) {
    outline.umbra.push_back(std::move(r));
  }
  if (GeoRegion r = region_of(cone_on_earth(cone, Cone::Penumbra, kPenumbraPoints));
      !r.rings.empty()) {
    outline.penumbra.push_back(std::move(r));
  }
  return outline;
}

SolarMap solar_map(const RealEclipse& eclipse) {
  SolarMap map;
  const ShadowTrack track(eclipse_span(eclipse));
  const ShadowTimes times = shadow_times(track);

  // A central eclipse's path from the instant its axis meets the Earth to
  // the instant it leaves; one whose umbra or antumbra grazes the Earth,
  // its axis passing by, has a path too (the limits of each instant's
  // footprint on the limb), and no central line.
  const std::optional<HoursSpan> along = times.axis ? times.axis : times.umbra;
  if (along) {
    // The central line at each whole minute of the span's clock, with the
    // exact instants the axis meets and leaves the Earth as its ends; and
    // where the axis runs faster than kLongestStepKm a minute (near the
    // ends, where it grazes the Earth, it crosses hundreds of km a
    // minute), instants halfway between, down to a second apart.
    std::vector<double> instants = {along->begin};
    for (double h = std::ceil(along->begin / kMinuteHours) * kMinuteHours; h < along->end;
         h += kMinuteHours) {
      if (h - instants.back() > 1.0 / 3600.0) instants.push_back(h);
    }
    if (along->end - instants.back() > 1.0 / 3600.0) instants.push_back(along->end);
    std::vector<Vec3> centres;
    centres.reserve(instants.size());
    for (const double h : instants) centres.push_back(nearest_to_axis(track.at(h)));
    for (size_t k = 0; k + 1 < instants.size();) {
      const Vec3 step = plus(centres[k + 1], centres[k], -1);
      const double middle = (instants[k] + instants[k + 1]) / 2;
      if (dot(step, step) > kLongestStepKm * kLongestStepKm &&
          instants[k + 1] - instants[k] > 2.0 / 3600.0) {
        instants.insert(instants.begin() + static_cast<long>(k) + 1, middle);
        centres.insert(centres.begin() + static_cast<long>(k) + 1,
                       nearest_to_axis(track.at(middle)));
      } else {
        ++k;
      }
    }
    std::vector<Limits> limits;
    for (size_t k = 0; k < instants.size(); ++k) {
      if (times.axis) map.central_line.push_back(geodetic(centres[k]));
      limits.push_back(path_limits(track, instants[k]));
      map.north_limit.push_back(geodetic(limits.back().left));
      map.south_limit.push_back(geodetic(limits.back().right));
    }
    // The path: the right-hand limit forward, the last footprint's front
    // from right to left, the left-hand limit back and the first
    // footprint's back from left to right.
    GeoLine ring = map.south_limit;
    const GeoLine end =
        edge_between(track, instants.back(), limits.back().right_theta, limits.back().left_theta);
    ring.insert(ring.end(), end.begin(), end.end());
    ring.insert(ring.end(), map.north_limit.rbegin(), map.north_limit.rend());
    const GeoLine begin = edge_between(track, instants.front(), limits.front().left_theta,
                                       limits.front().right_theta);
    ring.insert(ring.end(), begin.begin(), begin.end());
    ring.push_back(ring.front());
    map.path = regions_of({ring});
  }

  if (times.penumbra) {
    const Grid grid = partial_grid(track, *times.penumbra);
    std::vector<GeoLine> rings;
    for (const std::vector<ContourPoint>& ring : contour(grid)) {
      GeoLine line;
      for (const ContourPoint& p : ring) line.push_back(p.point);
      rings.push_back(std::move(line));
      // Its limits: the runs of the ring limited alike.
      GeoLine run;
      for (size_t k = 0; k < ring.size(); ++k) {
        run.push_back(ring[k].point);
        const bool ends = k + 1 == ring.size() || ring[k + 1].by_penumbra != ring[k].by_penumbra;
        if (ends) {
          if (k + 1 < ring.size()) run.push_back(ring[k + 1].point);
          if (run.size() >= 2) map.partial_limits.push_back(run);
          run.clear();
        }
      }
    }
    map.partial = regions_of(rings);
  }
  return map;
}

}  // namespace ulm
