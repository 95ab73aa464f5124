// PNG files through Debian's compiled stb library (libstb).
#include "screen/png.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <memory>

#include "portable/file_write.h"

namespace ulm {

std::string png_bytes(const Screen& s) {
  std::vector<uint8_t> rgb(static_cast<size_t>(kWidth) * kHeight * 3);
  for (size_t i = 0; i < s.pixels.size(); ++i) {
    // The mask keeps the lookup inside the 16-entry palette whatever the byte holds: 0x1F is drawn
    // as colour 15.
    const uint32_t c = kPalette[s.pixels[i] & 15];
    // Red goes first, as the writer expects: 0xAA5500 becomes the bytes AA, 55, 00.
    rgb[3 * i] = static_cast<uint8_t>(c >> 16);
    rgb[3 * i + 1] = static_cast<uint8_t>(c >> 8);
    rgb[3 * i + 2] = static_cast<uint8_t>(c);
  }
  std::string bytes;
  const auto append = [](void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                               static_cast<size_t>(size));
  };
  // The last argument is the row stride, 1920 bytes, as rows are packed without padding. The
  // callback appends, so output arriving in several chunks stays whole.
  stbi_write_png_to_func(append, &bytes, kWidth, kHeight, 3, rgb.data(), kWidth * 3);
  return bytes;
}

bool write_png(const Screen& s, const std::string& path) {
  return !write_whole_file(path, png_bytes(s));
}

std::optional<std::vector<uint8_t>> read_png_indices(const std::string& path) {
  int w = 0;
  int h = 0;
  int channels = 0;
  // Asking for 3 channels makes stb convert grey or RGBA files to RGB, so the file's own count in
  // `channels` goes unused.
  const std::unique_ptr<stbi_uc, void (*)(void*)> data(
      stbi_load(path.c_str(), &w, &h, &channels, 3), stbi_image_free);
  if (!data || w != kWidth || h != kHeight) return std::nullopt;

  std::vector<uint8_t> indices(static_cast<size_t>(kWidth) * kHeight);
  for (size_t i = 0; i < indices.size(); ++i) {
    const stbi_uc* p = data.get() + 3 * i;
    const uint32_t c = (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2];
    // Stays -1 when no palette entry equals the colour exactly; one such pixel rejects the whole
    // picture.
    int index = -1;
    for (int k = 0; k < 16; ++k) {
      if (kPalette[k] == c) index = k;
    }
    if (index < 0) return std::nullopt;
    indices[i] = static_cast<uint8_t>(index);
  }
  return indices;
}

}  // namespace ulm
