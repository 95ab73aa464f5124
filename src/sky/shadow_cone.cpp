#include "sky/shadow_cone.h"

#include <erfa.h>
#include <erfam.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ulm {

namespace {

using vec::cross;
using vec::dot;
using vec::plus;
using vec::unit;

constexpr double kPolarStretch = 1.0 / (1.0 - kEarthFlattening);
constexpr double kNodeHours = 5.0 / 60.0;

// The polar axis stretched by 1/(1-f), which makes the ellipsoid a sphere of
// the equatorial radius, and back.
Vec3 stretched(const Vec3& v) {
  return {v[0], v[1], v[2] * kPolarStretch};
}
Vec3 unstretched(const Vec3& v) {
  return {v[0], v[1], v[2] / kPolarStretch};
}

// Distance (km) along the axis past the Moon's centre, and across it.
struct AlongAcross {
  double z = 0;
  double across = 0;
};
AlongAcross along_across(const ShadowCone& cone, const Vec3& point) {
  const Vec3 w = plus(point, cone.moon, -1);
  const double z = dot(w, cone.axis);
  return {z, std::sqrt(std::max(0.0, dot(w, w) - z * z))};
}

// The axis's least distance from the Earth's centre on the stretched sphere
// (km), and the point of that line nearest the centre.
struct Closest {
  double distance = 0;
  Vec3 point{};
};
Closest closest_to_centre(const ShadowCone& cone) {
  const Vec3 m = stretched(cone.moon);
  const Vec3 g = unit(stretched(cone.axis));
  const Vec3 p = plus(m, g, -dot(m, g));
  return {std::sqrt(dot(p, p)), p};
}

double cone_radius(const ShadowCone& cone, Cone which, double z) {
  return which == Cone::Penumbra ? cone.penumbra_at_moon + cone.penumbra_slope * z
                                 : std::abs(cone.umbra_at_moon + cone.umbra_slope * z);
}

double margin(const ShadowCone& cone, Cone which, const Vec3& point) {
  const AlongAcross a = along_across(cone, point);
  return cone_radius(cone, which, a.z) - a.across;
}

// Where the ray from `from` (plane coordinates) along the unit `direction`
// leaves the circle of `radius` about `centre`.
double leaving(double fx, double fy, double dx, double dy, double cx, double cy, double radius) {
  const double px = fx - cx, py = fy - cy;
  const double b = px * dx + py * dy;
  const double c = px * px + py * py - radius * radius;
  return -b + std::sqrt(std::max(0.0, b * b - c));
}

}  // namespace

ShadowCone shadow_cone(const Bodies& earth_fixed) {
  ShadowCone cone;
  cone.moon = earth_fixed.moon;
  const Vec3 sun_to_moon = plus(earth_fixed.moon, earth_fixed.sun, -1);
  const double apart = std::sqrt(dot(sun_to_moon, sun_to_moon));
  cone.axis = unit(sun_to_moon);
  cone.sun = unit(earth_fixed.sun);
  // A cone tangent to both spheres opens at the angle f with
  // sin f = (Rs +- Rm) / apart; in the plane through the Moon's centre its
  // radius is Rm / cos f.
  const double sin_penumbra = (kCanonSunRadiusKm + kMoonRadiusKm) / apart;
  const double cos_penumbra = std::sqrt(1 - sin_penumbra * sin_penumbra);
  const double sin_umbra = (kCanonSunRadiusKm - kMoonCentralRadiusKm) / apart;
  const double cos_umbra = std::sqrt(1 - sin_umbra * sin_umbra);
  cone.penumbra_at_moon = kMoonRadiusKm / cos_penumbra;
  cone.penumbra_slope = sin_penumbra / cos_penumbra;
  cone.umbra_at_moon = kMoonCentralRadiusKm / cos_umbra;
  cone.umbra_slope = -sin_umbra / cos_umbra;
  return cone;
}

double penumbra_margin(const ShadowCone& cone, const Vec3& point) {
  return margin(cone, Cone::Penumbra, point);
}

double umbra_margin(const ShadowCone& cone, const Vec3& point) {
  return margin(cone, Cone::Umbra, point);
}

