// The open/close animation of an expandable shop row (see shop_down_item.h).
#include "meta/shop_down_item.h"

#include "platform/input/input.h"
#include "platform/ui/scroll.h"
#include "platform/core/screen.h"
#include "state/modules.h"

// Animates a shop row between its two heights, one step per FixedUpdate. A click calls ButtonUp or
// ButtonDown, which start a run through Begin; FixedUpdate then moves the height until runTime
// reaches timeRun and settles the final state. mesRun is true during a run and blocks new clicks,
// and statusOpen changes to the new state only at the end. Opening also closes the other rows and
// holds the list's springing until the run is over.
void ButtonDownItem::Start() {
  if (zv::ScrollRect* list = myScrollrect.get()) {
    originElas = list->elasticity;
    originDeceler = list->decelerationRate;
  }
  // With the defaults a step is (160 - 80) / 10 = 8; a timeRun of 0 or less counts as 1 here to
  // avoid dividing by zero.
  stepRun = (maxHeightItem - minHeightItem) / static_cast<float>(timeRun > 0 ? timeRun : 1);
  // The row is two levels above the button, matching the path AllElements/ButDown that
  // CloseItemOther follows downwards.
  zv::Transform* up = transform()->parent();
  zv::Transform* row = up ? up->parent() : nullptr;
  if (row) layoutEdit = row->gameObject()->GetComponent<zv::LayoutElement>();
  ShowArrow();
}

void ButtonDownItem::ButtonClick() {
  if (statusOpen) ButtonUp();
  else ButtonDown();
}

void ButtonDownItem::Begin(int direction) {
  runTime = 0;
  typeRun = direction;
  mesRun = true;
}

void ButtonDownItem::ButtonUp() {
  if (mesRun) return;
  Begin(-1);
}

void ButtonDownItem::ButtonDown() {
  if (mesRun) return;
  Begin(1);
  TurnOffEffectScroll();
  const float screenHeight = static_cast<float>(zv::Screen::height > 0 ? zv::Screen::height : 1);
  // The pointer height is converted from screen pixels to the scale of KTCScenes before the
  // comparison, so pointWorld holds at any resolution. Its default of -1 leaves the content in
  // place for a pointer on the screen.
  pullUp = zv::Input::pointerPosition().y * Modules::KTCScenes.y / screenHeight < pointWorld;
  CloseItemOther();
}

void ButtonDownItem::CloseItemOther() {
  if (!listItems) return;
  for (zv::Transform* row : listItems->transform.children()) {
    zv::Transform* all = row->Find("AllElements");
    zv::Transform* button = all ? all->Find("ButDown") : nullptr;
    auto* other = button ? button->gameObject()->GetComponent<ButtonDownItem>() : nullptr;
    if (!other || other == this) continue;
    if (other->statusOpen && !other->mesRun) {
      other->ButtonUp();
    } else if (other->mesRun && other->typeRun > 0) {
      // A row still opening turns back from where it is, so that no two rows
      // end up open after quick taps on both.
      other->typeRun = -1;
      // Mirrors the progress: after 3 of 10 steps the height is 80 + 24 = 104, and runTime 7
      // leaves three steps of -8 back to 80.
      other->runTime = other->timeRun - other->runTime;
      // Marks the row as open so that the way back does not shift the content. The scroll values
      // return now because the end of a closing run does not restore them.
      other->statusOpen = true;
      other->TurnOnEffectScroll();
    }
  }
}

void ButtonDownItem::TurnOffEffectScroll() {
  if (zv::ScrollRect* list = myScrollrect.get()) {
    list->elasticity = 0;
    list->decelerationRate = 0;
  }
}

void ButtonDownItem::TurnOnEffectScroll() {
  if (zv::ScrollRect* list = myScrollrect.get()) {
    list->elasticity = originElas;
    list->decelerationRate = originDeceler;
  }
}

void ButtonDownItem::FixedUpdate() {
  if (!mesRun) return;
  zv::LayoutElement* row = layoutEdit.get();
  if (runTime < timeRun) {
    ++runTime;
    const float step = static_cast<float>(typeRun) * stepRun;
    if (row) row->preferredHeight += step;
    if (zv::GameObject* content = objParent.get(); content && !statusOpen && pullUp)
      if (auto* rt = content->GetComponent<zv::RectTransform>())
        rt->anchoredPosition = {0, rt->anchoredPosition.y + step};
    ShowArrow();
    if (runTime < timeRun) return;
  }
  if (typeRun > 0) {
    // Setting the exact height removes rounding errors from the added steps, and with a timeRun of
    // 0 it makes the whole change at once.
    if (row) row->preferredHeight = maxHeightItem;
    statusOpen = true;
    TurnOnEffectScroll();
  } else {
    if (row) row->preferredHeight = minHeightItem;
    statusOpen = false;
  }
  mesRun = false;
  pullUp = false;
  ShowArrow();
}

void ButtonDownItem::ShowArrow() {
  zv::GameObject* a = arrow.get();
  if (!a) return;
  // Pointing left as drawn: a quarter turn points it down, three quarters up.
  const float height = layoutEdit ? layoutEdit->preferredHeight : minHeightItem;
  const float span = maxHeightItem - minHeightItem;
  const float open = span > 0 ? zv::mathf::Clamp01((height - minHeightItem) / span) : 0.0f;
  // The angle follows the height: 80 gives 90 degrees, 120 gives 180 and 160 gives 270 with the
  // default heights.
  a->transform.SetLocalEulerAngles({0, 0, 90.0f + 180.0f * open});
}
