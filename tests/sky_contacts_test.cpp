// A place's contacts: a solar eclipse's first and last contact, the start
// and end of totality or annularity and the Sun at each, and a lunar
// eclipse's P1, U1 to U4 and P4 with the Moon at each, against published
// local circumstances.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "eclipse_list/civil_time.h"
#include "sky/lunar_sky.h"
#include "sky/solar_sky.h"
#include "sky_support.h"

namespace ulm {
namespace {

const RealEclipse& eclipse_of(const char* catalogue, Family family) {
  const auto e = std::find_if(
      published_canons().begin(), published_canons().end(),
      [&](const RealEclipse& r) { return r.catalogue == catalogue && r.family == family; });
  EXPECT_NE(e, published_canons().end()) << catalogue;
  return *e;
}

// Minutes between a moment and an instant written in UT.
double minutes_off(double moment, const char* ut) {
  return moment * 1440 - static_cast<double>(seconds_at(ut)) / 60;
}

TEST(SkyContacts, DowntownDallasSawTotalityFor3Min51s) {
  // NASA's local circumstances for Dallas, 8 April 2024 (CDT = UT - 5 h):
  // first contact 12:23, totality from 13:40 for 3 min 51 s, last contact
  // 15:02.
  const SolarSky sky =
      solar_sky(eclipse_of("09561", Family::Solar), observer_at({32.78, -96.80, 130}));
  ASSERT_EQ(sky.kind, Seen::Total);
  ASSERT_TRUE(sky.central_begin && sky.central_end);
  EXPECT_NEAR(minutes_off(sky.first_contact, "2024-04-08T17:23:30"), 0, 1);
  EXPECT_NEAR(minutes_off(*sky.central_begin, "2024-04-08T18:40:30"), 0, 1);
  EXPECT_NEAR(minutes_off(sky.last_contact, "2024-04-08T20:02:30"), 0, 1);
  EXPECT_NEAR((*sky.central_end - *sky.central_begin) * 86400, 3 * 60 + 51, 3);
  // The Sun high in the south at noon by the clock.
  for (const Horizontal& sun : sky.sun_at) {
    EXPECT_GT(sun.altitude_deg, 55);
    EXPECT_GT(sun.azimuth_deg, 120);
    EXPECT_LT(sun.azimuth_deg, 260);
  }
  // The Sun moves west through the south: azimuth grows from contact to
  // contact, and the Sun stands highest near the middle.
  for (size_t k = 1; k < sky.sun_at.size(); ++k) {
    EXPECT_GT(sky.sun_at[k].azimuth_deg, sky.sun_at[k - 1].azimuth_deg) << k;
  }
  EXPECT_NEAR(sky.sun_at[2].altitude_deg, sky.sun_altitude_deg, 1e-9);
}

TEST(SkyContacts, APartialEclipseHasNoSecondOrThirdContact) {
  // New York saw 8 April 2024 partial, as published (EDT = UT - 4 h):
  // from 14:10, greatest 15:25, until 16:36. The second and third contact
  // stand in with greatest.
  const SolarSky sky =
      solar_sky(eclipse_of("09561", Family::Solar), observer_at({40.71, -74.01, 10}));
  ASSERT_EQ(sky.kind, Seen::Partial);
  EXPECT_NEAR(minutes_off(sky.first_contact, "2024-04-08T18:10:30"), 0, 1);
  EXPECT_NEAR(minutes_off(sky.greatest, "2024-04-08T19:25:30"), 0, 1);
  EXPECT_NEAR(minutes_off(sky.last_contact, "2024-04-08T20:36:30"), 0, 1);
  EXPECT_FALSE(sky.central_begin || sky.central_end);
  for (int k : {1, 3}) {
    EXPECT_EQ(sky.sun_at[k].altitude_deg, sky.sun_at[2].altitude_deg);
    EXPECT_EQ(sky.sun_at[k].azimuth_deg, sky.sun_at[2].azimuth_deg);
  }
  EXPECT_LT(sky.first_contact, sky.greatest);
  EXPECT_GT(sky.last_contact, sky.greatest);
}

TEST(SkyContacts, AnnularityAtTheGreatestPoint) {
  // 14 October 2023, near the canon's greatest point (11.4 N, 83.1 W):
  // annular for 5 min 17 s (the canon's central duration).
  const SolarSky sky = solar_sky(eclipse_of("09560", Family::Solar), observer_at({11.4, -83.1, 0}));
  ASSERT_EQ(sky.kind, Seen::Annular);
  ASSERT_TRUE(sky.central_begin && sky.central_end);
  EXPECT_NEAR((*sky.central_end - *sky.central_begin) * 86400, 5 * 60 + 17, 5);
}

TEST(SkyContacts, TheMoonAtEachContactOfALunarEclipse) {
  // 8 November 2022 from Sydney: the Moon rose in the penumbra, about 19:40
  // AEDT (08:40 UT), so it stood below the horizon at P1 and above from U1
  // on; the contacts are the whole Earth's.
  const LunarSky sky =
      lunar_sky(eclipse_of("09701", Family::Lunar), observer_at({-33.8667, 151.2167, 0}));
  for (int k = 0; k < 6; ++k) ASSERT_TRUE(sky.moon_at[k]) << k;
  EXPECT_LT(sky.moon_at[0]->altitude_deg, 0);
  for (int k = 1; k < 6; ++k) EXPECT_GT(sky.moon_at[k]->altitude_deg, 0) << k;
  // Rising in the east, climbing through the evening.
  EXPECT_GT(sky.moon_at[0]->azimuth_deg, 60);
  EXPECT_LT(sky.moon_at[0]->azimuth_deg, 120);
  for (int k = 1; k < 6; ++k)
    EXPECT_GT(sky.moon_at[k]->altitude_deg, sky.moon_at[k - 1]->altitude_deg);
  // A partial eclipse of the Moon: no U2 or U3.
  const LunarSky partial = lunar_sky(eclipse_of("00003", Family::Lunar), observer_at({0, 0, 0}));
  EXPECT_TRUE(partial.moon_at[1] && partial.moon_at[4]);
  EXPECT_FALSE(partial.moon_at[2] || partial.moon_at[3]);
}

}  // namespace
}  // namespace ulm
