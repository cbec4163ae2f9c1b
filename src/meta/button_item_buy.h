// ButtonItemBuy: one single-use boost button on the run screen (head start or
// score booster) with its stock count; it drops into a freed place on its 2D body.
#pragma once
#include <string>

#include "platform/object/component.h"

class ButtonItemBuy : public zv::ComponentT<ButtonItemBuy> {
 public:
  std::string codeItem;  // "headStart" or "scoreBooster"

  ButtonItemBuy();
  void ClickButton();
  // Run by the closing animation: the other buttons drop into the freed place and
  // this one is destroyed.
  void AddForeDown();
  // Shows or hides the head-start button's lock (hoverbike not allowed) on the
  // run screen's item buttons.
  static void LockHeadStart(bool locked);
};
