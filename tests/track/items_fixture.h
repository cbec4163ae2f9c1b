// A fresh engine and game record for the pickup and power-up tests, with small
// builders for pickups and the air line.
#pragma once
#include <string>

#include "common/game_fixture.h"
#include "platform/object/engine.h"
#include "platform/physics/collider.h"
#include "platform/ui/graphic.h"
#include "state/panel_show_use_item.h"
#include "state/modules.h"
#include "track/item_information.h"

namespace itemstest {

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

class ItemsTest : public zvtest::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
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
