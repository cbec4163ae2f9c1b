// The boost buttons of the run screen.
#include "meta/button_item_buy.h"

#include "widgets/ui_access.h"
#include "platform/object/engine.h"
#include "runflow/run_parts.h"
#include "state/modules.h"

// A press spends one boost from the saved stock, starts it for the runner and, once the stock is
// empty, retires the button. ClickButton uses codeItem to pick the counter, item and save
// function, then hands over to AddForeDown, either directly or through the closing animation,
// which finds it by the name registered here. LockHeadStart is static and works on the same shared
// container, Modules::containButtonBuy.
ButtonItemBuy::ButtonItemBuy() {
  Method("ClickButton", &ButtonItemBuy::ClickButton);
  Method("AddForeDown", &ButtonItemBuy::AddForeDown);
}

void ButtonItemBuy::ClickButton() {
  if (Modules::statusGame != StatusGame::play) return;
  if (Modules::gameGuide == "YES") return;
  int* stock = nullptr;
  TypeItems item = TypeItems::hoverbike;
  void (*save)() = nullptr;
  if (codeItem == "headStart") {
    // Refused before the stock is touched, so a press on a locked head start costs nothing.
    if (!Modules::allowUseHoverbike) return;
    stock = &Modules::totalHeadStart;
    save = &Modules::SaveHeadStart;
  } else if (codeItem == "scoreBooster") {
    stock = &Modules::totalScoreBooster;
    item = TypeItems::scoreBooster;
    save = &Modules::SaveScoreBooster;
  } else {
    return;
  }
  // With 1 left, a press saves 0 and begins closing; another press during the closing animation
  // stops here.
  if (*stock < 1) return;
  *stock -= 1;
  save();
  if (zv::GameObject* number = Modules::GetChildGameObject(gameObject(), "Number"))
    ui::SetText(ui::LabelOf(number), std::to_string(*stock));
  float x = Modules::mainCharacter ? Modules::mainCharacter->transform.position().x : 0.0f;
  runparts::RunnerRunFunctionItem(item, x);
  if (*stock <= 0) {
    *stock = 0;
    // The closing animation ends by calling AddForeDown; without one the button goes now.
    if (ui::HasAnimator(gameObject()))
      ui::SetTrigger(gameObject(), "TriClose");
    else
      AddForeDown();
  }
}

void ButtonItemBuy::AddForeDown() {
  if (Modules::containButtonBuy) {
    for (zv::Transform* child : Modules::containButtonBuy->transform.children()) {
      auto* other = child->gameObject()->GetComponent<ButtonItemBuy>();
      // Matching by codeItem also leaves this button out of the push.
      if (other && other->codeItem != codeItem && !child->gameObject()->destroyed())
        ui::AddPanelForce(child->gameObject(), {1, -7000});
    }
  }
  // The closed button leaves, so its body no longer holds the place the other drops into.
  zv::Destroy(gameObject());
}

void ButtonItemBuy::LockHeadStart(bool locked) {
  if (!Modules::containButtonBuy) return;
  for (zv::Transform* child : Modules::containButtonBuy->transform.children()) {
    auto* button = child->gameObject()->GetComponent<ButtonItemBuy>();
    if (!button || button->codeItem != "headStart") continue;
    zv::Transform* lock = child->Find("IconLock");
    if (!lock) continue;
    // IconLock itself stays active: its own image is switched by the enabled flag, its children by
    // their active state.
    ui::SetImageEnabled(ui::ImageOf(lock->gameObject()), locked);
    for (zv::Transform* part : lock->children()) part->gameObject()->SetActive(locked);
  }
}
