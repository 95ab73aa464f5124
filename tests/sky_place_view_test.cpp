// The place's own view of an eclipse: the discs at known eclipses, the
// view's numbers against the magnitudes the sky reports, and the instant
// it shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "sky/lunar_sky.h"
#include "sky/place_view.h"
#include "sky/solar_sky.h"
#include "sky_support.h"

namespace ulm {
namespace {

constexpr Place kDallas{32.7767, -96.7970, 131};
constexpr Place kMadrid{40.4168, -3.7038, 657};
constexpr Place kOviedo{43.3614, -5.8494, 232};
constexpr Place kSydney{-33.8667, 151.2167, 0};
constexpr Place kAlbuquerque{35.0844, -106.6504, 1510};

// The canon's eclipse whose greatest instant lies nearest the moment.
const RealEclipse& nearest_to(int64_t seconds) {
  const double moment = static_cast<double>(seconds) / 86400.0;
  return *std::min_element(published_canons().begin(), published_canons().end(),
                           [&](const RealEclipse& a, const RealEclipse& b) {
                             return std::abs(a.greatest - moment) < std::abs(b.greatest - moment);
                           });
}

PlaceView view_at(const char* ut, const Place& place) {
  const int64_t seconds = seconds_at(ut);
  const std::optional<PlaceView> view =
      place_view(nearest_to(seconds), observer_at(place), seconds);
  EXPECT_TRUE(view) << ut;
  return view.value_or(PlaceView{});
}

double arcseconds(double x_deg, double y_deg) {
  return std::hypot(x_deg, y_deg) * 3600;
}

TEST(PlaceView, DallasAtTotalityTheMoonCentredOnTheSunAndLarger) {
  // A moment days away: the view shows the place's greatest, in the
  // middle of totality (13:40 to 13:44 CDT).
  const PlaceView view = view_at("2024-04-05T00:00", kDallas);
  EXPECT_FALSE(view.at_moment);
  EXPECT_NEAR(view.moment * 1440, seconds_at("2024-04-08T18:42:30") / 60.0, 1.5);
  const SolarView& v = view.solar;
  EXPECT_EQ(v.phase, Seen::Total);
  EXPECT_LT(arcseconds(v.moon_x_deg, v.moon_y_deg), 30);
  EXPECT_GT(v.moon_radius_deg, v.sun_radius_deg);
  // The Sun's disc 32 arcminutes across in April, the Moon's near perigee
  // 34 (Meeus's apparent radii 15'59" and 16'52" geocentric; the Moon
  // nearer by the Earth's radius at a high altitude).
  EXPECT_NEAR(v.sun_radius_deg * 60, 15.98, 0.05);
  EXPECT_NEAR(v.moon_radius_deg * 60, 16.9, 0.2);
  // High in the south, a little west of it, at 1:42 in the afternoon.
  EXPECT_NEAR(v.sun.altitude_deg, 64.6, 1);
  EXPECT_NEAR(v.sun.azimuth_deg, 187, 3);
  EXPECT_GT(v.magnitude, 1);
  EXPECT_EQ(v.obscuration, 1);
  EXPECT_DOUBLE_EQ(v.horizon_y_deg, kHorizonDeg - v.sun.altitude_deg);
}

TEST(PlaceView, MadridJustOutsideTotalityIn2026) {
  const SolarView v = view_at("2026-08-10T00:00", kMadrid).solar;
  EXPECT_EQ(v.phase, Seen::Partial);
  EXPECT_GT(v.magnitude, 0.995);
  EXPECT_LT(v.magnitude, 1);
  // The numbers are the picture's: the magnitude is the discs' overlap.
  EXPECT_NEAR(v.magnitude,
              (v.sun_radius_deg + v.moon_radius_deg - std::hypot(v.moon_x_deg, v.moon_y_deg)) /
                  (2 * v.sun_radius_deg),
              1e-9);
  // The Sun low in the west-northwest in the evening.
  EXPECT_NEAR(v.sun.azimuth_deg, 283, 3);
  EXPECT_NEAR(v.sun.altitude_deg, 7, 1.5);
}

TEST(PlaceView, TheMoonEntersTheSunFromTheWest) {
  // Before Dallas's totality the Moon covers the Sun's right (western)
  // side and below, facing south; after it, the left (eastern) above.
  const SolarView before = view_at("2024-04-08T18:00", kDallas).solar;
  EXPECT_EQ(before.phase, Seen::Partial);
  EXPECT_GT(before.moon_x_deg, 0.1);
  EXPECT_LT(before.moon_y_deg, 0);
  const SolarView after = view_at("2024-04-08T19:30", kDallas).solar;
  EXPECT_LT(after.moon_x_deg, -0.1);
  EXPECT_GT(after.moon_y_deg, 0);
  EXPECT_GT(after.sun.azimuth_deg, before.sun.azimuth_deg);
}

TEST(PlaceView, TheLunarMagnitudesAreTheCirclesOfThePicture) {
  const int64_t seconds = seconds_at("2022-11-07T00:00");
  const RealEclipse& eclipse = nearest_to(seconds);
  const Observer sydney = observer_at(kSydney);
  const std::optional<PlaceView> view = place_view(eclipse, sydney, seconds);
  ASSERT_TRUE(view);
  const LunarView& v = view->lunar;
  const LunarSky sky = lunar_sky(eclipse, sydney);
  EXPECT_EQ(view->moment, sky.greatest);
  EXPECT_EQ(v.phase, Seen::Total);
  const double apart = std::hypot(v.moon_x_deg, v.moon_y_deg);
  EXPECT_NEAR((v.umbra_radius_deg + v.moon_radius_deg - apart) / (2 * v.moon_radius_deg),
              sky.umbral_magnitude, 1e-9);
  EXPECT_NEAR((v.penumbra_radius_deg + v.moon_radius_deg - apart) / (2 * v.moon_radius_deg),
              sky.penumbral_magnitude, 1e-9);
  EXPECT_NEAR(v.umbral_magnitude, sky.umbral_magnitude, 1e-12);
  EXPECT_NEAR(v.umbral_magnitude, 1.359, 0.003);  // the canon's
  // The umbra some 41 arcminutes in radius at the Moon, the penumbra 74;
  // the Moon's own radius some 15.
  EXPECT_NEAR(v.umbra_radius_deg * 60, 41, 1);
  EXPECT_NEAR(v.penumbra_radius_deg * 60, 73.5, 1);
  EXPECT_NEAR(v.moon_radius_deg * 60, 15.4, 0.3);
  EXPECT_NEAR(v.moon.altitude_deg, sky.moon_altitude_deg, 1e-9);
  // Seen from Sydney at 22:00 local time, the Moon in the east-northeast.
  EXPECT_NEAR(v.moon.azimuth_deg, 45, 10);
}

TEST(PlaceView, TheInstantShown) {
  struct Case {
    const char* what;
    const char* ut;
    Place place;
    bool at_moment;
    Seen phase;
  };
  const Case cases[] = {
      {"partway to totality", "2024-04-08T18:00", kDallas, true, Seen::Partial},
      {"in totality", "2024-04-08T18:42", kDallas, true, Seen::Total},
      {"before first contact at the place", "2024-04-08T17:00", kDallas, false, Seen::Total},
      {"after last contact", "2024-04-08T20:30", kDallas, false, Seen::Total},
      {"a low Sun at Oviedo's totality", "2026-08-12T18:28", kOviedo, true, Seen::Total},
      // Annularity 10:34 to 10:39 MDT.
      {"annularity at Albuquerque", "2023-10-14T16:37", kAlbuquerque, true, Seen::Annular},
      {"the Moon in the penumbra before the umbra", "2022-11-08T08:40", kSydney, true,
       Seen::Penumbral},
      {"the Moon partly in the umbra", "2022-11-08T09:30", kSydney, true, Seen::Partial},
      {"a day after the lunar eclipse", "2022-11-09T11:00", kSydney, false, Seen::Total},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const PlaceView view = view_at(c.ut, c.place);
    EXPECT_EQ(view.at_moment, c.at_moment);
    if (c.at_moment) {
      EXPECT_DOUBLE_EQ(view.moment * 86400, static_cast<double>(seconds_at(c.ut)));
    }
    EXPECT_EQ(view.family == Family::Solar ? view.solar.phase : view.lunar.phase, c.phase);
  }
}

TEST(PlaceView, NothingWhereTheShadowMissesThePlace) {
  const int64_t seconds = seconds_at("2015-03-20T09:45");
  EXPECT_FALSE(place_view(nearest_to(seconds), observer_at({-90, 0, 0}), seconds));
  // The North Pole saw it with the Sun on the horizon: the horizon under
  // the Sun's centre by less than its radius and refraction's lift.
  const std::optional<PlaceView> pole =
      place_view(nearest_to(seconds), observer_at({90, 0, 0}), seconds);
  ASSERT_TRUE(pole);
  EXPECT_LT(std::abs(pole->solar.sun.altitude_deg), 1);
  EXPECT_LT(pole->solar.horizon_y_deg, 0);
  EXPECT_GT(pole->solar.horizon_y_deg, -1);
}

}  // namespace
}  // namespace ulm
