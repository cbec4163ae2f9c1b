// Fitting a label's text to its rectangle (see label_text.h).
#include <algorithm>
#include <cmath>

#include "platform/ui/label_text.h"
#include "platform/ui/text.h"

namespace zv {

namespace {
constexpr float kTwoLines = 2.4f;  // two lines of text, in font sizes
}  // namespace

TextStyle FitLabelStyle(const Label& label, Vec2 rectUnits, float ppu) {
  TextStyle style = label.Style(ppu, rectUnits.x);
  if (!label.bestFit || rectUnits.x <= 0 || rectUnits.y <= 0) return style;
  const int boxWidth = static_cast<int>(std::floor(rectUnits.x * ppu + 0.01f));
  const int boxHeight = static_cast<int>(std::floor(rectUnits.y * ppu + 0.01f));
  TextRenderer& text = TextRenderer::Get();
  // The outline pads the image on every side, so wrapped lines leave room for it.
  if (style.wrapWidth > 0) style.wrapWidth = std::max(1, boxWidth - 2 * style.outlinePixels);
  // A rectangle too short for two lines of the label's size holds one line: the
  // text shrinks rather than wraps. Judged in canvas units, the same in every script.
  if (label.text.find('\n') == std::string::npos && rectUnits.y < kTwoLines * static_cast<float>(label.fontSize))
    style.wrapWidth = 0;
  style.pixelSize = text.FitPixelSize(label.text, style, boxWidth, boxHeight, label.MinPixelSize(ppu));
  return style;
}

bool BuildLabelImage(Label& label, Vec2 rectUnits, float ppu) {
  if (!label.NeedsRebuild(ppu, rectUnits.x, rectUnits.y)) return false;
  TextStyle style = FitLabelStyle(label, rectUnits, ppu);
  TextRenderer::Get().Render(label.text, style, label.image);
  label.MarkBuilt(ppu, rectUnits.x, rectUnits.y, style.pixelSize);
  return true;
}

}  // namespace zv
