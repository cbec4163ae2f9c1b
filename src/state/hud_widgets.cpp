// Widget operations of the HUD helpers (see hud_widgets.h).
#include "state/hud_widgets.h"

#include "platform/ui/graphic.h"

namespace hud_widgets {

// Sets widget properties and animator triggers on a given object. The component is looked up on
// each call, and a null target and a missing component end in the same null test, so callers need
// no checks.
void SetText(zv::GameObject* target, const std::string& text) {
  if (zv::Label* label = target ? target->GetComponent<zv::Label>() : nullptr) label->text = text;
}

void SetSprite(zv::GameObject* target, const zv::Sprite* sprite) {
  if (zv::Image* image = target ? target->GetComponent<zv::Image>() : nullptr) image->sprite = sprite;
}

void SetFill(zv::GameObject* target, float fill) {
  if (zv::Image* image = target ? target->GetComponent<zv::Image>() : nullptr) image->fillAmount = fill;
}

// The animation controller is not in the runtime yet: until it is, panels open
// without their animation.
void FireTrigger(zv::GameObject*, const char*) {}
void RestartOpenTrigger(zv::GameObject*) {}

}  // namespace hud_widgets
