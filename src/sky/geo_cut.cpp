#include "sky/geo_cut.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>

namespace ulm {

namespace {

// A point of the plane of longitude (x, degrees east, unwrapped: it may run
// past 180 or -180 so that a ring stays continuous) and latitude (y,
// degrees north).
struct Xy {
  double x = 0;
  double y = 0;
};
using Ring = std::vector<Xy>;  // open: the last point is not repeated

// Points closer than this (degrees, about a micrometre on the Earth) are one.
constexpr double kSame = 1e-11;
// Rings of less area than this (square degrees) are slivers left by a cut
// along one of their edges, and dropped.
constexpr double kLeastArea = 1e-12;

bool same(const Xy& a, const Xy& b) {
  return std::abs(a.x - b.x) < kSame && std::abs(a.y - b.y) < kSame;
}

// A longitude in degrees brought into -180..180; 180 and -180 stay as they
// are, since either may be the side of the antimeridian a point lies on.
double wrapped(double longitude_deg) {
  if (longitude_deg >= -180 && longitude_deg <= 180) return longitude_deg;
  return std::remainder(longitude_deg, 360.0);
}

// The step in longitude from a to b the short way round, degrees, -180..180.
double step(double from_deg, double to_deg) {
  double d = to_deg - from_deg;
  while (d > 180) d -= 360;
  while (d < -180) d += 360;
  return d;
}

void push_distinct(Ring& ring, const Xy& p) {
  if (ring.empty() || !same(ring.back(), p)) ring.push_back(p);
}

// Twice the signed area of the ring, square degrees: positive when
// counterclockwise (x east, y north).
double twice_area(const Ring& ring) {
  double sum = 0;
  for (std::size_t i = 0; i < ring.size(); ++i) {
    const Xy& a = ring[i];
    const Xy& b = ring[(i + 1) % ring.size()];
    sum += a.x * b.y - b.x * a.y;
  }
  return sum;
}

// Whether p lies inside the ring (even-odd rule).
bool inside(const Ring& ring, const Xy& p) {
  bool in = false;
  for (std::size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
    const Xy& a = ring[i];
    const Xy& b = ring[j];
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) {
      in = !in;
    }
  }
  return in;
}

// The ring of the sphere as a ring of the plane, its longitudes unwrapped
// from its first point. A ring that goes once round in longitude encloses
// the pole on its left (eastward round the north pole, westward round the
// south): it is begun and ended where it crosses the antimeridian, so that
// it spans the map's width once, and closed along that pole's latitude,
// which makes it counterclockwise. Returns false for a ring around a pole
// when `may_go_round` is not set.
bool planar_ring(const GeoLine& line, bool may_go_round, Ring& ring) {
  ring.clear();
  if (line.empty()) return false;
  std::vector<GeoPoint> points;  // wrapped, the closing point left out
  for (const GeoPoint& p : line) points.push_back({p.latitude_deg, wrapped(p.longitude_deg)});
  const GeoPoint& first = points.front();
  const GeoPoint& last = points.back();
  if (points.size() > 1 && first.latitude_deg == last.latitude_deg &&
      std::abs(step(first.longitude_deg, last.longitude_deg)) < kSame) {
    points.pop_back();
  }
  const std::size_t n = points.size();
  double turned = 0;
  for (std::size_t i = 0; i < n; ++i) {
    turned += step(points[i].longitude_deg, points[(i + 1) % n].longitude_deg);
  }
  const double turns = std::round(turned / 360.0);

  std::size_t begin = 0;
  double x = points.front().longitude_deg;
  Xy crossing;
  if (turns != 0) {
    if (!may_go_round) return false;
    // Where the wrapped longitudes jump is where the ring crosses the edge;
    // one that goes round crosses it at least once, and the crossing
    // nearest the pole it encloses is one the ring's closing edges to the
    // pole meet nothing from.
    const double poleward = turns > 0 ? 1.0 : -1.0;
    bool found = false;
    for (std::size_t i = 0; i < n; ++i) {
      const GeoPoint& a = points[i];
      const GeoPoint& b = points[(i + 1) % n];
      const double jump = b.longitude_deg - a.longitude_deg;
      if (std::abs(jump) <= 180 || (jump < 0) != (turns > 0)) continue;
      const double edge = jump < 0 ? 180.0 : -180.0;
      const double to = b.longitude_deg + (jump < 0 ? 360.0 : -360.0);
      const double t = (edge - a.longitude_deg) / (to - a.longitude_deg);
      const double latitude = a.latitude_deg + t * (b.latitude_deg - a.latitude_deg);
      if (found && poleward * latitude <= poleward * crossing.y) continue;
      crossing = {-edge, latitude};
      begin = (i + 1) % n;
      found = true;
    }
    x = crossing.x;
    ring.push_back(crossing);
  }
  for (std::size_t k = 0; k < n; ++k) {
    const GeoPoint& p = points[(begin + k) % n];
    if (k > 0 || turns != 0) x += step(ring.back().x, p.longitude_deg);
    push_distinct(ring, {x, p.latitude_deg});
  }
  if (turns == 0) return true;
  const double pole = turns > 0 ? 90.0 : -90.0;
  const double end = crossing.x + 360 * (turns > 0 ? 1 : -1);
  push_distinct(ring, {end, crossing.y});
  push_distinct(ring, {end, pole});
  push_distinct(ring, {crossing.x, pole});
  return true;
}

// A piece of a ring that a cut leaves on the kept side.
struct Piece {
  Ring points;  // from where it comes in to where it goes out
  bool used = false;
};

// The rings cut by the vertical line x = cut, keeping the side x <= cut
// (keep_west) or x >= cut. Every ring is counterclockwise if an outer
// boundary, clockwise if a hole, and so are the rings returned: the pieces
// left are joined along the line in the direction that keeps the region
// on their left, north on the west side and south on the east side.
std::vector<Ring> cut_by_meridian(const std::vector<Ring>& rings, double cut, bool keep_west) {
  const double sense = keep_west ? 1.0 : -1.0;
  auto outside = [&](const Xy& p) { return sense * (p.x - cut) > 0; };
  auto crossing = [&](const Xy& a, const Xy& b) {
    if (std::abs(a.x - cut) < kSame) return Xy{cut, a.y};
    if (std::abs(b.x - cut) < kSame) return Xy{cut, b.y};
    const double t = (cut - a.x) / (b.x - a.x);
    return Xy{cut, a.y + t * (b.y - a.y)};
  };

  std::vector<Ring> kept;
  std::vector<Piece> pieces;
  for (const Ring& ring : rings) {
    const auto out = std::find_if(ring.begin(), ring.end(), outside);
    if (out == ring.end()) {
      kept.push_back(ring);
      continue;
    }
    // Walk the ring from a point outside, so that every piece is whole.
    const std::size_t start = static_cast<std::size_t>(out - ring.begin());
    const std::size_t n = ring.size();
    Ring piece;
    for (std::size_t k = 0; k < n; ++k) {
      const Xy& a = ring[(start + k) % n];
      const Xy& b = ring[(start + k + 1) % n];
      const bool a_out = outside(a);
      const bool b_out = outside(b);
      if (a_out && !b_out) {
        piece.clear();
        push_distinct(piece, crossing(a, b));
        push_distinct(piece, b);
      } else if (!a_out && !b_out) {
        push_distinct(piece, b);
      } else if (!a_out && b_out) {
        push_distinct(piece, crossing(a, b));
        if (piece.size() > 1) pieces.push_back({std::move(piece), false});
        piece.clear();
      }
    }
  }

  // Each piece ends on the line; the next one along the line in the
  // direction of travel begins there.
  const double north = keep_west ? 1.0 : -1.0;
  auto next_after = [&](double y) {
    std::size_t best = pieces.size();
    double best_gap = 0;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
      const double gap = north * (pieces[i].points.front().y - y);
      if (gap < -kSame) continue;
      if (best == pieces.size() || gap < best_gap) best = i, best_gap = gap;
    }
    return best;
  };
  for (std::size_t first = 0; first < pieces.size(); ++first) {
    if (pieces[first].used) continue;
    Ring joined;
    std::size_t at = first;
    while (at < pieces.size() && !pieces[at].used) {
      pieces[at].used = true;
      for (const Xy& p : pieces[at].points) push_distinct(joined, p);
      at = next_after(pieces[at].points.back().y);
    }
    if (joined.size() > 1 && same(joined.back(), joined.front())) joined.pop_back();
    if (joined.size() >= 3) kept.push_back(std::move(joined));
  }
  return kept;
}

