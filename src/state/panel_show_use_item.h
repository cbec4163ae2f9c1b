// PanelShowUseItem: the component of one power-up timer panel on the HUD, added by
// Modules::SetPanelShowItem (or taken back from its spares). This file holds its fields and ResetTime; the
// countdown (fixed steps, closing, closing the gap) belongs with the power-up timers.
#pragma once
#include "platform/core/math.h"
#include "platform/object/component.h"
#include "platform/object/spare_copies.h"
#include "state/modules.h"

class PanelShowUseItem : public zv::ComponentT<PanelShowUseItem> {
 public:
  int numberSlot = 0;                      // even: left column, odd: right; slot / 2 is the row
  TypeItems codeItemNow = TypeItems::coin;
  zv::Vec2 timeUseItem{};                  // duration range in seconds
  int totalTime = 0;                       // drawn duration in fixed steps
  int runTimeCool = 0;                     // steps counted so far
  zv::Ref<zv::Image> imgProgressBar;       // the fill image of the child "RunTime"
  bool handleContent = true;               // closing the panel also ends its power-up

  // Closed panels, kept hidden for the next power-up so a pickup allocates nothing.
  static zv::SpareCopies& Spares();
  // A timer panel of that kind is shown under Modules.containMesItems.
  static bool Shown(TypeItems item);

  // Draws a duration within newTime (both ends included), rounds it to whole
  // seconds (halves to even) and restarts the count.
  void ResetTime(zv::Vec2 newTime);
};
