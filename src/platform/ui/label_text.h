// Turning a label into its text image: the label's style, fitted to its
// rectangle (see Label::bestFit), drawn by the text renderer. Done only when the
// text, the style, the canvas scale or the rectangle changed.
#pragma once
#include "platform/core/math.h"
#include "platform/ui/graphic.h"

namespace zv {

// The style the label is drawn with in a rectangle of rectUnits canvas units:
// wrapping off for a one-line label, the pixel size lowered until the text fits.
TextStyle FitLabelStyle(const Label& label, Vec2 rectUnits, float pixelsPerUnit);
// Makes label.image again when needed; true when it did.
bool BuildLabelImage(Label& label, Vec2 rectUnits, float pixelsPerUnit);

}  // namespace zv
