// Widget operations of the HUD helpers (see hud_widgets.h).
#include "widgets/hud_widgets.h"

#include "platform/anim/animator.h"
#include "platform/ui/graphic.h"

namespace hud_widgets {

void SetText(zv::GameObject* target, const std::string& text) {
  if (zv::Label* label = target ? target->GetComponent<zv::Label>() : nullptr) label->text = text;
}

// The pointer is assigned as given, so a null sprite leaves the image with none; fill and colour
// keep their values.
void SetSprite(zv::GameObject* target, const zv::Sprite* sprite) {
  if (zv::Image* image = target ? target->GetComponent<zv::Image>() : nullptr) image->sprite = sprite;
}

void SetFill(zv::GameObject* target, float fill) {
  if (zv::Image* image = target ? target->GetComponent<zv::Image>() : nullptr) image->fillAmount = fill;
}

// Needs only an Animator component, whereas ui::SetTrigger also requires that the animator has a
// controller.
void FireTrigger(zv::GameObject* target, const char* trigger) {
  if (zv::Animator* animator = target ? target->GetComponent<zv::Animator>() : nullptr) animator->SetTrigger(trigger);
}

void RestartOpenTrigger(zv::GameObject* target) {
  zv::Animator* animator = target ? target->GetComponent<zv::Animator>() : nullptr;
  if (!animator) return;
  // Both resets come before SetTrigger: clearing "TriOpen" afterwards would erase the request just
  // made, and the panel would not reopen.
  animator->ResetTrigger("TriOpen");
  animator->ResetTrigger("TriClose");
  animator->SetTrigger("TriOpen");
}

}  // namespace hud_widgets
