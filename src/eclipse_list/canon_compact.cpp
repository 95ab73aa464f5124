/*
 * Turns canon rows into compact text and back. Writer and reader walk the rows in the same order,
 * each keeping the day count and Delta T of the row before, so a line has its meaning only once
 * the lines above it are added up. Catalogue numbers are not stored: the writer gives up on rows
 * whose numbers do not follow from their position, and the reader rebuilds them from it.
 */
#include "eclipse_list/canon_compact.h"

#include <charconv>
#include <cstdio>

namespace ulm {

namespace {

constexpr std::string_view kMagic = "ulmclock-canon 1 ";

std::string_view family_word(Family family) {
  return family == Family::Solar ? "solar" : "lunar";
}

std::string catalogue_number(size_t row) {
  char text[24];
  std::snprintf(text, sizeof text, "%05zu", row + 1);
  return text;
}

// A whole number at the start of `text`, which then begins after it and
// one separator.
template <typename Number>
bool take(std::string_view& text, Number& value, char separator) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The end is tested before it is read, as the view need not have a character after it. On
  // failure `text` stays where it was.
  if (error != std::errc() || end == text.data() + text.size() || *end != separator) return false;
  text.remove_prefix(static_cast<size_t>(end - text.data()) + 1);
  return true;
}

}  // namespace

std::string compact_canon(const std::vector<CanonRow>& rows, Family family) {
  std::string text = std::string(kMagic) + std::string(family_word(family)) + " " +
                     std::to_string(rows.size()) + "\n";
  int64_t days = 0;
  int delta_t = 0;
  for (size_t n = 0; n < rows.size(); ++n) {
    const CanonRow& row = rows[n];
    if (row.catalogue != catalogue_number(n)) return "";
    // Days 10 and then 187 are written as 10 and 177; the seconds are not differences.
    text += std::to_string(row.days - days) + "," + std::to_string(row.seconds) + "," +
            std::to_string(row.delta_t - delta_t) + "," + row.type + "\n";
    days = row.days;
    delta_t = row.delta_t;
  }
  return text;
}

std::variant<std::vector<CanonRow>, std::string> parse_compact_canon(std::string_view text,
                                                                     Family family) {
  const std::string head = std::string(kMagic) + std::string(family_word(family)) + " ";
  if (!text.starts_with(head)) {
    return "not a compact " + std::string(family_word(family)) + " canon";
  }
  text.remove_prefix(head.size());
  size_t count = 0;
  if (!take(text, count, '\n')) return std::string("line 1 has no count of rows");
  std::vector<CanonRow> rows;
  rows.reserve(count);
  const std::string_view types = family == Family::Solar ? "TAHP" : "TPN";
  int64_t days = 0;
  int delta_t = 0;
  for (size_t n = 0; n < count; ++n) {
    CanonRow row;
    int64_t day_step = 0;
    int delta_step = 0;
    // The calls run left to right and each moves `text` on, so their order is that of the columns.
    // The size test must come before text[0] and text[1].
    const bool ok = take(text, day_step, ',') && take(text, row.seconds, ',') &&
                    take(text, delta_step, ',') && text.size() >= 2 &&
                    types.find(text[0]) != std::string_view::npos && text[1] == '\n' &&
                    row.seconds >= 0 && row.seconds <= 86400;
    if (!ok) return "line " + std::to_string(n + 2) + " is not a compact canon row";
    row.type = text[0];
    text.remove_prefix(2);
    days += day_step;
    delta_t += delta_step;
    row.days = days;
    row.delta_t = delta_t;
    row.catalogue = catalogue_number(n);
    rows.push_back(std::move(row));
  }
  if (!text.empty()) return std::string("text after the last row");
  return rows;
}

}  // namespace ulm
