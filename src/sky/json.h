// The pieces of JSON text that the sky's answers are written with.
#pragma once

#include <string>
#include <string_view>

namespace ulm {

// A JSON string: the text in quotes, with '"', '\' and control characters
// escaped (the text is taken as UTF-8 and passed through otherwise).
std::string json_string(std::string_view text);

// A number with exactly `decimals` decimals ("%.*f"); null for a value that
// is no finite number, which JSON cannot hold.
std::string json_fixed(double value, int decimals);

}  // namespace ulm