double umbra_radius(const ShadowCone& cone, const Vec3& point) {
  return cone.umbra_at_moon + cone.umbra_slope * along_across(cone, point).z;
}

double axis_reach(const ShadowCone& cone) {
  return kEarthEquatorialKm - closest_to_centre(cone).distance;
}

double penumbra_reach(const ShadowCone& cone) {
  const double z = -dot(cone.moon, cone.axis);
  return axis_reach(cone) + cone_radius(cone, Cone::Penumbra, z);
}

double umbra_reach(const ShadowCone& cone) {
  const double z = -dot(cone.moon, cone.axis);
  return axis_reach(cone) + cone_radius(cone, Cone::Umbra, z);
}

std::optional<Vec3> axis_on_earth(const ShadowCone& cone) {
  const Vec3 m = stretched(cone.moon);
  const Vec3 g = stretched(cone.axis);
  const double a = dot(g, g), b = 2 * dot(m, g);
  const double c = dot(m, m) - kEarthEquatorialKm * kEarthEquatorialKm;
  const double discriminant = b * b - 4 * a * c;
  if (discriminant < 0) return std::nullopt;
  const double s = (-b - std::sqrt(discriminant)) / (2 * a);
  return unstretched(plus(m, g, s));
}

Vec3 nearest_to_axis(const ShadowCone& cone) {
  if (const std::optional<Vec3> hit = axis_on_earth(cone)) return *hit;
  return onto_earth(unstretched(closest_to_centre(cone).point));
}

ConeEdge::ConeEdge(const ShadowCone& cone, Cone which) : cone_(cone), which_(which) {
  // On the stretched sphere, seen along the axis, the Earth is the disc of
  // radius a about the centre and the cone's section a disc about the
  // axis: their intersection is convex, so every ray from a point inside
  // meets its boundary once. Both discs are found there (the stretch
  // deforms the cone's section by 0.3%) and each point on the cone's edge
  // then set right on the true ellipsoid by Newton's steps.
  g_ = unit(stretched(cone.axis));
  const Vec3 helper = std::abs(g_[2]) < 0.9 ? Vec3{0, 0, 1} : Vec3{1, 0, 0};
  // e1 x e2 = -g: angles grow counterclockwise seen from the Sun.
  e1_ = unit(cross(helper, g_));
  e2_ = cross(e1_, g_);
  const Vec3 m = stretched(cone.moon);
  axis_x_ = dot(m, e1_), axis_y_ = dot(m, e2_);
  const double apart = std::hypot(axis_x_, axis_y_);
  const double a = kEarthEquatorialKm;
  const double surface_z =
      -dot(cone.moon, cone.axis) - std::sqrt(std::max(0.0, a * a - apart * apart));
  radius_ = cone_radius(cone, which, surface_z);
  empty_ = apart >= a + radius_;
  const double ux = apart > 1e-9 ? axis_x_ / apart : 1, uy = apart > 1e-9 ? axis_y_ / apart : 0;
  const double near = std::max(-a, apart - radius_), far = std::min(a, apart + radius_);
  inside_x_ = ux * (near + far) / 2, inside_y_ = uy * (near + far) / 2;
}

Vec3 ConeEdge::lifted(double x, double y) const {
  const double a = kEarthEquatorialKm;
  const double h = std::sqrt(std::max(0.0, a * a - x * x - y * y));
  return unstretched(plus(plus(plus(Vec3{0, 0, 0}, e1_, x), e2_, y), g_, -h));
}

ConeEdge::Point ConeEdge::at(double theta) const {
  const double dx = std::cos(theta), dy = std::sin(theta);
  const double cx = inside_x_, cy = inside_y_;
  const double to_limb = leaving(cx, cy, dx, dy, 0, 0, kEarthEquatorialKm);
  double t = leaving(cx, cy, dx, dy, axis_x_, axis_y_, radius_);
  if (t >= to_limb) return {lifted(cx + to_limb * dx, cy + to_limb * dy), false};
  for (int step = 0; step < 4; ++step) {
    const double qx = cx + t * dx, qy = cy + t * dy;
    const double nx = qx - axis_x_, ny = qy - axis_y_, n = std::hypot(nx, ny);
    const double slope = std::max(0.2, n > 0 ? (dx * nx + dy * ny) / n : 1.0);
    const double m_km = margin(cone_, which_, lifted(qx, qy));
    t = std::min(t + m_km / slope, to_limb);
    if (std::abs(m_km) < 0.01) break;
  }
  return {lifted(cx + t * dx, cy + t * dy), t < to_limb};
}

