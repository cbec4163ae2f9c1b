// A fresh engine and game record for the power-up tests, with small builders for
// pickups and the air line.
#pragma once
#include <string>

#include "common/fixture.h"
#include "platform/object/engine.h"
#include "platform/physics/collider.h"
#include "platform/ui/graphic.h"
#include "runner/panel_show_use_item_timer.h"
#include "state/panel_show_use_item.h"
#include "state/modules.h"
#include "track/item_information.h"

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

// The timer panel of a kind under the holder, nullptr when there is none.
inline PanelShowUseItem* TimerPanel(TypeItems kind) {
  zv::GameObject* holder = Modules::containMesItems.get();
  if (!holder) return nullptr;
  for (zv::Transform* child : holder->transform.children()) {
    PanelShowUseItem* p = child->gameObject()->GetComponent<PanelShowUseItem>();
    if (p && p->codeItemNow == kind && !child->gameObject()->destroyed()) return p;
  }
  return nullptr;
}

class ItemsTest : public zvtest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Modules::ResetForTests();
    Modules::gameGuide = "NO";
    Modules::statusGame = StatusGame::play;
  }
  // A pickup with one visible child (its model) and a trigger sphere.
  zv::GameObject* Pickup(TypeItems kind, zv::Vec3 at, bool air = false, const char* name = "Pickup") {
    zv::GameObject* g = Create(name);
    g->transform.SetPosition(at);
    ItemInformation* info = g->AddComponent<ItemInformation>();
    info->typeItem = kind;
    info->heightItem = air;
    zv::SphereCollider* sphere = g->AddComponent<zv::SphereCollider>();
    sphere->isTrigger = true;
    Create("Model", &g->transform);
    return g;
  }
};

}  // namespace itemstest
