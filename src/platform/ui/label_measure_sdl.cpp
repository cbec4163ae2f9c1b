// Measuring a label's text (see label_measure.h).
#include "platform/ui/label_measure.h"

#include "platform/ui/text.h"

namespace zv {

float OneLineTextWidth(const Label& label) {
  if (label.text.empty()) return 0;
  // Laid out at a few pixels a unit, so the hinting of small sizes barely moves it.
  constexpr float kPixelsPerUnit = 4;
  TextStyle style = label.Style(kPixelsPerUnit, 0);
  style.wrapWidth = 0;
  TextExtents extents;
  if (!TextRenderer::Get().Measure(label.text, style, extents)) return 0;
  return static_cast<float>(extents.width) / kPixelsPerUnit;
}

}  // namespace zv
