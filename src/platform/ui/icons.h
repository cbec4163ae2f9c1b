// The icon atlas drawn by code (GetIcon in sprite.h): names and sizes.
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

namespace zv {

constexpr int kIconSliceBorder = 20;

// Every name GetIcon knows.
const std::vector<std::string>& IconNames();

}  // namespace zv
