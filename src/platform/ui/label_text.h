// Turning a label into its text image: the label's style, fitted to its
// rectangle (see Label::bestFit), drawn by the text renderer. Done only when the
// text, the style, the canvas scale or the rectangle changed.
#pragma once
#include "platform/core/math.h"
#include "platform/ui/graphic.h"

namespace zv {

// The style the label is drawn with in a rectangle of rectUnits canvas units:
// wrapping off for a one-line label while one line stays readable (two lines
// when it would not and the rectangle holds them), the pixel size lowered until
// the text fits, never below the label's minimum.
TextStyle FitLabelStyle(const Label& label, Vec2 rectUnits, float pixelsPerUnit);
// Makes label.image again when needed; true when it did.
bool BuildLabelImage(Label& label, Vec2 rectUnits, float pixelsPerUnit);

// Where the built image is drawn, in canvas units, with the part of the image
// shown (uv, v = 0 at the top): placed by the label's alignment in `frame`, by its
// ink when the lines are taller than the rectangle (Arabic's tall ascent), on
// whole screen pixels, and cut at the rectangle when the text could not shrink
// enough. Empty when nothing of it is inside.
struct LabelQuad {
  Rect rect;
  Rect uv{{0, 0}, {1, 1}};
  bool empty = true;
};
LabelQuad PlaceLabelImage(const Label& label, const UIFrame& frame, float pixelsPerUnit);

}  // namespace zv
