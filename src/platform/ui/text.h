// Shaped text. Every string is shaped with HarfBuzz through SDL2_ttf, split into
// bidirectional runs with FriBiDi and into script runs so each run uses a font
// that has its glyphs. The result is an RGBA image the UI draws as a texture;
// lines are as tall as their glyphs' ink reaches (accents included), so nothing
// is cut at the image's edges.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"

namespace zv {

enum class TextAlign { Left, Center, Right };

// Font families: "sans" (Latin, Cyrillic, Vietnamese), "arabic", "cjk-jp",
// "cjk-kr", "cjk-sc", "cjk-tc"; a missing font falls back to the nearest installed
// one with one warning.
struct TextStyle {
  std::string font = "sans";
  int pixelSize = 24;
  bool bold = false;
  Color color{1, 1, 1, 1};
  TextAlign align = TextAlign::Left;
  int wrapWidth = 0;        // pixels; 0 = no wrapping (line breaks still apply)
  float lineSpacing = 1.0f;
  bool richText = true;     // <color=name> and <color=#RRGGBB> ... </color>
  bool gradient = false;    // vertical two-colour gradient, top to bottom
  Color gradientTop{1, 1, 1, 1};
  Color gradientBottom{1, 1, 1, 1};
  int outlinePixels = 0;
  Color outlineColor{0, 0, 0, 1};
};

// The image is as wide as the longest line, or as the wrap width when there is
// one, plus the outline on every side; lines are aligned within it, so the label
// places the image in its rectangle by the same alignment.
struct TextImage {
  int width = 0;
  int height = 0;
  // Empty rows above the first line's ink and below the last line's (inside
  // the lines' ascent and descent; the outline counts as ink).
  int inkTop = 0;
  int inkBottom = 0;
  std::vector<uint8_t> rgba;  // straight RGBA8, row 0 at the top
};

// The size Render would give the image, found by laying the text out without
// drawing it.
struct TextExtents {
  int width = 0;
  int height = 0;
  int lines = 0;
  int inkTop = 0;     // as in TextImage
  int inkBottom = 0;
  int inkHeight() const { return height - inkTop - inkBottom; }
};

// The text wrapped in a left-to-right isolate (U+2066 ... U+2069): a code with
// its typing cursor, set among right-to-left words, keeps its own order ("AB9_",
// never "_AB9") and leaves the words around it in theirs.
inline std::string LeftToRightIsolate(std::string_view text) {
  return "\xE2\x81\xA6" + std::string(text) + "\xE2\x81\xA9";
}

// One coloured stretch of a rich text.
struct RichRun {
  std::string text;
  Color color;
};
// Splits rich text into runs. Nested tags are honoured; a tag that is not a
// well-formed <color=...> or a stray </color> is kept as visible text.
std::vector<RichRun> ParseRichText(std::string_view text, Color base);

class TextRenderer {
 public:
  static TextRenderer& Get();
  // Renders the text; returns false (and an empty image) only if no font at all
  // could be opened.
  bool Render(std::string_view utf8, const TextStyle& style, TextImage& out);
  // The image size of Render without drawing; false only if no font opens.
  bool Measure(std::string_view utf8, const TextStyle& style, TextExtents& out);
  // The largest pixel size, from style.pixelSize down to minPixelSize, at which
  // the image is no wider than boxWidth and its ink no taller than boxHeight
  // pixels (wrapping as the style says); minPixelSize when even that does not fit.
  int FitPixelSize(std::string_view utf8, const TextStyle& style, int boxWidth, int boxHeight, int minPixelSize);
  // True when every character of the text has a glyph in one of the fonts the
  // renderer would use for it (so nothing shows as an empty box).
  bool CoversAllGlyphs(std::string_view utf8, const TextStyle& style);
  // The installed fonts the text would be drawn with, in order of first use
  // (for diagnostics and tests), e.g. {"Noto Sans Arabic"}.
  std::vector<std::string> FontsFor(std::string_view utf8, const TextStyle& style);
  // Closes every cached font; the next Render opens them again.
  void CloseFonts();
};

}  // namespace zv
