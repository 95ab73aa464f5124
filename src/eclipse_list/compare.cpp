/*
 * Joins real eclipses with the clock's windows and writes the result as CSV. Solar and lunar are
 * handled separately: each real eclipse in the span takes the nearest window within kCaughtDays,
 * then windows with no real eclipse that near are added as false alarms. A final sort puts both
 * families into one time order. The lookups are binary searches, so the eclipses and the window
 * middles must come in ascending order.
 */
#include "eclipse_list/compare.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "eclipse_list/civil_time.h"

namespace ulm {

namespace {

bool is_solar(Family f) {
  return f == Family::Solar;
}

// The window of the family whose middle is nearest to `moment`, if any.
const ClockWindow* nearest_window(const std::vector<const ClockWindow*>& windows, double moment) {
  // The first window whose middle is not before the moment; the nearest is either this one or its
  // predecessor.
  const auto after =
      std::lower_bound(windows.begin(), windows.end(), moment,
                       [](const ClockWindow* w, double m) { return w->middle() < m; });
  const ClockWindow* best = nullptr;
  if (after != windows.end()) best = *after;
  if (after != windows.begin()) {
    const ClockWindow* before = *(after - 1);
    // A tie goes to the earlier window: middles 10 and 14 with moment 12 give 2 <= 2, so 10 wins.
    if (!best || moment - before->middle() <= best->middle() - moment) best = before;
  }
  return best;
}

bool near_real(const std::vector<double>& greatest, double moment) {
  // If the first eclipse from moment - 2 on lies past moment + 2, so do all later ones.
  const auto at = std::lower_bound(greatest.begin(), greatest.end(), moment - kCaughtDays);
  return at != greatest.end() && *at <= moment + kCaughtDays;
}

double comparison_time(const Comparison& c) {
  // A row must hold an eclipse or a window; with neither, this would dereference an empty
  // optional.
  return c.real ? c.real->greatest : c.window->middle();
}

std::string hours_text(double hours) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", hours);
  return text;
}

}  // namespace

std::vector<Comparison> compare_with_canon(const std::vector<RealEclipse>& real,
                                           const std::vector<ClockWindow>& windows, double from,
                                           double to) {
  std::vector<Comparison> rows;
  for (Family family : {Family::Solar, Family::Lunar}) {
    std::vector<const ClockWindow*> family_windows;
    for (const ClockWindow& w : windows) {
      if (w.solar() == is_solar(family)) family_windows.push_back(&w);
    }
    std::vector<double> greatest;
    for (const RealEclipse& e : real) {
      if (e.family != family) continue;
      // Recorded before the span test, so an eclipse just outside the span still keeps a window
      // near the edge from counting as a false alarm.
      greatest.push_back(e.greatest);
      if (e.greatest < from || e.greatest >= to) continue;
      Comparison c;
      c.real = e;
      c.family = family;
      const ClockWindow* w = nearest_window(family_windows, e.greatest);
      if (w && std::fabs(e.greatest - w->middle()) <= kCaughtDays) {
        c.window = *w;
        // Positive when the eclipse comes after the middle: half a day before it gives -12.
        c.offset_hours = (e.greatest - w->middle()) * 24.0;
      }
      rows.push_back(std::move(c));
    }
    for (const ClockWindow* w : family_windows) {
      if (w->start < from || w->start >= to || near_real(greatest, w->middle())) continue;
      Comparison c;
      c.window = *w;
      c.family = family;
      rows.push_back(std::move(c));
    }
  }
  std::stable_sort(rows.begin(), rows.end(), [](const Comparison& a, const Comparison& b) {
    return comparison_time(a) < comparison_time(b);
  });
  return rows;
}

std::string comparison_csv(const std::vector<Comparison>& rows) {
  std::string out =
      "catalogue,family,type,greatest_ut,window_start_ut,window_end_ut,offset_hours,clock_kind\n";
  for (const Comparison& c : rows) {
    out += c.real ? c.real->catalogue : "";
    out += ',';
    out += is_solar(c.family) ? "solar" : "lunar";
    out += ',';
    // Absent values leave their field empty but keep the comma, so every row has eight columns.
    if (c.real) out += c.real->type;
    out += ',';
    if (c.real) out += moment_text(c.real->greatest);
    out += ',';
    if (c.window) out += moment_text(c.window->start);
    out += ',';
    if (c.window) out += moment_text(c.window->end);
    out += ',';
    if (c.offset_hours) out += hours_text(*c.offset_hours);
    out += ',';
    if (c.window) out += kind_name(c.window->deepest());
    out += '\n';
  }
  return out;
}

}  // namespace ulm
