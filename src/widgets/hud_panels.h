// The run HUD's shared helpers: the floating "+N" label and the stacked power-up
// timer panels (two columns of slots under Modules::containMesItems).
#pragma once
#include <vector>

#include "platform/core/math.h"
#include "platform/object/game_object.h"
#include "state/modules.h"

namespace hud {

void ShowPanelEffectAddPoint(int amount, zv::Vec3 location, zv::GameObject* parent, float lifetime);
// Shows (or restarts) the timer panel of a power-up.
void SetPanelShowItem(TypeItems item, const zv::Sprite* icon);
// The slot a new timer panel takes, given the slots in use and whether boosts are held.
int FindFreePanelSlot(std::vector<int> usedSlots, bool boostsHeld);

}  // namespace hud
