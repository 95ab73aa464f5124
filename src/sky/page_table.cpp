/*
 * Writes the real sky over Ulm and the clock's eclipse windows as compact lines of text. Rows from
 * sky_rows come first, then the windows from clock_windows, whose limits are sharpened by asking
 * the clock again. Both parts store times as differences from the line before, so a reader has to
 * add them up in order, starting again from zero at the windows.
 */
#include "sky/page_table.h"

#include <cmath>

#include "eclipse_list/clock_windows.h"
#include "sky/moment_sky.h"
#include "sky/sky_rows.h"

namespace ulm {

namespace {

int64_t seconds(double days) {
  return std::llround(days * 86400.0);
}

std::string ten_thousandths(const std::optional<double>& value) {
  return value ? std::to_string(std::llround(*value * 10000)) : "";
}

// The shift turns a lunar type into lower case, 'T' into 't', so one letter carries both family
// and type.
char kind_letter(const RealEclipse& e) {
  return e.family == Family::Solar ? e.type : static_cast<char>(e.type - 'A' + 'a');
}

char seen_letter(Seen seen) {
  switch (seen) {
    case Seen::None:
      return 'n';
    case Seen::Penumbral:
      return 'u';
    case Seen::Partial:
      return 'p';
    case Seen::Annular:
      return 'a';
    case Seen::Total:
      return 't';
  }
  return 'n';
}

std::string clock_letter(EclipseKind kind) {
  switch (kind) {
    case EclipseKind::TotalSolar:
      return "T";
    case EclipseKind::PartialSolar:
      return "P";
    case EclipseKind::TotalLunar:
      return "t";
    case EclipseKind::PartialLunar:
      return "p";
    case EclipseKind::Penumbral:
      return "u";
    case EclipseKind::NoEclipse:
      break;
  }
  return "";
}

// The moment between `outside` (no eclipse named) and `inside` (one named)
// where the clock begins or stops naming it, to a tenth of a second.
double clock_limit(double outside, double inside) {
  // Halves the gap until it is at most 1e-6 days (0.0864 s); from half an hour that takes 15
  // rounds. `outside` may lie before or after `inside`, so the same search serves both ends of a
  // window.
  while (std::abs(inside - outside) > 1e-6) {
    const double middle = outside + (inside - outside) / 2;
    (step_kind(middle) == EclipseKind::NoEclipse ? outside : inside) = middle;
  }
  return inside;
}

}  // namespace

std::string page_table(const std::vector<RealEclipse>& eclipses) {
  std::string table = "ulmclock-sky 1\n";
  int64_t last = 0;
  for (const SkyRow& r : sky_rows(eclipses, kUlmTownHall)) {
    const int64_t greatest = seconds(r.eclipse.greatest);
    table += std::to_string(greatest - last) + ',' + kind_letter(r.eclipse) + ',' +
             seen_letter(r.seen) + ',' + ten_thousandths(r.magnitude) + ',' +
             ten_thousandths(r.obscuration) + ',' +
             (r.local_greatest ? std::to_string(seconds(*r.local_greatest) - greatest) : "") + ',' +
             (r.altitude_deg ? std::to_string(std::llround(*r.altitude_deg * 10)) : "") + ',' +
             clock_letter(r.clock) + '\n';
    // The difference is taken between rounded instants, so the sums give back each rounded instant
    // and rounding errors do not pile up.
    last = greatest;
  }
  table += "windows\n";
  last = 0;
  // front() and back() below need at least one eclipse.
  if (eclipses.empty()) return table;
  const double step = 0.5 / 24;
  for (const ClockWindow& w : clock_windows(0, eclipses.front().greatest - kNearDays,
                                            eclipses.back().greatest + kNearDays)) {
    // The limit is sought within the half hour outside the window's reported start, and likewise
    // after its end.
    const int64_t begin = seconds(clock_limit(w.start - step, w.start));
    const int64_t end = seconds(clock_limit(w.end + step, w.end));
    table += std::to_string(begin - last) + ',' + std::to_string(end - begin) + ',' +
             (w.solar() ? 's' : 'l') + '\n';
    last = begin;
  }
  return table;
}

}  // namespace ulm
