// Writes the program's icon in every size of the icon theme:
//
//   make_icon OUT_DIR NAME SIZE...
//
// gives OUT_DIR/<size>x<size>/apps/NAME.png for each size, plus
// OUT_DIR/full.png, the whole clock picture the icon shows.
#include <stb/stb_image_write.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "draw/icon.h"
#include "screen/png.h"

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: make_icon OUT_DIR NAME SIZE...\n");
    return 2;
  }
  const std::filesystem::path out = argv[1];
  const std::string name = argv[2];

  auto screen = std::make_unique<ulm::Screen>();
  ulm::draw_icon_clock(*screen);
  std::filesystem::create_directories(out);
  if (!ulm::write_png(*screen, (out / "full.png").string())) {
    std::fprintf(stderr, "make_icon: cannot write %s\n", (out / "full.png").c_str());
    return 1;
  }
  for (int i = 3; i < argc; ++i) {
    const int size = std::atoi(argv[i]);
    if (size < 1 || size > 1024) {
      std::fprintf(stderr, "make_icon: no icon size: %s\n", argv[i]);
      return 2;
    }
    const ulm::IconImage icon = ulm::clock_icon(size);
    const std::string folder = std::to_string(size) + "x" + std::to_string(size);
    const std::filesystem::path dir = out / folder / "apps";
    std::filesystem::create_directories(dir);
    const std::string path = (dir / (name + ".png")).string();
    if (stbi_write_png(path.c_str(), size, size, 4, icon.rgba.data(), size * 4) == 0) {
      std::fprintf(stderr, "make_icon: cannot write %s\n", path.c_str());
      return 1;
    }
  }
  return 0;
}
