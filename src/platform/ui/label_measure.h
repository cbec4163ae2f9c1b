// How much room a label's text takes at its own font size, in canvas units, so
// a label can be laid out together with what stands beside it (an icon after a
// title) or a box sized to hold it, before it is drawn, in every language.
#pragma once
#include "platform/ui/graphic.h"

namespace zv {

// The width the label's text takes unwrapped and unshrunk (outline included);
// 0 for an empty text or when no font opens.
float OneLineTextWidth(const Label& label);
// The height of the text's ink wrapped at widthUnits and unshrunk (what the
// label's rectangle must hold for the text to keep its size); 0 as above.
float WrappedTextHeight(const Label& label, float widthUnits);

}  // namespace zv
