/*
 * Works out the span in which a zone's legal time counts and gives offsets only inside it. The
 * span comes from the zone's recorded history if the clock has one, otherwise from a search over
 * the clock's offsets. LegalTime settles it once, at construction, and tests each instant against
 * it before asking the clock. The text functions carry histories from one program to another.
 */
#include "sky/zone_time.h"

#include <algorithm>
#include <charconv>
#include <vector>

#include "eclipse_list/civil_time.h"

namespace ulm {

namespace {

constexpr int64_t kScanStep = 365 * 86400;

// Local mean time, or no local time known: not a legal time.
bool before_legal_time(const ZoneOffset& offset) {
  return offset.abbreviation == "LMT" || offset.abbreviation == "-00";
}

}  // namespace

LegalSpan legal_span_of(const ZoneHistory& history) {
  if (!before_legal_time(history.earliest)) return LegalSpan{};
  for (const ZoneChange& change : history.changes) {
    if (!before_legal_time(change.offset)) {
      // A first legal change before 1800 counts from 1800; one after 2100 gives an empty span.
      return LegalSpan{std::clamp(change.unix_seconds, kLegalScanFrom, kLegalUntil), kLegalUntil};
    }
  }
  return LegalSpan{kLegalUntil, kLegalUntil};
}

ZoneHistory legal_beginning(const ZoneHistory& history) {
  ZoneHistory beginning{history.earliest, {}};
  if (!before_legal_time(history.earliest)) return beginning;
  for (const ZoneChange& change : history.changes) {
    // Added before the test, so that the change into legal time is kept too: legal_span_of needs
    // its instant.
    beginning.changes.push_back(change);
    if (!before_legal_time(change.offset)) break;
  }
  return beginning;
}

std::string zone_beginnings_text(const std::map<std::string, ZoneHistory>& beginnings) {
  std::string text;
  for (const auto& [zone, history] : beginnings) {
    text +=
        zone + ' ' + std::to_string(history.earliest.seconds) + ' ' + history.earliest.abbreviation;
    for (const ZoneChange& change : history.changes) {
      text += ' ' + std::to_string(change.unix_seconds) + ' ' +
              std::to_string(change.offset.seconds) + ' ' + change.offset.abbreviation;
    }
    text += '\n';
  }
  return text;
}

namespace {

// The blank-separated words of a line.
std::vector<std::string_view> words_of(std::string_view line) {
  std::vector<std::string_view> words;
  while (!line.empty()) {
    const size_t end = std::min(line.find(' '), line.size());
    words.push_back(line.substr(0, end));
    // The last word has no blank after it, so the cut is held to the line's length. Two blanks in
    // a row give an empty word, which the checks below refuse.
    line.remove_prefix(std::min(end + 1, line.size()));
  }
  return words;
}

template <typename Number>
bool read_number(std::string_view word, Number& value) {
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  // The number must fill the word: "3600x" is refused, as is a value too large for the type.
  return error == std::errc() && end == word.data() + word.size() && !word.empty();
}

// An abbreviation as the database writes them: letters, digits, '+' and
// '-', three to six of them.
bool abbreviation_word(std::string_view word) {
  return word.size() >= 3 && word.size() <= 6 && std::all_of(word.begin(), word.end(), [](char c) {
           return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                  c == '+' || c == '-';
         });
}

bool read_offset(std::string_view seconds, std::string_view abbreviation, ZoneOffset& offset) {
  if (!read_number(seconds, offset.seconds) || !abbreviation_word(abbreviation)) return false;
  offset.abbreviation = std::string(abbreviation);
  return true;
}

}  // namespace

std::optional<std::map<std::string, ZoneHistory>> parse_zone_beginnings(std::string_view text) {
  std::map<std::string, ZoneHistory> beginnings;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    if (end == std::string_view::npos) return std::nullopt;  // a line without its end
    const std::vector<std::string_view> words = words_of(text.substr(0, end));
    text.remove_prefix(end + 1);
    // Three words, then three for each change: the Berlin line has 6, and (6 - 3) % 3 is 0. The
    // size is tested first because an unsigned size below 3 would wrap.
    if (words.size() < 3 || (words.size() - 3) % 3 != 0 || !zone_name_well_formed(words[0])) {
      return std::nullopt;
    }
    ZoneHistory history;
    if (!read_offset(words[1], words[2], history.earliest)) return std::nullopt;
    for (size_t i = 3; i < words.size(); i += 3) {
      ZoneChange change;
      if (!read_number(words[i], change.unix_seconds) ||
          !read_offset(words[i + 1], words[i + 2], change.offset) ||
          (!history.changes.empty() &&
           change.unix_seconds <= history.changes.back().unix_seconds)) {
        return std::nullopt;
      }
      history.changes.push_back(change);
    }
    // emplace reports false for a name already there, so a zone listed twice voids the whole text.
    if (!beginnings.emplace(std::string(words[0]), std::move(history)).second) return std::nullopt;
  }
  return beginnings;
}

std::optional<LegalSpan> legal_time_span(const std::string& zone, const ZoneClock& clock) {
  if (zone.empty() || !clock.known(zone)) return std::nullopt;
  if (const std::optional<ZoneHistory> history = clock.history(zone)) {
    return legal_span_of(*history);
  }
  const int first = clock.offset(zone, kLegalScanFrom).seconds;
  const auto changed = [&](int64_t t) { return clock.offset(zone, t).seconds != first; };
  // `before` has the first offset at every turn. The last sample is the second before 2100, as the
  // span's end is exclusive.
  for (int64_t before = kLegalScanFrom; before < kLegalUntil - 1;) {
    int64_t after = std::min(before + kScanStep, kLegalUntil - 1);
    if (!changed(after)) {
      before = after;
      continue;
    }
    // The first second of the new offset, between `before` (the old) and
    // `after`.
    while (after - before > 1) {
      // Each halving keeps the old offset at `before` and a different one at `after`; a step of
      // 31536000 seconds needs at most 25.
      const int64_t middle = before + (after - before) / 2;
      (changed(middle) ? after : before) = middle;
    }
    return LegalSpan{after, kLegalUntil};
  }
  return LegalSpan{};
}

// zone_ is declared before span_, so it is filled first and the span is read from it, not from the
// moved parameter. Only the clock's address is kept: the clock must outlive this object.
LegalTime::LegalTime(std::string zone, const ZoneClock& clock)
    : zone_(std::move(zone)), span_(legal_time_span(zone_, clock)), clock_(&clock) {}

std::optional<ZoneOffset> LegalTime::at(int64_t seconds) const {
  const int64_t unix_seconds = seconds + kEpochUnixSeconds;
  // A default LegalTime has a null clock_ but no span either, so this test must come before the
  // call.
  if (!span_ || unix_seconds < span_->from || unix_seconds >= span_->until) return std::nullopt;
  return clock_->offset(zone_, unix_seconds);
}

}  // namespace ulm
