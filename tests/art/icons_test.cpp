// The code-drawn icon atlas: every name, sizes, stable pointers, the palette.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>

#include "art/icons.h"
#include "platform/ui/sprite.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

using namespace zv;
using namespace art;

namespace {

// Gives the four RGBA bytes of one pixel, inside the sprite's own buffer. Rows are packed with no
// padding, top row first, so (5, 100) on a 128 wide icon starts at byte (100 * 128 + 5) * 4 =
// 51220. Nothing checks x and y; callers keep them within the sprite.
const uint8_t* Px(const Sprite* s, int x, int y) { return &s->rgba[(static_cast<size_t>(y) * s->width + x) * 4]; }

// Colour distance to a hex colour, ignoring alpha.
int Distance(const uint8_t* p, uint32_t rgb) {
  // Sums the three channel differences, so the result runs from 0 to 765. The casts keep the
  // subtraction signed; with the unsigned colour a darker pixel would wrap to a huge number.
  return std::abs(p[0] - static_cast<int>((rgb >> 16) & 255)) + std::abs(p[1] - static_cast<int>((rgb >> 8) & 255)) +
         std::abs(p[2] - static_cast<int>(rgb & 255));
}

// Set ZV_ICON_PNG_DIR to get every icon in one sheet over a grey background.
void SaveSheet() {
  const char* dir = std::getenv("ZV_ICON_PNG_DIR");
  if (!dir) return;
  // Sprites start 4 pixels into their cell, so one of 128 leaves an even margin and one above 132
  // would run into the next cell.
  const int cell = 136, columns = 8;
  const auto& names = IconNames();
  // Rounds up so a part-filled last row still gets its space: 41 names would give (41 + 7) / 8 = 6
  // rows.
  int rows = static_cast<int>((names.size() + columns - 1) / columns);
  std::vector<uint8_t> sheet(static_cast<size_t>(cell * columns) * cell * rows * 3, 110);
  for (size_t i = 0; i < names.size(); ++i) {
    const Sprite* s = GetIcon(names[i]);
    int ox = static_cast<int>(i % columns) * cell + 4, oy = static_cast<int>(i / columns) * cell + 4;
    for (int y = 0; y < s->height; ++y)
      for (int x = 0; x < s->width; ++x) {
        const uint8_t* p = Px(s, x, y);
        uint8_t* d = &sheet[((static_cast<size_t>(oy + y) * cell * columns) + ox + x) * 3];
        // Plain alpha blending over the grey already in the sheet. The panel's red 31 at alpha 235
        // gives (31 * 235 + 110 * 20) / 255 = 37.
        for (int k = 0; k < 3; ++k) d[k] = static_cast<uint8_t>((p[k] * p[3] + d[k] * (255 - p[3])) / 255);
      }
  }
  std::string path = std::string(dir) + "/icons.png";
  stbi_write_png(path.c_str(), cell * columns, cell * rows, 3, sheet.data(), cell * columns * 3);
}

TEST(Icons, EveryNameIsDrawnOnceAtItsSize) {
  const char* required[] = {"coin", "key", "sneakers", "magnet", "jetpack", "multiplier", "hoverbike", "balloon",
                            "trampoline", "mysterybox", "hoverboard", "headstart", "scorebooster", "flag_EN",
                            "flag_RU", "flag_FR", "flag_DE", "flag_ES", "flag_PT", "flag_SA", "flag_JP", "flag_KR",
                            "flag_CN", "flag_VN", "avatar", "pause", "play", "arrow", "home", "settings", "close", "panel",
                            "button_green", "button_orange", "button_grey", "circle", "white", "app_icon", "star", "share",
                            "invite"};
  std::set<std::string> listed(IconNames().begin(), IconNames().end());
  // Keeps whole pixel buffers, so two names that draw the same picture are caught even though
  // their sprites are separate.
  std::set<std::vector<uint8_t>> distinct;
  for (const char* name : required) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(listed.count(name));
    const Sprite* s = GetIcon(name);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s, GetIcon(name)) << "the cache must hand out one stable sprite";
    EXPECT_EQ(s->name, name);
    std::string n = name;
    // Most icons are 128 square; flags are 128 by 85, and the panel and buttons are 64 square.
    int w = 128, h = 128;
    if (n.rfind("flag_", 0) == 0) h = 85;
    if (n == "panel" || n.rfind("button_", 0) == 0) w = h = 64;
    EXPECT_EQ(s->width, w);
    EXPECT_EQ(s->height, h);
    // Stops the test on a wrong size, because Px relies on exactly four bytes a pixel.
    ASSERT_EQ(s->rgba.size(), static_cast<size_t>(w) * h * 4);
    int opaque = 0, partial = 0;
    // Starts at byte 3 and steps by 4, so only alpha is read. An alpha of exactly 200 counts as
    // neither opaque nor partial.
    for (size_t p = 3; p < s->rgba.size(); p += 4) {
      opaque += s->rgba[p] > 200;
      partial += s->rgba[p] > 10 && s->rgba[p] < 200;
    }
    // An eighth of the area: 2048 pixels for a 128 square icon, 1360 for a flag, 512 for a button.
    EXPECT_GT(opaque, w * h / 8) << "mostly empty";
    if (n != "white" && n.rfind("flag_", 0) != 0 && n != "panel") {
      EXPECT_GT(partial, 20) << "edges not anti-aliased";
    }
    EXPECT_TRUE(distinct.insert(s->rgba).second) << "same pixels as another icon";
  }
  EXPECT_EQ(GetIcon("no_such_icon"), nullptr);
  // A flag prefix alone is not enough; an unknown code must give null too.
  EXPECT_EQ(GetIcon("flag_XX"), nullptr);
  // Still reached when an EXPECT above has failed, so the sheet can help to find the cause; a
  // failed ASSERT leaves the test before it.
  SaveSheet();
}

