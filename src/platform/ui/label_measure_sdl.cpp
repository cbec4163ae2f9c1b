// Measuring a label's text (see label_measure.h).
#include "platform/ui/label_measure.h"

#include "platform/ui/text.h"

namespace zv {

namespace {
// Laid out at a few pixels a unit, so the hinting of small sizes barely moves it.
constexpr float kPixelsPerUnit = 4;
}  // namespace

float OneLineTextWidth(const Label& label) {
  if (label.text.empty()) return 0;
  TextStyle style = label.Style(kPixelsPerUnit, 0);
  style.wrapWidth = 0;
  TextExtents extents;
  if (!TextRenderer::Get().Measure(label.text, style, extents)) return 0;
  return static_cast<float>(extents.width) / kPixelsPerUnit;
}

float WrappedTextHeight(const Label& label, float widthUnits) {
  if (label.text.empty()) return 0;
  TextStyle style = label.Style(kPixelsPerUnit, widthUnits);
  TextExtents extents;
  if (!TextRenderer::Get().Measure(label.text, style, extents)) return 0;
  return static_cast<float>(extents.inkHeight()) / kPixelsPerUnit;
}

}  // namespace zv
