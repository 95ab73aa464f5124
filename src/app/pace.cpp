#include "app/pace.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "portable/portable.h"

namespace ulm {

namespace {

// A day is 48 steps; a month is a twelfth of the mean year of 365.25 days.
constexpr PaceRung kLadder[] = {
    {2, 1, PaceUnit::Hour},      {12, 6, PaceUnit::Hour},    {48, 1, PaceUnit::Day},
    {336, 1, PaceUnit::Week},    {1461, 1, PaceUnit::Month}, {17532, 1, PaceUnit::Year},
    {0, 0, PaceUnit::Unlimited},
};

// No limit is the fastest pace of all.
double speed(double pace) {
  return pace > 0 ? pace : std::numeric_limits<double>::infinity();
}

}  // namespace

std::string_view pace_unit_name(PaceUnit unit) {
  switch (unit) {
    case PaceUnit::Hour:
      return "hour";
    case PaceUnit::Day:
      return "day";
    case PaceUnit::Week:
      return "week";
    case PaceUnit::Month:
      return "month";
    case PaceUnit::Year:
      return "year";
    case PaceUnit::Unlimited:
      break;
  }
  return "max";
}

std::span<const PaceRung> pace_ladder() {
  return kLadder;
}

double next_pace(double pace, bool faster) {
  const double now = speed(pace);
  // The ladder rises, so the first faster rung from the front, or the first slower one from the
  // back, is the neighbour: from 100, faster gives 336 and slower 48.
  if (faster) {
    const auto* rung = std::find_if(std::begin(kLadder), std::end(kLadder),
                                    [&](const PaceRung& r) { return speed(r.steps) > now; });
    return rung != std::end(kLadder) ? rung->steps : pace;
  }
  const auto rung = std::find_if(std::rbegin(kLadder), std::rend(kLadder),
                                 [&](const PaceRung& r) { return speed(r.steps) < now; });
  return rung != std::rend(kLadder) ? rung->steps : pace;
}

std::optional<double> parse_pace(std::string_view text) {
  if (text == "max") return 0.0;
  // Decimal digits with at most one point, as the help and the page's
  // address write a pace: no sign, exponent, blank or hexadecimal form.
  const auto digit = [](char c) { return c >= '0' && c <= '9'; };
  if (std::count(text.begin(), text.end(), '.') > 1 ||
      !std::all_of(text.begin(), text.end(), [&](char c) { return digit(c) || c == '.'; }) ||
      std::none_of(text.begin(), text.end(), digit)) {
    return std::nullopt;
  }
  double pace = 0;
  const auto [end, error] = from_chars(text.data(), text.data() + text.size(), pace);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  if (!(pace >= kMinPace && pace <= kMaxPace)) return std::nullopt;
  return pace;
}

PaceSchedule::Step PaceSchedule::step(double now, double pace, double frame_ms) {
  const double interval = 1000.0 / pace;
  if (restart_ || now > due_ + kResyncMs) due_ = now;
  restart_ = false;
  // A whole step behind: the display (or the machine) has not kept up.
  const bool behind = now >= due_ + interval;
  const Step step{interval >= frame_ms && !behind, due_};
  // Counting on from the due time, not from now, lets late steps catch up. At 50 steps a second
  // the interval is 20 ms: a step due at 100 but polled at 125 is behind, gets no frame of its
  // own, and the next is due at 120.
  due_ += interval;
  return step;
}

}  // namespace ulm