GeoLine geo_ring(const Ring& ring, double shift) {
  GeoLine line;
  line.reserve(ring.size() + 1);
  for (const Xy& p : ring) line.push_back({p.y, p.x + shift});
  line.push_back(line.front());
  return line;
}

}  // namespace

std::vector<GeoLine> cut_line(const GeoLine& line) {
  std::vector<GeoLine> pieces;
  GeoLine piece;
  auto add = [&](const GeoPoint& p) {
    if (piece.empty() || std::abs(piece.back().latitude_deg - p.latitude_deg) >= kSame ||
        std::abs(piece.back().longitude_deg - p.longitude_deg) >= kSame) {
      piece.push_back(p);
    }
  };
  auto finish = [&] {
    if (piece.size() >= 2) pieces.push_back(std::move(piece));
    piece.clear();
  };
  for (std::size_t i = 0; i < line.size(); ++i) {
    const GeoPoint p{line[i].latitude_deg, wrapped(line[i].longitude_deg)};
    if (i > 0) {
      const GeoPoint& a = piece.empty() ? p : piece.back();
      const double jump = p.longitude_deg - a.longitude_deg;
      if (std::abs(jump) > 180) {
        // Eastward over 180 when the jump is negative, westward over -180
        // when it is positive; the crossing lies on the straight segment
        // of the plane from a to p carried past the edge.
        const double edge = jump < 0 ? 180.0 : -180.0;
        const double to = p.longitude_deg + (jump < 0 ? 360.0 : -360.0);
        const double t = (edge - a.longitude_deg) / (to - a.longitude_deg);
        const double latitude = a.latitude_deg + t * (p.latitude_deg - a.latitude_deg);
        add({latitude, edge});
        finish();
        add({latitude, -edge});
      }
    }
    add(p);
  }
  finish();
  return pieces;
}

