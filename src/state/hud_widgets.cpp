// Widget operations of the HUD helpers (see hud_widgets.h).
// PENDING: the label, image and animation-controller components are not in the
// runtime yet; until they are, these operations change nothing.
#include "state/hud_widgets.h"

namespace hud_widgets {

void SetText(zv::GameObject*, const std::string&) {}
void SetSprite(zv::GameObject*, const zv::Sprite*) {}
void SetFill(zv::GameObject*, float) {}
void FireTrigger(zv::GameObject*, const char*) {}
void RestartOpenTrigger(zv::GameObject*) {}

}  // namespace hud_widgets