std::vector<Vec3> cone_on_earth(const ShadowCone& cone, Cone which, int count) {
  const ConeEdge edge(cone, which);
  if (edge.empty()) return {};
  std::vector<Vec3> ring;
  ring.reserve(static_cast<size_t>(count));
  for (int k = 0; k < count; ++k) ring.push_back(edge.at(2 * std::numbers::pi * k / count).at);
  return ring;
}

ShadowTrack::ShadowTrack(const SkySpan& span) {
  const int count = static_cast<int>(std::lround(2 * kSpanHours / kNodeHours)) + 1;
  nodes_.reserve(static_cast<size_t>(count));
  for (int k = 0; k < count; ++k) {
    nodes_.push_back(earth_fixed_bodies(span, -kSpanHours + k * kNodeHours));
  }
}

ShadowCone ShadowTrack::at(double hours) const {
  // Lagrange's cubic through the four nodes around the instant (the two on
  // either side, fewer at the span's ends).
  const int last_first = static_cast<int>(nodes_.size()) - 4;
  const double x = (hours + kSpanHours) / kNodeHours;
  const int first = std::clamp(static_cast<int>(std::floor(x)) - 1, 0, last_first);
  Bodies b;
  for (int k = 0; k < 4; ++k) {
    double weight = 1;
    for (int j = 0; j < 4; ++j) {
      if (j != k) weight *= (x - (first + j)) / (k - j);
    }
    const Bodies& node = nodes_[static_cast<size_t>(first) + static_cast<size_t>(k)];
    b.sun = plus(b.sun, node.sun, weight);
    b.moon = plus(b.moon, node.moon, weight);
  }
  return shadow_cone(b);
}

ShadowTimes shadow_times(const ShadowTrack& track) {
  ShadowTimes times;
  const auto distance = [&](double h) { return -axis_reach(track.at(h)); };
  times.greatest = least_near(distance, least_on_grid(distance));
  const ShadowCone at_greatest = track.at(times.greatest);
  if (penumbra_reach(at_greatest) > 0) {
    times.penumbra =
        span_around([&](double h) { return penumbra_reach(track.at(h)) > 0; }, times.greatest);
  }
  if (umbra_reach(at_greatest) > 0) {
    times.umbra =
        span_around([&](double h) { return umbra_reach(track.at(h)) > 0; }, times.greatest);
  }
  if (axis_reach(at_greatest) > 0) {
    times.axis = span_around([&](double h) { return axis_reach(track.at(h)) > 0; }, times.greatest);
  }
  return times;
}

Vec3 earth_point(double latitude_deg, double longitude_deg) {
  double xyz[3];
  eraGd2gc(ERFA_WGS84, longitude_deg * ERFA_DD2R, latitude_deg * ERFA_DD2R, 0, xyz);
  return {xyz[0] / 1000, xyz[1] / 1000, xyz[2] / 1000};
}

Vec3 zenith_at(double latitude_deg, double longitude_deg) {
  const double phi = latitude_deg * ERFA_DD2R, lambda = longitude_deg * ERFA_DD2R;
  return {std::cos(phi) * std::cos(lambda), std::cos(phi) * std::sin(lambda), std::sin(phi)};
}

GeoPoint geodetic(const Vec3& point) {
  double xyz[3] = {point[0] * 1000, point[1] * 1000, point[2] * 1000};
  double longitude = 0, latitude = 0, height = 0;
  eraGc2gd(ERFA_WGS84, xyz, &longitude, &latitude, &height);
  return {latitude / ERFA_DD2R, longitude / ERFA_DD2R};
}

Vec3 onto_earth(const Vec3& point) {
  const Vec3 s = unit(stretched(point));
  return unstretched(
      {s[0] * kEarthEquatorialKm, s[1] * kEarthEquatorialKm, s[2] * kEarthEquatorialKm});
}

}  // namespace ulm
