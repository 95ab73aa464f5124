// SHA-256 (FIPS 180-4), to check the eclipse canons against their listed sums.
#pragma once

#include <string>
#include <string_view>

namespace ulm {

// The digest of `data` as 64 lower-case hexadecimal digits.
std::string sha256_hex(std::string_view data);

}  // namespace ulm
