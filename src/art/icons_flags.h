// The language flags, painted on a 128 x 85 canvas (icons_flags.cpp); the icon
// table in icons.cpp hands them out as "flag_" + code.
#pragma once
#include <string>

#include "platform/ui/icons_canvas.h"

namespace art {

// Paints the flag of a two-letter code ("EN", "RU"...); false for an unknown code.
bool DrawFlag(const std::string& code, zv::icons::Canvas& canvas);

}  // namespace art
