#include "sky/place_view.h"

#include <cmath>
#include <numbers>

#include "sky/earth_shadow.h"
#include "sky/lunar_sky.h"
#include "sky/solar_sky.h"

namespace ulm {

namespace {

constexpr double kDegPerRad = 180.0 / std::numbers::pi;

double dot(const Vec3& a, const Vec3& b) {
  return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

Vec3 cross(const Vec3& a, const Vec3& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

Vec3 unit(const Vec3& v) {
  const double n = std::sqrt(dot(v, v));
  return {v[0] / n, v[1] / n, v[2] / n};
}

// `v` less its part along the unit vector `axis`.
Vec3 across(const Vec3& v, const Vec3& axis) {
  const double along = dot(v, axis);
  return {v[0] - along * axis[0], v[1] - along * axis[1], v[2] - along * axis[2]};
}

// The place's sky at a body: the unit vectors to the right and up on the
// sky's plane at the direction `towards` (any length), for the zenith
// `zenith` (unit); the pole `pole` serves as up where the body stands in
// the zenith.
struct SkyFrame {
  Vec3 right{};
  Vec3 up{};
};

SkyFrame sky_frame(const Vec3& towards, const Vec3& zenith, const Vec3& pole) {
  const Vec3 facing = unit(towards);
  Vec3 up = across(zenith, facing);
  if (dot(up, up) < 1e-24) up = across(pole, facing);
  up = unit(up);
  // Facing north with the zenith up, east is to the right: north x up.
  return {cross(facing, up), up};
}

// An offset on the sky's plane (its direction from `offset`, any length)
// of `size_deg`, in the frame: {x, y} in degrees.
struct Offset {
  double x = 0;
  double y = 0;
};

Offset in_frame(const SkyFrame& frame, const Vec3& offset, double size_deg) {
  const double x = dot(offset, frame.right), y = dot(offset, frame.up);
  const double n = std::hypot(x, y);
  if (n == 0) return {};
  return {x / n * size_deg, y / n * size_deg};
}

// The celestial intermediate pole on the GCRS axes: the Earth's axis, about
// which the place's north is found (polar motion left out, as in the span).
Vec3 pole_of(const SkySpan& span) {
  return {span.celestial_to_cio[2][0], span.celestial_to_cio[2][1], span.celestial_to_cio[2][2]};
}

// Geometric altitude and azimuth (degrees, from north through east) of the
// direction `body` for the zenith `zenith`, both on the GCRS axes. At a pole,
// where no direction is north, the azimuth is given as 0.
Horizontal horizontal_of(const Vec3& body, const Vec3& zenith, const Vec3& pole) {
  Horizontal h;
  h.altitude_deg = altitude_deg(body, zenith);
  const Vec3 north_raw = across(pole, zenith);
  if (dot(north_raw, north_raw) < 1e-24) return h;
  const Vec3 north = unit(north_raw);
  const Vec3 east = cross(north, zenith);
  const double azimuth = std::atan2(dot(body, east), dot(body, north)) * kDegPerRad;
  h.azimuth_deg = azimuth < 0 ? azimuth + 360.0 : azimuth;
  return h;
}

// The phase of two circles, radii `body` (the eclipsed) and `cover`, centres
// `apart`: wholly within, touching, or apart.
bool overlaps(double body, double cover, double apart) {
  return apart < body + cover;
}

}  // namespace

SolarView solar_view(const SkySpan& span, const Observer& observer, double hours) {
  const LocalSky sky = local_sky(span, observer, hours);
  const Vec3 pole = pole_of(span);
  SolarView v;
  const double s = angular_radius(sky.sun, kSunRadiusKm);
  const double m = angular_radius(sky.moon, kMoonRadiusKm);
  const double d = separation(sky.sun, sky.moon);
  v.sun_radius_deg = s * kDegPerRad;
  v.moon_radius_deg = m * kDegPerRad;
  const Offset moon = in_frame(sky_frame(sky.sun, sky.zenith, pole),
                               across(unit(sky.moon), unit(sky.sun)), d * kDegPerRad);
  v.moon_x_deg = moon.x;
  v.moon_y_deg = moon.y;
  v.sun = horizontal_of(sky.sun, sky.zenith, pole);
  v.magnitude = (s + m - d) / (2 * s);
  v.obscuration = covered_share(s, m, d);
  v.phase = d < std::abs(m - s) ? (m > s ? Seen::Total : Seen::Annular)
            : overlaps(s, m, d) ? Seen::Partial
                                : Seen::None;
  v.horizon_y_deg = kHorizonDeg - v.sun.altitude_deg;
  return v;
}

LunarView lunar_view(const SkySpan& span, const Observer& observer, double hours) {
  const Bodies geocentric = bodies_at(span, hours);
  const LocalSky sky = local_sky(span, observer, hours);
  const Vec3 pole = pole_of(span);

  // The shadow's axis points away from the Sun; at the Moon's distance
  // along it the umbra's and the penumbra's radii (km, as lunar_sky takes
  // them), and the Moon's centre off it (a vector across the axis, km).
  const Vec3 away = unit({-geocentric.sun[0], -geocentric.sun[1], -geocentric.sun[2]});
  const Vec3 off_axis = across(geocentric.moon, away);
  const InShadow shadow = in_shadow(span, hours);
  const double umbra = shadow.umbra;
  const double penumbra = shadow.penumbra;
  const double from_axis = std::sqrt(dot(off_axis, off_axis));

  // Seen from the place, kilometres at the Moon become angles by the
  // Moon's distance from the place (small angles: a degree and a half at
  // most, exact to 1e-4 of themselves), so that the ratios of the
  // magnitudes stay those of the kilometres.
  const double to_deg = kDegPerRad / std::sqrt(dot(sky.moon, sky.moon));
  LunarView v;
  v.moon_radius_deg = kMoonRadiusKm * to_deg;
  v.umbra_radius_deg = umbra * to_deg;
  v.penumbra_radius_deg = penumbra * to_deg;
  const Offset moon = in_frame(sky_frame(sky.moon, sky.zenith, pole), off_axis, from_axis * to_deg);
  v.moon_x_deg = moon.x;
  v.moon_y_deg = moon.y;
  v.moon = horizontal_of(sky.moon, sky.zenith, pole);
  v.umbral_magnitude = (umbra + kMoonRadiusKm - from_axis) / (2 * kMoonRadiusKm);
  v.penumbral_magnitude = (penumbra + kMoonRadiusKm - from_axis) / (2 * kMoonRadiusKm);
  v.phase = from_axis < umbra - kMoonRadiusKm              ? Seen::Total
            : overlaps(umbra, kMoonRadiusKm, from_axis)    ? Seen::Partial
            : overlaps(penumbra, kMoonRadiusKm, from_axis) ? Seen::Penumbral
                                                           : Seen::None;
  v.horizon_y_deg = v.moon_y_deg + kHorizonDeg - v.moon.altitude_deg;
  return v;
}

std::optional<PlaceView> place_view(const RealEclipse& eclipse, const Observer& observer,
                                    int64_t seconds) {
  const double moment = static_cast<double>(seconds) / 86400.0;
  PlaceView view;
  view.family = eclipse.family;
  double begin = 0, end = 0;
  if (eclipse.family == Family::Solar) {
    const SolarSky sky = solar_sky(eclipse, observer);
    if (!sky.reaches) return std::nullopt;
    begin = sky.first_contact, end = sky.last_contact;
    view.moment = sky.greatest;
  } else {
    const LunarSky sky = lunar_sky(eclipse, observer);
    begin = sky.phases[0].begin, end = sky.phases[0].end;
    view.moment = sky.greatest;
    if (!sky.phases[0].happened) begin = end = sky.greatest;
  }
  if (moment >= begin && moment <= end) view.moment = moment, view.at_moment = true;
  const SkySpan span = eclipse_span(eclipse);
  const double hours = (view.moment - eclipse.greatest) * 24.0;
  if (eclipse.family == Family::Solar) {
    view.solar = solar_view(span, observer, hours);
  } else {
    view.lunar = lunar_view(span, observer, hours);
  }
  return view;
}

}  // namespace ulm
