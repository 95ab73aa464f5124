#include "sky/solar_shadow.h"

#include <erfa.h>
#include <erfam.h>

#include <cmath>

#include "sky/local_eclipse.h"
#include "sky/solve.h"

namespace ulm {

namespace {

constexpr double kPolarRatio = 1.0 - kEarthFlattening;  // b / a

double dot(const Vec3& a, const Vec3& b) {
  return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}
double norm(const Vec3& a) {
  return std::sqrt(dot(a, a));
}
Vec3 minus(const Vec3& a, const Vec3& b) {
  return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}
Vec3 scaled(const Vec3& a, double s) {
  return {a[0] * s, a[1] * s, a[2] * s};
}
Vec3 along(const Vec3& a, double s, const Vec3& b) {  // a + s b
  return {a[0] + s * b[0], a[1] + s * b[1], a[2] + s * b[2]};
}
Vec3 cross(const Vec3& a, const Vec3& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
Vec3 unit(const Vec3& a) {
  return scaled(a, 1.0 / norm(a));
}

// The fundamental plane at one instant: the plane through the Earth's
// centre perpendicular to the shadow's axis, on the Earth's own axes
// (ITRS). Lengths in km.
struct Plane {
  Vec3 sun{}, moon{};   // the bodies, geocentric, Earth-fixed
  Vec3 g{};             // unit vector along the axis, from the Moon towards the Sun
  Vec3 ex{}, ey{};      // the plane's axes: ex in the equator, ey towards the north
  double x = 0, y = 0;  // where the axis crosses the plane
  double z = 0;         // the Moon's height above the plane, towards the Sun
  // The tangents of the cones' half-angles: the penumbra's (the cone
  // tangent to both bodies outside) and the umbra's (inside).
  double tan_f1 = 0, tan_f2 = 0;
  double penumbra_at_moon = 0, umbra_at_moon = 0;  // their radii in the Moon's plane
  double limb_y = 0;  // the Earth's outline in the plane: semi-axes a and limb_y
};

// Units: hours from the span's centre; all lengths in km. Precision: that
// of the span's positions (the Moon to well under a kilometre of ERFA's
// series).
Plane plane_at(const SkySpan& span, double hours) {
  const Bodies b = earth_fixed_bodies(span, hours);
  Plane p;
  p.sun = b.sun;
  p.moon = b.moon;
  const Vec3 moon_to_sun = minus(b.sun, b.moon);
  const double apart = norm(moon_to_sun);
  p.g = scaled(moon_to_sun, 1.0 / apart);
  p.ex = unit(cross({0, 0, 1}, p.g));
  p.ey = cross(p.g, p.ex);
  p.x = dot(b.moon, p.ex);
  p.y = dot(b.moon, p.ey);
  p.z = dot(b.moon, p.g);
  const double sin_f1 = (kCanonSunRadiusKm + kMoonRadiusKm) / apart;
  const double sin_f2 = (kCanonSunRadiusKm - kMoonCentralRadiusKm) / apart;
  const double cos_f1 = std::sqrt(1 - sin_f1 * sin_f1);
  const double cos_f2 = std::sqrt(1 - sin_f2 * sin_f2);
  p.tan_f1 = sin_f1 / cos_f1;
  p.tan_f2 = sin_f2 / cos_f2;
  p.penumbra_at_moon = kMoonRadiusKm / cos_f1;
  p.umbra_at_moon = kMoonCentralRadiusKm / cos_f2;
  // The ellipsoid seen along the axis: its equatorial radius across, and
  // towards the poles a * sqrt(1 - e^2 cos^2 d), d the axis's declination.
  const double e2 = kEarthFlattening * (2 - kEarthFlattening);
  const double cos_d2 = 1 - p.g[2] * p.g[2];
  p.limb_y = kEarthEquatorialKm * std::sqrt(1 - e2 * cos_d2);
  return p;
}

// The penumbra's radius (km) across the axis at height `zeta` (km) above
// the plane.
double penumbra_radius(const Plane& p, double zeta) {
  return p.penumbra_at_moon + (p.z - zeta) * p.tan_f1;
}

// The umbra's radius (km) at height `zeta`: positive in the umbra (total),
// negative past its vertex, in the antumbra (annular), the absolute value
// its radius.
double umbra_radius(const Plane& p, double zeta) {
  return p.umbra_at_moon - (p.z - zeta) * p.tan_f2;
}

// The point of the plane (km) on the Earth's outline nearest (u, v), and
// the distance to it (km): Newton's method on the ellipse's parameter,
// which from outside an outline this round converges in a few steps to
// well under a metre. Inside the outline only the sign matters to the
// callers: the distance is then negative, measured along the smaller axis
// to the outline scaled to pass through (u, v), and the outline's point is
// the one in the same direction from the centre.
struct OnOutline {
  double u = 0, v = 0;
  double distance = 0;
};
OnOutline nearest_on_outline(const Plane& p, double u, double v) {
  const double a = kEarthEquatorialKm, b = p.limb_y;
  const double scale = std::hypot(u / a, v / b);
  double t = std::atan2(v / b, u / a);
  if (scale < 1) return {a * std::cos(t), b * std::sin(t), (scale - 1) * b};
  for (int i = 0; i < 8; ++i) {
    const double c = std::cos(t), s = std::sin(t);
    // f = d/dt of half the squared distance; f' its derivative.
    const double f = (a * c - u) * (-a * s) + (b * s - v) * (b * c);
    const double df = (b * b - a * a) * (c * c - s * s) + u * a * c + v * b * s;
    t -= f / df;
  }
  OnOutline o;
  o.u = a * std::cos(t);
  o.v = b * std::sin(t);
  o.distance = std::hypot(u - o.u, v - o.v);
  return o;
}

// The line through (u, v) of the plane along the axis, t km towards the Sun
// from the plane: the roots of the ellipsoid's equation in t, as
// A t^2 + B t + C = 0 (coordinates with z scaled by a / b make the
// ellipsoid a sphere).
struct Quadratic {
  double a = 0, b = 0, c = 0;
  Vec3 base{}, dir{};
};
Quadratic along_axis(const Plane& p, double u, double v) {
  Quadratic q;
  q.base = along(scaled(p.ex, u), v, p.ey);
  q.dir = p.g;
  const Vec3 s0 = {q.base[0], q.base[1], q.base[2] / kPolarRatio};
  const Vec3 s1 = {q.dir[0], q.dir[1], q.dir[2] / kPolarRatio};
  q.a = dot(s1, s1);
  q.b = 2 * dot(s0, s1);
  q.c = dot(s0, s0) - kEarthEquatorialKm * kEarthEquatorialKm;
  return q;
}

GeoPoint geodetic(const Vec3& xyz_km) {
  double longitude = 0, latitude = 0, height = 0;
  double m[3] = {xyz_km[0] * 1000, xyz_km[1] * 1000, xyz_km[2] * 1000};
  eraGc2gd(ERFA_WGS84, m, &longitude, &latitude, &height);
  return {latitude / ERFA_DD2R, longitude / ERFA_DD2R};
}

// The point of the Earth under the shadow: where the axis meets the
// ellipsoid on the Sun's side, or, where it misses, the point of the
// Earth's outline nearest the axis. Its height above the plane, zeta (km).
struct Under {
  bool on_axis = false;
  Vec3 xyz{};
  double zeta = 0;
};
Under under_shadow(const Plane& p) {
  const Quadratic q = along_axis(p, p.x, p.y);
  const double disc = q.b * q.b - 4 * q.a * q.c;
  Under w;
  if (disc >= 0) {
    w.on_axis = true;
    w.zeta = (-q.b + std::sqrt(disc)) / (2 * q.a);
    w.xyz = along(q.base, w.zeta, q.dir);
    return w;
  }
  const OnOutline o = nearest_on_outline(p, p.x, p.y);
  const Quadratic r = along_axis(p, o.u, o.v);
  w.zeta = -r.b / (2 * r.a);  // the tangent's double root
  w.xyz = along(r.base, w.zeta, r.dir);
  return w;
}

// The zenith (unit, ITRS) of the geodetic point.
Vec3 zenith_of(const GeoPoint& at) {
  const double phi = at.latitude_deg * ERFA_DD2R, lambda = at.longitude_deg * ERFA_DD2R;
  return {std::cos(phi) * std::cos(lambda), std::cos(phi) * std::sin(lambda), std::sin(phi)};
}

// East along the horizon of the place whose zenith is `zenith` (unit
// vectors, ITRS); at a pole itself, the direction of longitude 90 degrees.
Vec3 east_of(const Vec3& zenith) {
  if (std::hypot(zenith[0], zenith[1]) < 1e-12) return {0, 1, 0};
  return unit(cross({0, 0, 1}, zenith));
}

// The Sun's and the Moon's apparent radii (radians) and the distance of
// their centres, from a point of the Earth (ITRS, km).
struct Discs {
  double sun = 0, moon = 0, apart = 0;
};
Discs discs_from(const Plane& p, const Vec3& at, double moon_radius_km) {
  const Vec3 sun = minus(p.sun, at), moon = minus(p.moon, at);
  return {angular_radius(sun, kCanonSunRadiusKm), angular_radius(moon, moon_radius_km),
          separation(sun, moon)};
}

// The axis's least distance from the Earth's centre, in equatorial radii,
// positive where it passes north of the centre.
double signed_gamma(const Plane& p) {
  return std::copysign(std::hypot(p.x, p.y), p.y) / kEarthEquatorialKm;
}

// The distance (km) of the fixed point `at` (ITRS) from the axis, minus
// the umbra's or antumbra's radius there: negative while the point is in
// the central phase.
double outside_central(const Plane& p, const Vec3& at) {
  const Vec3 from_moon = minus(at, p.moon);
  const double zeta = dot(at, p.g);
  const Vec3 across = along(from_moon, -dot(from_moon, p.g), p.g);
  return norm(across) - std::abs(umbra_radius(p, zeta));
}

}  // namespace

ShadowAxis shadow_axis(const SkySpan& span, double hours) {
  const Plane p = plane_at(span, hours);
  const Under w = under_shadow(p);
  ShadowAxis axis;
  axis.gamma = signed_gamma(p);
  axis.meets_earth = w.on_axis;
  axis.point = geodetic(w.xyz);
  if (w.on_axis) {
    const Discs d = discs_from(p, w.xyz, kMoonCentralRadiusKm);
    axis.total = umbra_radius(p, w.zeta) > 0;
    axis.magnitude = d.moon / d.sun;
  }
  return axis;
}

SolarGlobal solar_global(const RealEclipse& eclipse) {
  const SkySpan span = eclipse_span(eclipse);
  const auto off_centre = [&](double h) {
    const Plane p = plane_at(span, h);
    return std::hypot(p.x, p.y);
  };
  const double h0 = least_near(off_centre, least_on_grid(off_centre));
  const Plane p = plane_at(span, h0);
  const Under w = under_shadow(p);

  SolarGlobal g;
  g.greatest = moment_at(eclipse, h0);
  g.gamma = signed_gamma(p);
  g.greatest_point = geodetic(w.xyz);
  const Vec3 zenith = zenith_of(g.greatest_point);
  const Vec3 to_sun = minus(p.sun, w.xyz);
  g.sun_altitude_deg = altitude_deg(to_sun, zenith);
  const Vec3 east = east_of(zenith);
  const Vec3 north = cross(zenith, east);
  const double azimuth = std::atan2(dot(to_sun, east), dot(to_sun, north)) / ERFA_DD2R;
  g.sun_azimuth_deg = azimuth < 0 ? azimuth + 360 : azimuth;

  // The penumbra on the Earth (P1 to P4) and the umbra or antumbra (U1 to
  // U4): each cone's radius in the plane against the axis's distance from
  // the Earth's outline there (the outline's points lie within some 20 km
  // of the plane, where the cones' radii differ by a tenth of a kilometre).
  const auto outline_distance = [&](const Plane& q) {
    return nearest_on_outline(q, q.x, q.y).distance;
  };
  const auto partial_on_earth = [&](double h) {
    const Plane q = plane_at(span, h);
    return outline_distance(q) < penumbra_radius(q, 0);
  };
  const auto central_on_earth = [&](double h) {
    const Plane q = plane_at(span, h);
    return outline_distance(q) < std::abs(umbra_radius(q, 0));
  };
  const HoursSpan partial = span_around(partial_on_earth, h0);
  g.partial_begin = moment_at(eclipse, partial.begin);
  g.partial_end = moment_at(eclipse, partial.end);

  const Discs d = discs_from(p, w.xyz, kMoonCentralRadiusKm);
  if (!central_on_earth(h0)) {
    g.type = 'P';
    const Discs pd = discs_from(p, w.xyz, kMoonRadiusKm);
    g.magnitude = (pd.sun + pd.moon - pd.apart) / (2 * pd.sun);
    return g;
  }
  const HoursSpan central = span_around(central_on_earth, h0);
  g.central_begin = moment_at(eclipse, central.begin);
  g.central_end = moment_at(eclipse, central.end);
  const bool total = umbra_radius(p, w.zeta) > 0;
  g.type = total ? 'T' : 'A';
  g.magnitude = d.moon / d.sun;
  // The umbra or antumbra may graze the Earth, its axis missing it: no
  // central line, no width, no duration on the axis.
  if (!w.on_axis) return g;

  // Hybrid: the central phase changes between total and annular along the
  // central line, from where the axis first meets the Earth to where it
  // leaves it. The ends, on the Earth's limb, lie farthest from the Moon:
  // the annular part of a hybrid path is there.
  const auto axis_on_earth = [&](double h) { return under_shadow(plane_at(span, h)).on_axis; };
  const HoursSpan line = span_around(axis_on_earth, h0);
  constexpr int kSamples = 24;
  for (int i = 0; i <= kSamples; ++i) {
    const double h = line.begin + (line.end - line.begin) * i / kSamples;
    const Plane q = plane_at(span, h);
    const Under u = under_shadow(q);
    // At the line's ends (found to 0.02 s) the axis may just miss: the
    // Earth's point nearest it stands for the end.
    if ((umbra_radius(q, u.zeta) > 0) != total) g.type = 'H';
  }

  // The path's width: the umbra's footprint on the plane tangent to the
  // Earth at the greatest point, swept along the shadow's track there; its
  // extent across the track. The footprint is the set of tangent vectors u
  // whose part across the axis, A u, is shorter than the umbra's radius r;
  // its extent along a unit vector e is r |A^-T e|.
  {
    constexpr double kStepHours = 1.0 / 60;
    const Vec3 before = under_shadow(plane_at(span, h0 - kStepHours)).xyz;
    const Vec3 after = under_shadow(plane_at(span, h0 + kStepHours)).xyz;
    const Vec3& t1 = east;
    const Vec3& t2 = north;
    const Vec3 track = minus(after, before);
    // e: across the track, in the tangent plane.
    const double tx = dot(track, t1), ty = dot(track, t2);
    const double tl = std::hypot(tx, ty);
    const double e1 = -ty / tl, e2 = tx / tl;
    // A: the tangent basis onto the plane's axes.
    const double a11 = dot(t1, p.ex), a12 = dot(t2, p.ex);
    const double a21 = dot(t1, p.ey), a22 = dot(t2, p.ey);
    const double det = a11 * a22 - a12 * a21;
    // A^-T e = (1/det) [a22 -a21; -a12 a11] e.
    const double w1 = (a22 * e1 - a21 * e2) / det, w2 = (-a12 * e1 + a11 * e2) / det;
    const double r = std::abs(umbra_radius(p, w.zeta));
    g.path_width_km = 2 * r * std::hypot(w1, w2);
  }

  // The central duration at the greatest point, the point carried by the
  // Earth.
  const Vec3 at = w.xyz;
  const auto in_central = [&](double h) { return outside_central(plane_at(span, h), at) < 0; };
  const HoursSpan here = span_around(in_central, h0);
  g.central_duration_s = (here.end - here.begin) * 3600.0;
  return g;
}

}  // namespace ulm
