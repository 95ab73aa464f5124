// Generates src/screen/font_cp437.cpp: the 8 x 16 glyph table of code page
// 437, rasterised from the IBM VGA 8x16 outline font of the fonts-pc package
// (Px_IBM_VGA8.ttf, "The Ultimate Oldschool PC Font Pack" by VileR).
//
// The outlines sit on a 1600-unit em with ascender 1200 and descender -400:
// at 16 pixels that is a 12-pixel ascent and 4-pixel descent, exactly one
// 8 x 16 cell, and every contour lies on the pixel grid. A monochrome render
// therefore reproduces the VGA bitmaps pixel for pixel; the baseline sits
// below cell row 11.
//
// Usage: make_font [font.ttf] [output.cpp]
#include <ft2build.h>
#include FT_FREETYPE_H

#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

constexpr int kGlyphW = 8;
constexpr int kGlyphH = 16;
constexpr int kPixelSize = 16;

// Unicode code point of every code page 437 byte. 0x00 has no glyph; the
// control range 0x01..0x1F and 0x7F show their graphic forms, as the VGA
// character generator does.
constexpr std::array<char32_t, 256> kCp437 = {
    0x0000, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,  // 00
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,  // 08
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,  // 10
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,  // 18
    0x0020, 0x0021, 0x0022, 0x0023, 0x0024, 0x0025, 0x0026, 0x0027,  // 20
    0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F,  // 28
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037,  // 30
    0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F,  // 38
    0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047,  // 40
    0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F,  // 48
    0x0050, 0x0051, 0x0052, 0x0053, 0x0054, 0x0055, 0x0056, 0x0057,  // 50
    0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F,  // 58
    0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067,  // 60
    0x0068, 0x0069, 0x006A, 0x006B, 0x006C, 0x006D, 0x006E, 0x006F,  // 68
    0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077,  // 70
    0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x2302,  // 78
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 80
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,  // 88
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 90
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,  // 98
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // A0
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,  // A8
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // B0
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,  // B8
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // C0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,  // C8
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // D0
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,  // D8
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  // E0
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,  // E8
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  // F0
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,  // F8
};

// Code points some fonts use instead for the same cp437 glyph.
char32_t alternative(char32_t cp) {
  switch (cp) {
    case 0x00DF:
      return 0x03B2;  // sharp s / beta
    case 0x00B5:
      return 0x03BC;  // micro / mu
    case 0x03C6:
      return 0x03D5;  // phi
    case 0x03B5:
      return 0x2208;  // epsilon / element of
    case 0x2219:
      return 0x00B7;  // bullet operator / middle dot
    case 0x00A0:
      return 0x0020;  // no-break space
    default:
      return 0;
  }
}

using Glyph = std::array<uint8_t, kGlyphH>;

bool render(FT_Face face, char32_t cp, int ascent, Glyph& out, std::string& error) {
  out.fill(0);
  if (cp == 0) return true;
  FT_UInt index = FT_Get_Char_Index(face, cp);
  if (index == 0 && alternative(cp) != 0) index = FT_Get_Char_Index(face, alternative(cp));
  if (index == 0) {
    error = "no glyph";
    return false;
  }
  if (FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME) != 0) {
    error = "cannot render";
    return false;
  }
  const FT_GlyphSlot slot = face->glyph;
  const FT_Bitmap& bm = slot->bitmap;
  if (bm.pixel_mode != FT_PIXEL_MODE_MONO) {
    error = "not a monochrome bitmap";
    return false;
  }
  // The baseline lies `ascent` rows below the top of the cell.
  const int top = ascent - slot->bitmap_top;
  for (unsigned y = 0; y < bm.rows; ++y) {
    const uint8_t* row = bm.buffer + static_cast<long>(y) * bm.pitch;
    for (unsigned x = 0; x < bm.width; ++x) {
      if (((row[x / 8] >> (7 - x % 8)) & 1) == 0) continue;
      const int cx = slot->bitmap_left + static_cast<int>(x);
      const int cy = top + static_cast<int>(y);
      if (cx < 0 || cx >= kGlyphW || cy < 0 || cy >= kGlyphH) {
        error = "pixel outside the 8 x 16 cell";
        return false;
      }
      out[cy] |= static_cast<uint8_t>(0x80 >> cx);
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string font_path = argc > 1 ? argv[1] : "/usr/share/fonts/pc/Px_IBM_VGA8.ttf";
  const std::string out_path = argc > 2 ? argv[2] : "font_cp437.cpp";

  FT_Library lib = nullptr;
  FT_Face face = nullptr;
  if (FT_Init_FreeType(&lib) != 0 || FT_New_Face(lib, font_path.c_str(), 0, &face) != 0) {
    std::cerr << "make_font: cannot open " << font_path << "\n";
    return 1;
  }
  if (FT_Set_Pixel_Sizes(face, 0, kPixelSize) != 0) {
    std::cerr << "make_font: cannot set the pixel size\n";
    return 1;
  }
  // Ascent and descent in whole pixels must fill the cell exactly, or the
  // glyphs would not line up the way the VGA font places them.
  const long ascent = face->size->metrics.ascender / 64;
  const long descent = -face->size->metrics.descender / 64;
  if (face->size->metrics.ascender % 64 != 0 || ascent + descent != kGlyphH) {
    std::cerr << "make_font: unexpected metrics (ascent " << face->size->metrics.ascender
              << "/64, descent " << face->size->metrics.descender << "/64)\n";
    return 1;
  }

  std::vector<Glyph> glyphs(256);
  bool ok = true;
  for (int c = 0; c < 256; ++c) {
    std::string error;
    if (!render(face, kCp437[c], static_cast<int>(ascent), glyphs[c], error)) {
      std::fprintf(stderr, "make_font: character 0x%02X (U+%04X): %s\n", c,
                   static_cast<unsigned>(kCp437[c]), error.c_str());
      ok = false;
    }
  }
  FT_Done_Face(face);
  FT_Done_FreeType(lib);
  if (!ok) return 1;

  std::ofstream out(out_path);
  out << "// Generated by tools/make_font.cpp from Px_IBM_VGA8.ttf (Debian package fonts-pc),\n"
         "// rasterised by FreeType at 16 pixels in monochrome, baseline below row 11.\n"
         "// Font: \"The Ultimate Oldschool PC Font Pack\" by VileR, CC BY-SA 4.0; see\n"
         "// FONT-LICENSE.md. Do not edit: rebuild with -DULM_TOOLS=ON and run make_font.\n"
         "//\n"
         "// One glyph per code page 437 character, 16 rows from the top, bit 7 the\n"
         "// leftmost pixel.\n"
         "#include \"screen/screen.h\"\n"
         "\n"
         "namespace ulm {\n"
         "\n"
         "// clang-format off\n"
         "const uint8_t kFont[256][16] = {\n";
  for (int c = 0; c < 256; ++c) {
    char line[160];
    int n = std::snprintf(line, sizeof line, "    {");
    for (int y = 0; y < kGlyphH; ++y) {
      n += std::snprintf(line + n, sizeof line - n, "0x%02X%s", glyphs[c][y],
                         y + 1 < kGlyphH ? ", " : "");
    }
    std::snprintf(line + n, sizeof line - n, "},  // %02X", c);
    out << line << "\n";
  }
  out << "};\n"
         "// clang-format on\n"
         "\n"
         "}  // namespace ulm\n";
  if (!out) {
    std::cerr << "make_font: cannot write " << out_path << "\n";
    return 1;
  }
  return 0;
}
