// Fitting a label's text to its rectangle (see label_text.h).
#include <algorithm>
#include <cmath>

#include "platform/ui/label_text.h"
#include "platform/ui/text.h"

namespace zv {

namespace {
constexpr float kTwoLines = 2.4f;  // two lines of text, in font sizes
constexpr int kShortWord = 10;     // characters
// Pixels kept free at the end of wrapped lines: a shaped line may come out a
// pixel or two wider than the sum of its words measured for wrapping.
constexpr int kWrapSlack = 3;

bool Fits(const std::string& text, const TextStyle& style, int boxWidth, int boxHeight) {
  TextExtents size;
  return TextRenderer::Get().Measure(text, style, size) && size.width <= boxWidth && size.inkHeight() <= boxHeight;
}

bool IsOneShortWord(const std::string& text) {
  int characters = 0;
  for (unsigned char c : text) {
    if (c == ' ') return false;
    if ((c & 0xC0) != 0x80) ++characters;
  }
  return characters <= kShortWord;
}
}  // namespace

TextStyle FitLabelStyle(const Label& label, Vec2 rectUnits, float ppu) {
  TextStyle style = label.Style(ppu, rectUnits.x);
  if (!label.bestFit || rectUnits.x <= 0 || rectUnits.y <= 0) return style;
  const int boxWidth = static_cast<int>(std::floor(rectUnits.x * ppu + 0.01f));
  const int boxHeight = static_cast<int>(std::floor(rectUnits.y * ppu + 0.01f));
  TextRenderer& text = TextRenderer::Get();
  // The outline pads the image on every side, so wrapped lines leave room for it.
  if (style.wrapWidth > 0) style.wrapWidth = std::max(1, boxWidth - 2 * style.outlinePixels - kWrapSlack);
  // A rectangle too short for two lines of the label's size holds one line, and
  // a short caption of one word (in Japanese or Chinese too, which may break
  // between any two characters) stays whole: the text shrinks rather than wraps,
  // as long as it stays readable. Judged in canvas units, the same in every script.
  const int minPixels = label.MinPixelSize(ppu);
  const bool wraps = style.wrapWidth > 0;
  if (label.text.find('\n') == std::string::npos &&
      (rectUnits.y < kTwoLines * static_cast<float>(label.fontSize) || IsOneShortWord(label.text))) {
    TextStyle oneLine = style;
    oneLine.wrapWidth = 0;
    oneLine.pixelSize = text.FitPixelSize(label.text, oneLine, boxWidth, boxHeight, minPixels);
    if (!wraps || Fits(label.text, oneLine, boxWidth, boxHeight)) return oneLine;
    // Too long for one readable line: two lines, at the size they fit.
    TextStyle twoLines = style;
    twoLines.pixelSize = text.FitPixelSize(label.text, twoLines, boxWidth, boxHeight, minPixels);
    return Fits(label.text, twoLines, boxWidth, boxHeight) ? twoLines : oneLine;
  }
  style.pixelSize = text.FitPixelSize(label.text, style, boxWidth, boxHeight, minPixels);
  return style;
}

LabelQuad PlaceLabelImage(const Label& label, const UIFrame& frame, float ppu) {
  LabelQuad q;
  const TextImage& im = label.image;
  if (im.width <= 0 || im.height <= 0 || ppu <= 0) return q;
  const Rect r = frame.world();
  const float unitsX = frame.scale.x / label.imagePixelsPerUnit, unitsY = frame.scale.y / label.imagePixelsPerUnit;
  const Vec2 size{static_cast<float>(im.width) * unitsX, static_cast<float>(im.height) * unitsY};
  const float slack = 1.0f / ppu;  // pixel snapping may move a fitting image by part of a pixel
  // Vertically the lines' full height, or only their ink when that is what fits.
  float above = 0, below = 0;
  if (size.y > r.size().y + slack) {
    above = static_cast<float>(im.inkTop) * unitsY;
    below = static_cast<float>(im.inkBottom) * unitsY;
  }
  const float shown = size.y - above - below;
  const TextAlign align = label.EffectiveAlignment();
  float x = align == TextAlign::Left    ? r.min.x
            : align == TextAlign::Right ? r.max.x - size.x
                                        : r.center().x - size.x * 0.5f;
  float y = label.verticalAlignment == VerticalAlign::Top      ? r.max.y - shown - below
            : label.verticalAlignment == VerticalAlign::Bottom ? r.min.y - below
                                                               : r.center().y - shown * 0.5f - below;
  // Whole screen pixels keep glyphs crisp.
  x = std::round(x * ppu) / ppu;
  y = std::round(y * ppu) / ppu;
  q.rect = {{x, y}, {x + size.x, y + size.y}};
  q.empty = false;
  if (label.bestFit && (size.x > r.size().x + slack || size.y > r.size().y + slack)) {
    Rect cut = Rect::Intersect(q.rect, {{r.min.x - slack, r.min.y - slack}, {r.max.x + slack, r.max.y + slack}});
    if (cut.size().x <= 0 || cut.size().y <= 0) {
      q.empty = true;
      return q;
    }
    q.uv = {{(cut.min.x - q.rect.min.x) / size.x, (q.rect.max.y - cut.max.y) / size.y},
            {(cut.max.x - q.rect.min.x) / size.x, (q.rect.max.y - cut.min.y) / size.y}};
    q.rect = cut;
  }
  return q;
}

bool BuildLabelImage(Label& label, Vec2 rectUnits, float ppu) {
  if (!label.NeedsRebuild(ppu, rectUnits.x, rectUnits.y)) return false;
  TextStyle style = FitLabelStyle(label, rectUnits, ppu);
  TextRenderer::Get().Render(label.text, style, label.image);
  label.MarkBuilt(ppu, rectUnits.x, rectUnits.y, style.pixelSize);
  return true;
}

}  // namespace zv
