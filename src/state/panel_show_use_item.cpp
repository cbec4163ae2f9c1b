// PanelShowUseItem's restart of its duration (see panel_show_use_item.h).
#include "state/panel_show_use_item.h"

#include "platform/core/random.h"

// One pool shared by all panels, built at the first call.
zv::SpareCopies& PanelShowUseItem::Spares() {
  static zv::SpareCopies spares;
  return spares;
}

void PanelShowUseItem::ResetTime(zv::Vec2 newTime) {
  timeUseItem = newTime;
  const int seconds = zv::mathf::RoundToInt(zv::Random::Range(newTime.x, newTime.y));
  totalTime = Modules::SecondsToTimePerFrame(seconds);
  runTimeCool = 0;
}

bool PanelShowUseItem::Shown(TypeItems item) {
  // No container means no panel is up. Below, a panel already destroyed but still listed does not
  // count, so its kind is reported as not shown.
  zv::GameObject* contain = Modules::containMesItems.get();
  if (!contain) return false;
  for (zv::Transform* c : contain->transform.children()) {
    const PanelShowUseItem* p = c->gameObject()->GetComponent<PanelShowUseItem>();
    if (p && p->codeItemNow == item && !c->gameObject()->destroyed()) return true;
  }
  return false;
}
