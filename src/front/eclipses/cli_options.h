// The option parser of ulmclock-eclipses, which both of its command lines
// use: the eclipse list's (--from, --to, --compare, ...) and the real sky's
// (--sky, --at, --place, ...). Each names the options it knows and what each
// does with its value; the parser reads the arguments in the order given
// and stops at the first one it has to refuse.
#pragma once

#include <functional>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ulm {

// The program's name, as its messages begin.
inline constexpr std::string_view kEclipsesProgram = "ulmclock-eclipses";

// A message why the arguments cannot be used, or nothing.
using Refused = std::optional<std::string>;

// One option: its name, whether a value follows it, and what it does with
// the value ("" for an option without one), or why it refuses it.
struct OptionRule {
  std::string_view name;
  bool takes_value = false;
  std::function<Refused(const std::string& value)> take;
};

// An option without a value that sets `on`.
OptionRule flag_option(std::string_view name, bool& on);
// An option whose value is kept as it stands in `value`.
OptionRule text_option(std::string_view name, std::string& value);
OptionRule text_option(std::string_view name, std::optional<std::string>& value);
// --from or --to: a whole year.
OptionRule year_option(std::string_view name, std::optional<int>& year);

// An option of the program that this command line does not take, and
// where it applies ("with --sky or --at"), so that its refusal says so
// ("--place applies only with --sky or --at").
struct ForeignOption {
  std::string_view name;
  std::string_view applies;
};

// Hands each argument to its rule, in order. Refuses an option whose value
// is missing ("--from needs a value"), what a rule refuses, an option given
// a second time ("--at is given twice"), a foreign one and an argument no
// rule names ("unknown argument 'x'", then `unknown_note`).
Refused read_options(const std::vector<std::string>& args, const std::vector<OptionRule>& rules,
                     std::string_view unknown_note = "",
                     std::span<const ForeignOption> foreign = {});

// The options among `args` in the order given, their values left out, as
// read_options has taken them.
std::vector<std::string_view> options_given(const std::vector<std::string>& args,
                                            const std::vector<OptionRule>& rules);

// Refuses a span of years (both given) whose --from is after its --to, or
// that reaches beyond `first` to `last` ("years must lie within ...", then
// `note`).
Refused refuse_years(int from, int to, int first, int last, std::string_view note);

// The line that reports wrong arguments on the error stream.
void report_refusal(std::ostream& err, std::string_view message);

}  // namespace ulm
