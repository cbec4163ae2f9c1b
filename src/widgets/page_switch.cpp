// Page switching (see page_switch.h).
#include "widgets/page_switch.h"

#include "platform/object/component.h"

namespace ui {

zv::GameObject* PageObject(const zv::GameObject* container) {
  zv::Transform* cam = container ? container->transform.Find("MainCamera") : nullptr;
  return cam ? cam->gameObject() : nullptr;
}

void ShowInPlaceOf(zv::GameObject* to, zv::GameObject* from, SwitchOrder order) {
  if (order == SwitchOrder::hideFirst && from) from->SetActive(false);
  if (to) to->SetActive(true);
  if (order == SwitchOrder::showFirst && from) from->SetActive(false);
}

void SwitchPage(zv::GameObject* to, zv::GameObject* from, SwitchOrder order) {
  if (!to) return;
  ShowInPlaceOf(to, from, order);
  zv::GameObject* page = PageObject(to);
  if (!page) return;
  // By index: a page may add components to its object while it starts.
  for (std::size_t i = 0; i < page->components().size(); ++i) page->components()[i]->SendMessage("CallStart");
}

}  // namespace ui
