// The runner's hooks into other subsystems (see hero_world.h).
#include "runner/hero_world.h"

#include "state/panel_show_use_item.h"

// Empties the runner's static hooks and answers two requests that work without them. The hooks
// outlive any one run or test, so a filled one stays until it is replaced or cleared here. With
// its hook empty, the hoverbike permission is written straight to the Modules flag, while the
// panel query uses no hook and reads the HUD holder itself.
void HeroWorld::ResetForTests() {
  readBarrier = nullptr;
  resetBarrier = nullptr;
  clearPickup = nullptr;
  readBonusRoadTile = nullptr;
  removePanels = nullptr;
  setAllowHoverbike = nullptr;
  handleGameOver = nullptr;
  showMissionsChallenge = nullptr;
  animatorInState = nullptr;
  startSaveMe = nullptr;
  setShadow = nullptr;
  resetHeightFog = nullptr;
  setBonusScene = nullptr;
  setNewScene = nullptr;
  enableHeightFog = nullptr;
  bonusRoadEnding = nullptr;
  playParticle = nullptr;
  stopParticle = nullptr;
}

void HeroWorld::SetAllowHoverbike(bool allow) {
  // Until the run flow owns the head-start button, the flag alone is kept.
  if (setAllowHoverbike) setAllowHoverbike(allow);
  else Modules::allowUseHoverbike = allow;
}

bool HeroWorld::HasPanel(TypeItems item) {
  zv::GameObject* contain = Modules::containMesItems.get();
  if (!contain) return false;
  for (zv::Transform* c : contain->transform.children()) {
    const PanelShowUseItem* p = c->gameObject()->GetComponent<PanelShowUseItem>();
    // A panel already marked destroyed does not count, even while it is still among the holder's
    // children.
    if (p && p->codeItemNow == item && !c->gameObject()->destroyed()) return true;
  }
  return false;
}
