/*
 * Builds option rules that write into the caller's variables, and runs a command line through
 * them. The caller lists its rules, read_options applies them from left to right, and the first
 * refusal ends the reading with a message, leaving the values already stored in place. Checks that
 * need several options together, such as the span of years, come afterwards.
 */
#include "front/eclipses/cli_options.h"

#include <algorithm>
#include <charconv>

namespace ulm {

// The rule holds a reference to `on`, which must outlive it; the other makers here bind their
// targets likewise.
OptionRule flag_option(std::string_view name, bool& on) {
  return {name, false, [&on](const std::string&) -> Refused {
            on = true;
            return std::nullopt;
          }};
}

OptionRule text_option(std::string_view name, std::string& value) {
  return {name, true, [&value](const std::string& text) -> Refused {
            value = text;
            return std::nullopt;
          }};
}

OptionRule text_option(std::string_view name, std::optional<std::string>& value) {
  return {name, true, [&value](const std::string& text) -> Refused {
            value = text;
            return std::nullopt;
          }};
}

OptionRule year_option(std::string_view name, std::optional<int>& year) {
  return {name, true, [name, &year](const std::string& text) -> Refused {
            int value = 0;
            const auto [end, error] =
                std::from_chars(text.data(), text.data() + text.size(), value);
            // Text left over ("2015x"), a leading '+' and a number too large for int are all
            // refused, and `year` is then left untouched.
            if (error != std::errc() || end != text.data() + text.size() || text.empty()) {
              return std::string(name) + " needs a whole year, not '" + text + "'";
            }
            year = value;
            return std::nullopt;
          }};
}

Refused read_options(const std::vector<std::string>& args, const std::vector<OptionRule>& rules,
                     std::string_view unknown_note, std::span<const ForeignOption> foreign) {
  std::vector<std::string_view> given;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    const auto rule =
        std::find_if(rules.begin(), rules.end(), [&](const OptionRule& r) { return r.name == a; });
    if (rule == rules.end()) {
      // Searched after the command line's own rules, so a name in both lists counts as its own.
      const auto other = std::find_if(foreign.begin(), foreign.end(),
                                      [&](const ForeignOption& f) { return f.name == a; });
      if (other != foreign.end()) {
        return a + " applies only " + std::string(other->applies);
      }
      return "unknown argument '" + a + "'" + std::string(unknown_note);
    }
    // Each option says one thing once: a second one would silently win.
    if (std::find(given.begin(), given.end(), rule->name) != given.end()) {
      return a + " is given twice";
    }
    given.push_back(rule->name);
    if (!rule->takes_value) {
      if (Refused refused = rule->take("")) return refused;
      continue;
    }
    if (i + 1 >= args.size()) return a + " needs a value";
    // The next argument is taken as the value whatever it looks like: "--from --to" hands "--to"
    // to the year rule, which refuses it.
    if (Refused refused = rule->take(args[++i])) return refused;
  }
  return std::nullopt;
}

// Expects arguments that read_options has accepted, as it reports no errors itself.
std::vector<std::string_view> options_given(const std::vector<std::string>& args,
                                            const std::vector<OptionRule>& rules) {
  std::vector<std::string_view> given;
  for (size_t i = 0; i < args.size(); ++i) {
    const auto rule = std::find_if(rules.begin(), rules.end(),
                                   [&](const OptionRule& r) { return r.name == args[i]; });
    if (rule == rules.end()) continue;
    given.push_back(rule->name);
    // Steps over the value, so that one spelled like an option is not counted as given.
    if (rule->takes_value) ++i;
  }
  return given;
}

Refused refuse_years(int from, int to, int first, int last, std::string_view note) {
  if (from > to) return "--from " + std::to_string(from) + " is after --to " + std::to_string(to);
  // With the order already checked, testing the two outer ends covers the whole span.
  if (from < first || to > last) {
    return "years must lie within " + std::to_string(first) + " to " + std::to_string(last) +
           std::string(note);
  }
  return std::nullopt;
}

void report_refusal(std::ostream& err, std::string_view message) {
  err << kEclipsesProgram << ": " << message << " (--help shows the usage)\n";
}

}  // namespace ulm
