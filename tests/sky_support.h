// What the tests of the real sky share: the published canons, read once,
// and instants written as text.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <variant>
#include <vector>

#include "eclipse_list/canon.h"
#include "eclipse_list/civil_time.h"

namespace ulm {

inline const std::vector<RealEclipse>& published_canons() {
  static const std::vector<RealEclipse> all = std::get<std::vector<RealEclipse>>(
      load_canons(std::string(ULM_SOURCE_DIR) + "/data/eclipse-canon"));
  return all;
}

// "YYYY-MM-DDTHH:MM" or "YYYY-MM-DDTHH:MM:SS" (UT, a year maybe negative) as
// whole seconds from the clock epoch.
inline int64_t seconds_at(const std::string& ut) {
  long long year = 0;
  int month = 0, day = 0, hour = 0, minute = 0, second = 0;
  const int read =
      std::sscanf(ut.c_str(), "%lld-%d-%dT%d:%d:%d", &year, &month, &day, &hour, &minute, &second);
  EXPECT_GE(read, 5) << ut;
  return seconds_of_date({year, month, day}) + hour * 3600 + minute * 60 + second;
}

// The canon's eclipse whose greatest instant (UT) falls on the date.
inline const RealEclipse& eclipse_on(const CivilDate& date) {
  const double day = moment_of_date(date);
  const auto e =
      std::find_if(published_canons().begin(), published_canons().end(),
                   [&](const RealEclipse& r) { return r.greatest >= day && r.greatest < day + 1; });
  EXPECT_NE(e, published_canons().end());
  return *e;
}

}  // namespace ulm
