// The real sky's three hands held to figures from outside the program: the
// equation of time and the Moon's hour angle from a second ephemeris
// (astronomy-engine), the instants the Moon crossed the ecliptic, the
// canons' Delta T, and the canons' eclipses, where the real Sun and Moon
// stand together or opposite and the Moon at a node.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "astro/clock_epoch.h"
#include "eclipse_list/civil_time.h"
#include "sky/delta_t.h"
#include "sky/hand_errors.h"
#include "sky/real_hands.h"
#include "sky_support.h"

namespace ulm {
namespace {

// The Julian day of an instant written "YYYY-MM-DDTHH:MM[:SS]" (UT).
double julian_day_at(const std::string& ut) {
  return (kEpochDayJulian + kEpochDayFraction) + static_cast<double>(seconds_at(ut)) / 86400.0;
}

double julian_day_of(const RealEclipse& e) {
  return (kEpochDayJulian + kEpochDayFraction) + e.greatest;
}

// a - b as an angle in (-180, 180].
double turn_difference(double a, double b) {
  double d = std::fmod(a - b, 360.0);
  if (d > 180.0) d -= 360.0;
  if (d <= -180.0) d += 360.0;
  return d;
}

// astronomy-engine 2.1.19 (tests/sky/real_hands_reference.mjs): at 0 h UT,
// the equation of time (apparent minus mean solar time at Greenwich,
// minutes) and the geocentric Moon's Greenwich hour angle + 180 degrees.
struct ReferenceHands {
  const char* date;
  double equation_of_time_minutes;
  double moon_deg;
};
constexpr ReferenceHands kReference[] = {
    {"2026-01-01", -3.330, 216.7408}, {"2026-02-11", -14.174, 75.5339},
    {"2026-05-14", 3.676, 40.1134},   {"2026-07-26", -6.565, 221.3884},
    {"2026-11-03", 16.447, 74.7298},  {"1900-06-15", -0.026, 154.9678},
    {"2100-09-01", -0.228, 42.0402},
};

// The equation of time to two seconds of time (the sun hand to 0.008
// degrees): the Sun's apparent place, nutation and sidereal time. The Moon
// to 0.004 degrees (14 arcseconds; leaving out Delta T moves it by 0.01):
// the two lunar series and their Delta T.
TEST(RealHands, AgainstASecondEphemeris) {
  double worst_seconds = 0, worst_moon = 0;
  for (const ReferenceHands& r : kReference) {
    const HandAngles real = real_hands(julian_day_at(std::string(r.date) + "T00:00"));
    const double minutes = turn_difference(real.sun, 0.0) * 4.0;
    EXPECT_NEAR(minutes, r.equation_of_time_minutes, 2.0 / 60.0) << r.date;
    EXPECT_NEAR(turn_difference(real.moon, r.moon_deg), 0.0, 0.004) << r.date;
    worst_seconds = std::max(worst_seconds, std::abs(minutes - r.equation_of_time_minutes) * 60);
    worst_moon = std::max(worst_moon, std::abs(turn_difference(real.moon, r.moon_deg)));
  }
  std::printf("equation of time within %.2f s, the moon hand within %.4f degrees\n", worst_seconds,
              worst_moon);
}

// The instants the Moon's centre crossed the ecliptic (astronomy-engine, as
// above, to the second): there the Moon is on its orbit's node line, so the
// dragon hand meets the moon hand at an ascending node and stands opposite
// it at a descending one. The Moon moves 0.15 arcseconds a second, the
// orbit's node far less: a node hand off by the 1.5 degrees of its
// periodic terms, or pointing at the descending node, fails by far.
TEST(RealHands, TheDragonMeetsTheMoonAtItsNodes) {
  const struct {
    const char* ut;
    bool ascending;
  } crossings[] = {{"2026-01-07T11:22:41", false},
                   {"2026-01-22T00:02:07", true},
                   {"2026-02-03T19:18:16", false},
                   {"2026-02-18T06:18:35", true}};
  for (const auto& c : crossings) {
    const HandAngles real = real_hands(julian_day_at(c.ut));
    EXPECT_NEAR(turn_difference(real.dragon, real.moon + (c.ascending ? 0.0 : 180.0)), 0.0, 0.01)
        << c.ut;
  }
}

// At the clock's new and full moons of 2026 (the moon hand on the sun hand,
// or opposite it, k synodic months of the clock from the epoch), the hours
// until the real moon hand meets the real sun hand or stands opposite it
// (astronomy-engine, as above). The mean rate that moon_hours divides by is
// the real one's within 30% (the real Moon's gain on the Sun in right
// ascension runs from about 10 to 16 degrees a day), so the sign must agree
// and the size within that; the equation of time within the reach of the
// astronomy-engine figures.
TEST(HandErrors, TheRealSyzygiesComeWhenMoonHoursSays) {
  const struct {
    double k;
    double real_later_hours;
  } syzygies[] = {{134, 6.26}, {134.5, -9.61}, {140, -7.70}, {140.5, 2.53}};
  for (const auto& s : syzygies) {
    const double moment = s.k * 360.0 / (360.0 - 347.80925);
    const HandErrors e = hand_errors(moment);
    EXPECT_NEAR(e.moon_hours, s.real_later_hours, 0.3 * std::abs(s.real_later_hours)) << s.k;
    EXPECT_EQ(e.near_full, s.k != std::floor(s.k)) << s.k;
    // The clock's hands at its own syzygy: together or opposite.
    EXPECT_NEAR(std::abs(turn_difference(e.clock.moon, e.clock.sun)), e.near_full ? 180 : 0, 1e-6);
  }
  // 2026-11-03T00:00Z: the sun hand at 0, the real Sun 16.45 minutes ahead.
  const HandErrors november =
      hand_errors(static_cast<double>(seconds_at("2026-11-03T00:00")) / 86400.0);
  EXPECT_NEAR(november.equation_of_time_minutes, 16.447, 2.0 / 60.0);
  EXPECT_NEAR(november.sun_deg, november.equation_of_time_minutes / 4.0, 1e-12);
}

// The moon hand's error as time (moon_hours) over the canons' years, one
// sample every 23.7 days, 2015 every day (with ULM_HANDS_TABLE=FILE in the
// environment every day throughout, and FILE gets the year 2026 every three
// hours and each year's least, mean and greatest error, as CSV for
// tools/plot_hand_errors.py). The clock was set on a real new moon in
// 2015, where the inequalities of the Moon and the Sun added up to 0.7
// degrees: over that year the error averages 1.4 hours, and from 1900
// to 2100 it stays within the inequalities, a day and a half either way.
// Over the millennia the clock's mean rates drift from the real ones (the
// Moon's and the Earth's slowing, as Delta T carries them), which moves
// the yearly mean by up to half a day, the whole error to under two days.
TEST(HandErrors, OverTheCanonsYears) {
  const char* table = std::getenv("ULM_HANDS_TABLE");
  std::ofstream out;
  if (table) {
    out.open(table);
    out << "series,x,least,mean,greatest\n";
    const double start = moment_of_date({2026, 1, 1});
    for (int k = 0; k < 365 * 8; ++k) {
      out << "2026," << k / 8.0 << ',' << hand_errors(start + k / 8.0).moon_hours << ",,\n";
    }
  }
  double mean_2015 = 0, worst_near_epoch = 0, worst_mean = 0, worst = 0;
  for (int year = -1999; year <= 3000; ++year) {
    const double step = table || year == 2015 ? 1.0 : 23.7;
    const double from = moment_of_date({year, 1, 1});
    const double to = moment_of_date({year + 1, 1, 1});
    double least = 1e9, greatest = -1e9, sum = 0;
    int n = 0;
    for (double m = from; m < to; m += step, ++n) {
      const double h = hand_errors(m).moon_hours;
      least = std::min(least, h);
      greatest = std::max(greatest, h);
      sum += h;
    }
    const double mean = sum / n;
    if (table) out << "years," << year << ',' << least << ',' << mean << ',' << greatest << '\n';
    if (year == 2015) mean_2015 = mean;
    if (year >= 1900 && year <= 2100) {
      worst_near_epoch = std::max({worst_near_epoch, -least, greatest});
    }
    worst_mean = std::max(worst_mean, std::abs(mean));
    worst = std::max({worst, -least, greatest});
  }
  EXPECT_NEAR(mean_2015, -1.4, 0.5);
  EXPECT_LT(worst_near_epoch, 36.0);
  EXPECT_LT(worst_mean, 16.0);
  EXPECT_LT(worst, 48.0);
  std::printf(
      "moon hand error: 2015's mean %.2f h, at most %.1f h from 1900 to 2100, "
      "a yearly mean at most %.1f h, at most %.1f h over the canons' years\n",
      mean_2015, worst_near_epoch, worst_mean, worst);
}

// Every eclipse of the canons: their Delta T (whole seconds, the year taken
// at the middle of a calendar month, where Delta T changes by up to 25 s a
// year before -1000).
TEST(DeltaT, TheCanonsOwn) {
  double worst = 0;
  for (const RealEclipse& e : published_canons()) {
    const double year = decimal_year(julian_day_of(e));
    const double slope =
        std::abs(canon_delta_t_seconds(year + 0.05) - canon_delta_t_seconds(year - 0.05)) / 0.1;
    const double off = std::abs(canon_delta_t_seconds(year) - e.delta_t_seconds);
    EXPECT_LE(off, 0.6 + slope * 0.05) << e.catalogue << " " << year;
    worst = std::max(worst, off);
  }
  std::printf("Delta T: at most %.2f s from the canons'\n", worst);
}

// The canons' eclipses: at the greatest instant of a
// central solar eclipse the real Sun and Moon stand together, at a total
// lunar eclipse opposite, both within a degree (the Moon's parallax, the
// canon's gamma, keeps them up to 1.0 and 0.4 degrees apart). The Moon is
// then within its latitude's reach of a node: at most 1.0 degree (its
// parallax at perigee) over the orbit's 5.0 to 5.3 degrees of inclination,
// 11.5 degrees along the ecliptic, up to 1.09 times that in right ascension
// near the solstices: 12.5 degrees.
TEST(RealHands, AtTheCanonsEclipses) {
  // The century asked about, then the canons' five millennia, where Delta T
  // grows to 13 hours and the series are furthest from their epochs.
  const struct {
    int first, last, solar, lunar;  // years, and at least so many eclipses
  } spans[] = {{2001, 2100, 140, 80}, {-1999, 3000, 7000, 3000}};
  for (const auto& span : spans) {
    SCOPED_TRACE(span.first);
    const double from = moment_of_date({span.first, 1, 1});
    const double to = moment_of_date({span.last + 1, 1, 1});
    double worst_solar = 0, worst_lunar = 0, worst_node = 0;
    int solar = 0, lunar = 0;
    for (const RealEclipse& e : published_canons()) {
      if (e.greatest < from || e.greatest >= to) continue;
      const bool central_solar = e.family == Family::Solar && e.type != 'P';
      const bool total_lunar = e.family == Family::Lunar && e.type == 'T';
      if (!central_solar && !total_lunar) continue;
      const HandAngles real = real_hands(julian_day_of(e));
      const double apart =
          std::abs(turn_difference(real.moon, real.sun + (central_solar ? 0 : 180)));
      EXPECT_LT(apart, 1.0) << e.catalogue;
      double& worst = central_solar ? worst_solar : worst_lunar;
      worst = std::max(worst, apart);
      ++(central_solar ? solar : lunar);
      const double to_node = std::min(std::abs(turn_difference(real.dragon, real.moon)),
                                      std::abs(turn_difference(real.dragon, real.moon + 180)));
      EXPECT_LT(to_node, 12.5) << e.catalogue;
      worst_node = std::max(worst_node, to_node);
    }
    EXPECT_GT(solar, span.solar);
    EXPECT_GT(lunar, span.lunar);
    std::printf(
        "%d to %d: %d central solar eclipses, Sun and Moon at most %.3f degrees apart; "
        "%d total lunar eclipses, at most %.3f degrees from opposite; the node at most "
        "%.2f degrees from the Moon's hand\n",
        span.first, span.last, solar, worst_solar, lunar, worst_lunar, worst_node);
  }
}

}  // namespace
}  // namespace ulm
