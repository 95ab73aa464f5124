// The search's pace: how many half-hour steps a second it takes, and when
// each is due and shown. The window and the page both keep it by these
// rules; they differ only in how they wait and how a picture reaches the
// display.
#pragma once

#include <optional>
#include <span>
#include <string_view>

namespace ulm {

// What a rung of the ladder shows of the clock's time in a second: `count`
// units of `unit`.
enum class PaceUnit { Hour, Day, Week, Month, Year, Unlimited };

struct PaceRung {
  double steps;  // steps a second; 0 for as fast as the machine draws
  int count;
  PaceUnit unit;
};

// The unit's name for the page, which words it in its languages: "hour",
// "day", "week", "month", "year", or "max" for no limit.
std::string_view pace_unit_name(PaceUnit unit);

// The paces Page Up and Page Down step through and the page offers: an
// hour, six hours, a day, a week, a month and a year a second, then no
// limit.
std::span<const PaceRung> pace_ladder();

// The pace one rung faster (`faster`) or slower than `pace`; no limit counts
// as the fastest. A pace between two rungs goes to the next one either way;
// at either end it stays.
double next_pace(double pace, bool faster);

// The paces a search can keep: from a step an hour to a million steps a
// second (far faster than any display; "max" then is what is meant).
inline constexpr double kMinPace = 1.0 / 3600;
inline constexpr double kMaxPace = 1e6;

// A pace as the command line and the page address write it: steps a second
// from kMinPace to kMaxPace in decimal digits with an optional point ("48",
// "0.5", ".5"), or "max" (0). Nothing for anything else ("1e3", "+48",
// " 48", "0x10").
std::optional<double> parse_pace(std::string_view text);

// When the steps of a paced search are due, in milliseconds on one steady
// clock. Steps are due one interval apart from the first step after a
// prompt. A step the display can follow is shown on a frame of its own; the
// search waits until it is due. When the steps are closer than the
// display's frames, or the display draws fewer frames than steps are due
// (it falls a whole step behind), the steps that are due are taken without
// waiting and the display shows the latest at its own rate: the pace holds
// either way, and every picture drawn is the same.
class PaceSchedule {
 public:
  // What the front end does after the step just drawn.
  struct Step {
    bool own_frame;  // show this step on a frame of its own, at `due`
    double due;      // not before this may the next step begin
  };

  // A prompt came, or the pace changed: the next step starts a new schedule.
  void restart() { restart_ = true; }

  // At the key poll after a step drawn by `now`, at `pace` steps a second
  // (above 0), on a display that shows a picture every `frame_ms`.
  Step step(double now, double pace, double frame_ms);

 private:
  // A schedule fallen this far behind (a busy machine, a hidden page)
  // starts anew; a shorter delay is made up by steps without a wait.
  static constexpr double kResyncMs = 1000;

  double due_ = 0;
  bool restart_ = true;
};

// A picture of the running search goes to the display at most once a frame;
// the search meanwhile draws on. Times in milliseconds as above.
class FrameGate {
 public:
  bool due(double now) const { return now >= next_; }
  // A picture went up at `now`; the next may in `frame_ms`.
  void shown(double now, double frame_ms) { next_ = now + frame_ms; }

 private:
  double next_ = 0;
};

}  // namespace ulm
