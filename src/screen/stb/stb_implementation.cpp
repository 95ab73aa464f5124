// stb's PNG reader and writer, compiled from its headers. Only the
// WebAssembly build has this file: the machine's build links Debian's libstb.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>
