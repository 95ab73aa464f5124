// PNG pictures of the screen, for reference-picture tests and snapshots.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "screen/screen.h"

namespace ulm {

// The 640 x 480 picture as the bytes of an RGB PNG in the palette colours.
std::string png_bytes(const Screen& s);

// Writes png_bytes(s) to `path` whole (write_whole_file): false when the
// file cannot be written, which then is left as it was.
bool write_png(const Screen& s, const std::string& path);

// Reads a 640 x 480 PNG (as write_png writes them) back to palette indices,
// row-major like Screen::pixels. Nothing when the file cannot be read, has
// another size, or holds a colour that is not in the palette.
std::optional<std::vector<uint8_t>> read_png_indices(const std::string& path);

}  // namespace ulm
