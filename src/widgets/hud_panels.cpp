// The run HUD's shared helpers (hud_panels.h).
#include <algorithm>

#include "platform/object/engine.h"
#include "widgets/hud_panels.h"
#include "widgets/ui_access.h"
#include "state/panel_show_use_item.h"

namespace hud {

void ShowPanelEffectAddPoint(int amount, zv::Vec3 location, zv::GameObject* parent, float lifetime) {
  zv::GameObject* original = Modules::panelEffectAddPoint.get();
  if (!original) return;
  zv::GameObject* label = zv::Instantiate(original, location, zv::Quat::Identity());
  if (!label) return;
  // The location is the label's position inside its parent.
  if (parent) label->transform.SetParent(&parent->transform, false);
  ui::SetText(ui::LabelOf(Modules::GetChildGameObject(label, "TextXPoint")), "+" + std::to_string(amount));
  // The template waits hidden; its copy is shown.
  label->SetActive(true);
  zv::Destroy(label, lifetime);
}

int FindFreePanelSlot(std::vector<int> usedSlots, bool boostsHeld) {
  // With boosts held their buttons fill the left column: panels use odd slots.
  const int firstSlot = boostsHeld ? 1 : 0;
  if (usedSlots.empty()) return firstSlot;
  std::sort(usedSlots.begin(), usedSlots.end());
  const int last = usedSlots.back() + 2;
  for (int i = 0; i <= last; ++i) {
    if (boostsHeld && i % 2 == 0) continue;
    if (!std::binary_search(usedSlots.begin(), usedSlots.end(), i)) return i;
  }
  return firstSlot;
}

void SetPanelShowItem(TypeItems item, const zv::Sprite* icon) {
  zv::GameObject* holder = Modules::containMesItems.get();
  if (!holder) return;
  // The same power-up again restarts its panel.
  std::vector<int> usedSlots;
  for (zv::Transform* child : holder->transform.children()) {
    PanelShowUseItem* panel = child->gameObject()->GetComponent<PanelShowUseItem>();
    if (!panel) continue;
    if (panel->codeItemNow == item) {
      // Cleared first so a close still pending cannot follow the new open.
      ui::ResetTrigger(child->gameObject(), "TriOpen");
      ui::ResetTrigger(child->gameObject(), "TriClose");
      ui::SetTrigger(child->gameObject(), "TriOpen");
      panel->ResetTime(Modules::GetTimeItemUse(item));
      return;
    }
    usedSlots.push_back(panel->numberSlot);
  }

  const int slot = FindFreePanelSlot(usedSlots, Modules::totalHeadStart != 0 || Modules::totalScoreBooster != 0);
  const bool left = slot % 2 == 0;
  zv::GameObject* original = left ? Modules::panelShowEatItemsLeft.get() : Modules::panelShowEatItemsRight.get();
  if (!original) return;
  const zv::Vec3 place{left ? -490.0f : 250.0f, 60.0f * static_cast<float>(slot / 2), 0.0f};
  // A panel closed before comes back; only the first of each side is copied.
  zv::GameObject* copy = PanelShowUseItem::Spares().Take(original);
  PanelShowUseItem* panel = copy ? copy->GetComponent<PanelShowUseItem>() : nullptr;
  const bool reused = panel != nullptr;
  if (reused) {
    panel->runTimeCool = 0;
    panel->imgProgressBar = nullptr;
    panel->handleContent = true;
    copy->transform.localRotation = zv::Quat::Identity();
    copy->transform.localScale = original->transform.lossyScale();
  } else {
    copy = zv::Instantiate(original, place, zv::Quat::Identity());
    if (!copy) return;
    PanelShowUseItem::Spares().Note(copy, original);
    panel = copy->AddComponent<PanelShowUseItem>();
  }
  copy->transform.SetParent(&holder->transform, false);
  copy->transform.localPosition = place;

  panel->numberSlot = slot;
  panel->codeItemNow = item;
  // The duration is drawn now, whether the panel is new or shown again, so the
  // game's numbers come out in the same order in every session.
  panel->ResetTime(Modules::GetTimeItemUse(item));

  ui::SetSprite(ui::ImageOf(Modules::GetChildGameObject(copy, "Icon")), icon);
  ui::SetFill(ui::ImageOf(Modules::GetChildGameObject(copy, "RunTime")), 1.0f);
  // The hoverboard panel shows the boards left after this one.
  ui::SetText(ui::LabelOf(Modules::GetChildGameObject(copy, "Number")),
              item == TypeItems::hoverboard ? std::to_string(Modules::totalSkis - 1) : std::string());
  ui::SetTrigger(copy, "TriOpen");
  // A panel shown again starts its countdown now, as a new one does at its start.
  if (reused)
    for (auto& c : copy->components()) c->SendMessage("ShowAgain");
}

}  // namespace hud
