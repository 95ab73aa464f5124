// The Moon's shadow as the maps of a solar eclipse trace it: its two cones
// (tangent to the Sun and to the Moon) on the Earth's own axes (ITRS, km),
// evaluated thousands of times an eclipse from the Sun and the Moon of the
// eclipse's SkySpan, interpolated between nodes five minutes apart.
#pragma once

#include <cmath>
#include <optional>
#include <vector>

#include "sky/geo.h"
#include "sky/sky_span.h"
#include "sky/solve.h"

namespace ulm {

// The few vector sums the shadow's geometry is written in (km or unit
// vectors).
namespace vec {
inline double dot(const Vec3& a, const Vec3& b) {
  return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}
// a + k b
inline Vec3 plus(const Vec3& a, const Vec3& b, double k = 1) {
  return {a[0] + k * b[0], a[1] + k * b[1], a[2] + k * b[2]};
}
inline Vec3 unit(const Vec3& v) {
  const double n = std::sqrt(dot(v, v));
  return {v[0] / n, v[1] / n, v[2] / n};
}
inline Vec3 cross(const Vec3& a, const Vec3& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
}  // namespace vec

// The cones at one instant, of the canon's radii (sky_span.h): the Sun's
// kCanonSunRadiusKm, the Moon's kMoonRadiusKm for the penumbra and
// kMoonCentralRadiusKm for the umbra and antumbra. Along the axis, z is
// the distance (km) past the Moon's centre towards the Earth; a cone's
// radius at z is `at_moon + slope * z` (the umbra's turns negative past its
// vertex, where the antumbra begins).
struct ShadowCone {
  Vec3 moon{};  // the Moon's centre, km
  Vec3 axis{};  // unit vector from the Sun's centre through the Moon's
  Vec3 sun{};   // unit vector from the Earth's centre to the Sun
  double penumbra_at_moon = 0, penumbra_slope = 0;
  double umbra_at_moon = 0, umbra_slope = 0;
};

// The cones of the Sun and the Moon on the Earth's axes (km): exact for
// spheres, the penumbra's cone being where the discs touch outside, the
// umbra's where one stands just inside the other.
ShadowCone shadow_cone(const Bodies& earth_fixed);

// How far (km, across the axis) a point of the Earth (ITRS, km) lies inside
// the penumbra, or inside the umbra or antumbra; negative outside.
double penumbra_margin(const ShadowCone& cone, const Vec3& point);
double umbra_margin(const ShadowCone& cone, const Vec3& point);
// The umbra's radius (km) where the point stands: positive where the
// central phase is total, negative where it is annular.
double umbra_radius(const ShadowCone& cone, const Vec3& point);

// How far (km) the axis passes inside the ellipsoid: the ellipsoid's
// radius less the axis's distance from the centre, measured on the sphere
// the ellipsoid becomes when its polar axis is stretched by 1/(1-f).
// Positive while the axis meets the Earth.
double axis_reach(const ShadowCone& cone);
// The same for the penumbra's edge (positive while the penumbra touches the
// Earth) and the umbra's. The cones' radii are taken at the plane through
// the Earth's centre, where their first and last touch lie.
double penumbra_reach(const ShadowCone& cone);
double umbra_reach(const ShadowCone& cone);

// Where the axis first meets the ellipsoid, on the side facing the Sun.
std::optional<Vec3> axis_on_earth(const ShadowCone& cone);

// The point of the Earth nearest the axis: where the axis meets it, or
// else the point of the limb under the axis's closest approach.
Vec3 nearest_to_axis(const ShadowCone& cone);

// The boundary of a cone's region on the Earth, seen along the axis: the
// Earth's points inside the cone of radius `radius(point)` on the side
// facing the Sun, in `count` points around it, counterclockwise seen from
// the Sun; where the cone runs off the Earth the boundary follows the
// Earth's limb (the line where the axis grazes the ellipsoid, within a few
// kilometres of where the Sun's centre stands on the geometric horizon).
// Empty when the cone misses the Earth. Each point's distance from the
// cone's edge is within 0.1 km.
enum class Cone { Penumbra, Umbra };
std::vector<Vec3> cone_on_earth(const ShadowCone& cone, Cone which, int count);

// That boundary point by point: the point `theta` radians round it
// (counterclockwise seen from the Sun, from a point inside), and whether
// it lies on the cone's edge rather than on the limb.
class ConeEdge {
 public:
  ConeEdge(const ShadowCone& cone, Cone which);
  bool empty() const { return empty_; }  // the cone misses the Earth
  struct Point {
    Vec3 at{};
    bool on_cone = false;
  };
  Point at(double theta) const;

 private:
  Vec3 lifted(double x, double y) const;
  ShadowCone cone_;
  Cone which_;
  Vec3 g_{}, e1_{}, e2_{};  // the stretched axis and the plane across it
  double axis_x_ = 0, axis_y_ = 0, radius_ = 0, inside_x_ = 0, inside_y_ = 0;
  bool empty_ = true;
};

// The shadow over one eclipse: the cones at `hours` from the span's centre,
// from the Sun and the Moon on the Earth's axes at nodes five minutes apart
// over the span, interpolated by cubic polynomials. Against
// earth_fixed_bodies at every call the Moon moves by under 10 m (the
// rotation of the axes, 15 degrees an hour, is what the polynomials
// follow), the axis's direction by under 3e-9 rad: far below a kilometre on
// the Earth, at a hundredth of the cost.
class ShadowTrack {
 public:
  explicit ShadowTrack(const SkySpan& span);
  ShadowCone at(double hours) const;

 private:
  std::vector<Bodies> nodes_;
};

// The instants of one solar eclipse, hours from the span's centre, to
// about 0.02 s: greatest eclipse (the axis nearest the Earth's centre),
// the penumbra's first and last touch of the Earth, the umbra's (or
// antumbra's), and the first and last instant the axis meets it (central
// eclipses).
struct ShadowTimes {
  double greatest = 0;
  std::optional<HoursSpan> penumbra;
  std::optional<HoursSpan> umbra;
  std::optional<HoursSpan> axis;
};
ShadowTimes shadow_times(const ShadowTrack& track);

// The point of the ellipsoid (km, ITRS) at a geodetic latitude and
// longitude (degrees), at height 0, and the unit vector of its zenith.
Vec3 earth_point(double latitude_deg, double longitude_deg);
Vec3 zenith_at(double latitude_deg, double longitude_deg);
// The geodetic latitude and longitude of a point on or near the ellipsoid.
GeoPoint geodetic(const Vec3& point);
// The point of the ellipsoid nearest the ray from the centre through
// `point` (measured on the stretched sphere, as axis_reach).
Vec3 onto_earth(const Vec3& point);

}  // namespace ulm
