// The countdown of a power-up timer panel (see panel_show_use_item_timer.h).
#include <algorithm>

#include "platform/object/engine.h"
#include "platform/panels2d/body2d.h"
#include "platform/time/routine.h"
#include "platform/ui/graphic.h"
#include "runner/hero_controller.h"
#include "runner/panel_show_use_item_timer.h"
#include "widgets/ui_access.h"
#include "state/panel_show_use_item.h"

namespace {

// Runs a timer panel from its drop into place to its return to the spares. Begin pushes the panel
// down, sets its duration and finds its bar; FixedUpdate then counts runTimeCool up to totalTime,
// and a full count fires the close trigger and schedules DestroyPanel. DestroyPanel ends the
// power-up if asked, closes the gap in the column and calls PutAway. The count lives in the
// PanelShowUseItem record on the same object, so RemovePanel can close a panel early just by
// filling it.
bool CountsEveryStep(TypeItems item) { return item == TypeItems::jetpack || item == TypeItems::hoverbike; }

}  // namespace

PanelShowUseItemTimer::PanelShowUseItemTimer() {
  // Invoke finds the method by this string, so it must match the one SetClosePanel passes.
  Method("DestroyPanel", &PanelShowUseItemTimer::DestroyPanel);
  Method("ShowAgain", &PanelShowUseItemTimer::ShowAgain);
}

PanelShowUseItem* PanelShowUseItemTimer::Panel() const { return gameObject()->GetComponent<PanelShowUseItem>(); }

void PanelShowUseItemTimer::Start() {
  if (PanelShowUseItem* panel = Panel()) Begin(*panel);
}

void PanelShowUseItemTimer::ShowAgain() {
  if (PanelShowUseItem* panel = Panel()) Begin(*panel);
}

void PanelShowUseItemTimer::Begin(PanelShowUseItem& panel) {
  closing_ = false;
  // The copy was parented under the HUD after it was made: its body joins the
  // 2D world of its new place before the push.
  if (zv::Body2D* body = gameObject()->GetComponent<zv::Body2D>()) {
    body->SetEnabled(false);
    body->SetEnabled(true);
  }
  PushDown(gameObject());
  panel.runTimeCool = 0;  // (its duration was drawn when it was asked for)
  // A close asked for before the first step is kept through the first draw.
  if (closeAtStart_) panel.runTimeCool = panel.totalTime;
  closeAtStart_ = false;
  zv::GameObject* bar = Modules::GetChildGameObject(gameObject(), "RunTime");
  panel.imgProgressBar = bar ? bar->GetComponent<zv::Image>() : nullptr;
}

void PanelShowUseItemTimer::FixedUpdate() {
  PanelShowUseItem* panel = Panel();
  if (!panel || !started()) return;
  const int totalTime = panel->totalTime;
  int& runTimeCool = panel->runTimeCool;
  if (Modules::statusGame == StatusGame::over) {
    // Game over bypasses DestroyPanel: the runner gets no Remove call and the other panels keep
    // their slots.
    PutAway();
    return;
  }
  if (runTimeCool >= totalTime) {
    // The count stays full for the 0.3 s until DestroyPanel, so without this latch each step would
    // fire the trigger and schedule another close.
    if (closing_) return;
    closing_ = true;
    if (zv::Image* bar = panel->imgProgressBar.get()) bar->fillAmount = 0.0f;
    SetClosePanel();
    return;
  }
  const bool flying = Modules::useRocket || Modules::useJumper || Modules::useCable;
  if (CountsEveryStep(panel->codeItemNow) || (!flying && Modules::statusGame == StatusGame::play)) runTimeCool += 1;
  // The bar shows the share of time left: with totalTime 500 and runTimeCool 125 it is filled to
  // 375 / 500 = 0.75.
  if (zv::Image* bar = panel->imgProgressBar.get())
    bar->fillAmount = totalTime > 0 ? std::clamp(static_cast<float>(totalTime - runTimeCool) / totalTime, 0.0f, 1.0f)
                                    : 0.0f;
}

