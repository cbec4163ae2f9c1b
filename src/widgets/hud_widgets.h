// The few widget operations the shared HUD helpers need: a label's text, an image's
// sprite and fill, and the "TriOpen"/"TriClose" triggers of a panel's animation
// controller. Each does nothing for a missing object or component.
#pragma once
#include <string>

#include "platform/object/game_object.h"
#include "platform/ui/sprite.h"

namespace hud_widgets {

void SetText(zv::GameObject* target, const std::string& text);
void SetSprite(zv::GameObject* target, const zv::Sprite* sprite);
void SetFill(zv::GameObject* target, float fill);
void FireTrigger(zv::GameObject* target, const char* trigger);
// Clears "TriOpen" and "TriClose", then fires "TriOpen": a panel opened again.
void RestartOpenTrigger(zv::GameObject* target);

}  // namespace hud_widgets
