// Ulm's legal time: Central European Time from 1 April 1893, and summer time
// (CEST) by the German and then the European rules from 1980 on.
#pragma once

#include <optional>
#include <string>

namespace ulm {

struct LegalTime {
  int offset_hours = 1;  // ahead of UT
  const char* zone = "CET";
};

// The legal time at a moment (UT, days from the clock epoch); nothing before
// CET, when Ulm kept its own local time.
std::optional<LegalTime> ulm_legal_time(double moment);

// The moment's legal time in Ulm as "HH:MM CET" (or CEST), rounded to the
// minute; empty where there is none.
std::string legal_time_text(double moment);

}  // namespace ulm
