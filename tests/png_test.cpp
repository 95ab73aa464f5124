// Writing the picture as PNG and reading it back as palette indices.
#include "screen/png.h"

#include <gtest/gtest.h>
#include <stb/stb_image_write.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace ulm {
namespace {

std::string temp_path(const std::string& name) {
  return (std::filesystem::temp_directory_path() / ("ulm_png_test_" + name + ".png")).string();
}

TEST(Png, RoundTripKeepsEveryIndex) {
  auto s = std::make_unique<Screen>();
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) s->pixel(x, y) = static_cast<uint8_t>((x / 7 + y * 3) % 16);
  }
  const std::string path = temp_path("round_trip");
  ASSERT_TRUE(write_png(*s, path));
  const auto back = read_png_indices(path);
  ASSERT_TRUE(back.has_value());
  EXPECT_TRUE(std::equal(back->begin(), back->end(), s->pixels.begin(), s->pixels.end()));
  std::filesystem::remove(path);
}

TEST(Png, UnreadableOrForeignPicturesGiveNothing) {
  EXPECT_FALSE(read_png_indices(temp_path("does_not_exist")).has_value());
  EXPECT_FALSE(write_png(Screen{}, "/nonexistent-dir/x.png"));

  // The right size, but one colour that is not in the palette.
  std::vector<uint8_t> rgb(static_cast<size_t>(kWidth) * kHeight * 3, 0);
  rgb[3 * 1000] = 0x12;
  const std::string odd = temp_path("odd_colour");
  ASSERT_NE(stbi_write_png(odd.c_str(), kWidth, kHeight, 3, rgb.data(), kWidth * 3), 0);
  EXPECT_FALSE(read_png_indices(odd).has_value());
  std::filesystem::remove(odd);

  // Palette colours, but another size.
  const std::string small = temp_path("small");
  ASSERT_NE(stbi_write_png(small.c_str(), 10, 10, 3, rgb.data() + 3 * 2000, 30), 0);
  EXPECT_FALSE(read_png_indices(small).has_value());
  std::filesystem::remove(small);
}

}  // namespace
}  // namespace ulm
