// The HUD's timer panels for the power-up tests on a real runner: the holder and
// the two panel templates, each with the runner's timer.
#pragma once
#include "platform/object/engine.h"
#include "platform/ui/graphic.h"
#include "runner/panel_show_use_item_timer.h"
#include "state/modules.h"

namespace itemstest {

// The HUD holder of the timer panels and the two panel templates (no 2D world:
// panels are then placed straight into their rows). Returns the holder.
inline zv::GameObject* TimerPanelHud() {
  zv::Engine& e = zv::Engine::Get();
  zv::GameObject* holder = e.CreateGameObject("ContainMesItems", nullptr);
  Modules::containMesItems = holder;
  for (zv::Ref<zv::GameObject>* slot : {&Modules::panelShowEatItemsLeft, &Modules::panelShowEatItemsRight}) {
    zv::GameObject* t = e.CreateGameObject("PanelTemplate", nullptr);
    t->AddComponent<PanelShowUseItemTimer>();
    e.CreateGameObject("RunTime", &t->transform)->AddComponent<zv::Image>();
    *slot = t;
  }
  return holder;
}

}  // namespace itemstest