TEST(Icons, PaletteAndShapes) {
  struct Probe {
    const char* icon;
    int x, y;
    uint32_t rgb;
    int alpha;  // expected alpha, within 3
  };
  const Probe probes[] = {
      {"coin", 64, 8, 0xC98A12, 255},        // rim
      {"coin", 64, 64, 0xFFD977, 255},       // the lighter star in the middle
      {"panel", 32, 32, 0x1F3A68, 235},      // 92 % deep blue
      {"panel", 32, 1, 0x4F7BC4, 255},       // 3 px rim
      {"panel", 0, 0, 0x000000, 0},          // rounded corner
      {"button_green", 32, 46, 0x3CC46B, 255},
      {"button_orange", 32, 46, 0xFF9A2E, 255},
      {"button_grey", 32, 46, 0x5A6E8C, 255},
      {"white", 5, 100, 0xFFFFFF, 255},
      {"circle", 64, 64, 0xFFFFFF, 255},
      {"circle", 2, 2, 0x000000, 0},
      {"flag_JP", 64, 42, 0xBC002D, 255},
      {"flag_JP", 12, 12, 0xFFFFFF, 255},
      {"flag_FR", 20, 42, 0x0055A4, 255},
      {"flag_FR", 108, 42, 0xEF4135, 255},
      {"flag_DE", 64, 10, 0x000000, 255},
      {"flag_DE", 64, 75, 0xFFCE00, 255},
      {"flag_RU", 64, 42, 0x0039A6, 255},
      {"flag_VN", 10, 10, 0xDA251D, 255},
      {"flag_VN", 64, 44, 0xFFFF00, 255},
      {"flag_CN", 22, 22, 0xFFDE00, 255},
      {"flag_ES", 100, 42, 0xF1BF00, 255},
      {"flag_EN", 64, 42, 0xC8102E, 255},
      {"flag_EN", 40, 6, 0x012169, 255},
      {"flag_PT", 10, 10, 0x009739, 255},  // the Portuguese texts are Brazil's: green field,
      {"flag_PT", 30, 42, 0xFEDD00, 255},  // yellow rhombus,
      {"flag_PT", 64, 42, 0x012169, 255},  // blue globe
  };
  for (const Probe& p : probes) {
    SCOPED_TRACE(std::string(p.icon) + " at " + std::to_string(p.x) + "," + std::to_string(p.y));
    const Sprite* s = GetIcon(p.icon);
    ASSERT_NE(s, nullptr);
    const uint8_t* px = Px(s, p.x, p.y);
    EXPECT_NEAR(px[3], p.alpha, 3);
    // The colour under a fully transparent pixel cannot be seen, so the rgb of those probes is not
    // compared.
    if (p.alpha > 0) {
      // The limit covers all three channels together, about 8 for each if the error is spread
      // evenly.
      EXPECT_LT(Distance(px, p.rgb), 24) << int(px[0]) << "," << int(px[1]) << "," << int(px[2]);
    }
  }
  // Signature colours are present in their icons.
  struct Signature {
    const char* icon;
    uint32_t rgb;
  };
  for (Signature sig : {Signature{"key", 0x38D6F5}, Signature{"hoverboard", 0xFF4FA3}, Signature{"coin", 0xFFC83D}}) {
    SCOPED_TRACE(sig.icon);
    const Sprite* s = GetIcon(sig.icon);
    int matches = 0;
    // Steps from pixel to pixel by byte offset. Only fully opaque pixels count, so blended edges
    // add nothing, and the colour limit is half that of the probes.
    for (size_t i = 0; i < s->rgba.size(); i += 4)
      matches += s->rgba[i + 3] == 255 && Distance(&s->rgba[i], sig.rgb) < 12;
    EXPECT_GT(matches, 300);
  }
}

}  // namespace