void PanelShowUseItemTimer::SetClosePanel() {
  ui::SetTrigger(gameObject(), "TriClose");
  Invoke("DestroyPanel", 0.3f);
}

void PanelShowUseItemTimer::RemovePanel(PanelShowUseItem& panel, bool handleContentInput) {
  panel.handleContent = handleContentInput;
  // Nothing closes here; the full count makes the next FixedUpdate take its closing branch.
  panel.runTimeCool = panel.totalTime;
  PanelShowUseItemTimer* timer = panel.gameObject()->GetComponent<PanelShowUseItemTimer>();
  if (timer && !timer->started()) timer->closeAtStart_ = true;
}

void PanelShowUseItemTimer::RemovePanels(TypeItems item) {
  zv::GameObject* holder = Modules::containMesItems.get();
  if (!holder) return;
  for (zv::Transform* child : holder->transform.children()) {
    PanelShowUseItem* panel = child->gameObject()->GetComponent<PanelShowUseItem>();
    // RemovePanel only sets fields, so the list of children does not change under this loop.
    if (panel && panel->codeItemNow == item) RemovePanel(*panel, true);
  }
}

bool PanelShowUseItemTimer::HasPanel(TypeItems item) {
  zv::GameObject* holder = Modules::containMesItems.get();
  if (!holder) return false;
  for (zv::Transform* child : holder->transform.children()) {
    const PanelShowUseItem* panel = child->gameObject()->GetComponent<PanelShowUseItem>();
    if (panel && panel->codeItemNow == item && !child->gameObject()->destroyed()) return true;
  }
  return false;
}

void PanelShowUseItemTimer::DestroyPanel() {
  PanelShowUseItem* self = Panel();
  if (!self) return;
  const int numberSlot = self->numberSlot;
  if (self->handleContent) {
    zv::GameObject* hero = Modules::mainCharacter.get();
    // Without a runner the power-up step is skipped, but the panel still closes.
    if (HeroController* runner = hero ? hero->GetComponent<HeroController>() : nullptr) {
      switch (self->codeItemNow) {
        case TypeItems::sneaker: runner->RemovePowerItem(); break;
        case TypeItems::magnet: runner->RemoveMagnetItem(true); break;
        case TypeItems::xpoint: runner->RemoveXPointItem(); break;
        case TypeItems::hoverboard: runner->RemoveSkisItem(true); break;
        default: break;  // a flight ends with its fall once the panel is gone
      }
    }
  }
  // The panels above this one in its column move down into the free place.
  if (zv::GameObject* holder = Modules::containMesItems.get()) {
    // Slots alternate between two columns, parity giving the column. When slot 1 closes, slots 3
    // and 5 become 1 and 3, while 0, 2 and 4 stay.
    for (zv::Transform* child : holder->transform.children()) {
      PanelShowUseItem* other = child->gameObject()->GetComponent<PanelShowUseItem>();
      if (!other || other == self || other->numberSlot % 2 != numberSlot % 2 || other->numberSlot <= numberSlot)
        continue;
      other->numberSlot -= 2;
      PushDown(child->gameObject());
    }
  }
  PutAway();
}

void PanelShowUseItemTimer::PutAway() {
  CancelInvoke();  // a close on its way must not reach the panel once it is shown again
  if (!PanelShowUseItem::Spares().Park(gameObject())) zv::Destroy(gameObject());
}

void PanelShowUseItemTimer::PushDown(zv::GameObject* panelObject) {
  if (!panelObject) return;
  if (zv::Body2D* body = panelObject->GetComponent<zv::Body2D>()) {
    body->AddForce(kPush);
    return;
  }
  // A panel without a 2D body is placed straight into its row.
  const PanelShowUseItem* panel = panelObject->GetComponent<PanelShowUseItem>();
  if (!panel) return;
  zv::Vec3 p = panelObject->transform.localPosition;
  // Integer division turns the slot into its row: slots 0 and 1 sit at y = 0, slot 5 at 60 * 2 =
  // 120.
  p.y = 60.0f * static_cast<float>(panel->numberSlot / 2);
  panelObject->transform.localPosition = p;
}