std::vector<GeoRegion> cut_region(const GeoRegion& region) {
  std::vector<GeoRegion> regions;
  if (region.rings.empty()) return regions;

  // The outer ring counterclockwise, the holes clockwise, each hole moved
  // by whole turns to where the outer ring's longitudes run.
  std::vector<Ring> rings;
  Ring ring;
  if (!planar_ring(region.rings.front(), true, ring) || ring.size() < 3) return regions;
  if (twice_area(ring) < 0) std::reverse(ring.begin(), ring.end());
  rings.push_back(ring);
  const Ring& outer = rings.front();
  double west = outer.front().x, east = west;
  for (const Xy& p : outer) west = std::min(west, p.x), east = std::max(east, p.x);
  for (std::size_t r = 1; r < region.rings.size(); ++r) {
    // A hole around a pole has no shape of the plane inside the outer
    // ring; there is none in an eclipse's regions.
    if (!planar_ring(region.rings[r], false, ring) || ring.size() < 3) continue;
    if (twice_area(ring) > 0) std::reverse(ring.begin(), ring.end());
    for (double turn = -1; turn <= 1; ++turn) {
      const Xy probe{ring.front().x + 360 * turn, ring.front().y};
      if (probe.x >= west && probe.x <= east && inside(outer, probe)) {
        for (Xy& p : ring) p.x += 360 * turn;
        break;
      }
    }
    rings.push_back(ring);
  }

  // Cut the plane into the map's width, -180..180, and its copies a turn
  // east and west; bring each copy's part back into the map.
  for (const Ring& r : rings) {
    for (const Xy& p : r) west = std::min(west, p.x), east = std::max(east, p.x);
  }
  std::vector<Ring> outers, holes;
  const int first_turn = static_cast<int>(std::ceil((west - 180) / 360));
  const int last_turn = static_cast<int>(std::floor((east + 180) / 360));
  for (int turn = first_turn; turn <= last_turn; ++turn) {
    const double centre = 360.0 * turn;
    std::vector<Ring> part = cut_by_meridian(rings, centre + 180, true);
    part = cut_by_meridian(part, centre - 180, false);
    for (Ring& p : part) {
      for (Xy& q : p) q.x -= centre;
      const double area = twice_area(p);
      if (area > kLeastArea) {
        outers.push_back(std::move(p));
      } else if (area < -kLeastArea) {
        holes.push_back(std::move(p));
      }
    }
  }

  // Each hole goes with the smallest outer ring around it.
  std::vector<std::vector<const Ring*>> holes_of(outers.size());
  for (const Ring& hole : holes) {
    std::size_t best = outers.size();
    for (std::size_t i = 0; i < outers.size(); ++i) {
      if (!inside(outers[i], hole.front())) continue;
      if (best == outers.size() || twice_area(outers[i]) < twice_area(outers[best])) best = i;
    }
    if (best < outers.size()) holes_of[best].push_back(&hole);
  }
  for (std::size_t i = 0; i < outers.size(); ++i) {
    GeoRegion polygon;
    polygon.rings.push_back(geo_ring(outers[i], 0));
    for (const Ring* hole : holes_of[i]) polygon.rings.push_back(geo_ring(*hole, 0));
    regions.push_back(std::move(polygon));
  }
  return regions;
}

}  // namespace ulm
