// The game's icons, drawn by code (with the runtime's painter, zv::icons::Canvas)
// on first request and kept for the process, so the pointers stay valid.
//   items and UI symbols: 128 x 128
//   flags ("flag_EN" ... "flag_VN"): 128 x 85
//   "avatar:RRGGBB:RRGGBB:RRGGBB": the person icon with that skin, shirt and hair
//   colour, 128 x 128
//   "panel" (see-through), "panel_solid", "button_green", "button_orange",
//   "button_grey": 64 x 64 with rounded
//   corners, made to be drawn as 9-slice sprites with kIconSliceBorder pixels
//   kept unscaled on each side.
#pragma once
#include <string>
#include <vector>

#include "platform/ui/sprite.h"

namespace art {

constexpr int kIconSliceBorder = 20;

// The icon of that name; nullptr for an unknown name.
const zv::Sprite* GetIcon(const std::string& name);

// Every name GetIcon knows (but the coloured avatars, made from their colours).
const std::vector<std::string>& IconNames();

}  // namespace art
