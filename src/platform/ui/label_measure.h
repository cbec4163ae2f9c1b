// How wide a label's text is on one line at its own font size, in canvas units,
// so a label can be laid out together with what stands beside it (an icon after
// a title) before it is drawn, in every language.
#pragma once
#include "platform/ui/graphic.h"

namespace zv {

// The width the label's text takes unwrapped and unshrunk (outline included);
// 0 for an empty text or when no font opens.
float OneLineTextWidth(const Label& label);

}  // namespace zv
