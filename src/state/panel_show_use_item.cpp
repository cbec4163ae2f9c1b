// PanelShowUseItem's restart of its duration (see panel_show_use_item.h).
#include "state/panel_show_use_item.h"

#include "platform/core/random.h"

// The store is built on the first call and shared by all panels.
zv::SpareCopies& PanelShowUseItem::Spares() {
  static zv::SpareCopies spares;
  return spares;
}

void PanelShowUseItem::ResetTime(zv::Vec2 newTime) {
  // The new range replaces the stored one, keeping it in step with the draw.
  timeUseItem = newTime;
  const int seconds = zv::mathf::RoundToInt(zv::Random::Range(newTime.x, newTime.y));
  totalTime = Modules::SecondsToTimePerFrame(seconds);
  runTimeCool = 0;
}
