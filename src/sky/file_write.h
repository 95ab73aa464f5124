// Writing a whole file so that the target is either the new text or left
// as it was: never half written, whatever fails on the way.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ulm {

// Writes `text` to a new file in the target's folder, flushes it to the
// disk and renames it over `path` (a file there is replaced, with the
// permissions a new file gets under the umask). On failure the temporary
// file is removed and the target is untouched; the answer is then a
// one-line message naming the path and the reason ("cannot write 'x.svg':
// it is a folder"), none on success.
std::optional<std::string> write_whole_file(const std::string& path, std::string_view text);

}  // namespace ulm
