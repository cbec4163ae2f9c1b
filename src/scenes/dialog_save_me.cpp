// The revive prompt: title, the radial three-second countdown, the key price and
// the keys owned, the revive and video buttons; a tap on the backdrop ends the run.
#include "meta/page_main_game.h"
#include "runflow/message_save_me.h"
#include "scenes/game_scenes.h"
#include "art/icons.h"
#include "scenes/ui_build.h"
#include "widgets/generic_components.h"

namespace scenes {

void BuildDialogSaveMe(PageMainGame& page, zv::Transform* ui) {
  zv::GameObject* root = nullptr;
  // The backdrop's handler is bound below, once the component exists.
  zv::GameObject* panel = DialogRoot("MesSaveMeBox", ui, {380, 400}, &root);
  MessageSaveMe* prompt = root->AddComponent<MessageSaveMe>();
  zv::Transform* backdrop = root->transform.Find("Backdrop");
  backdrop->gameObject()->name = "PanelOutside";
  backdrop->gameObject()->AddComponent<zv::Button>()->AddListener(Bind(prompt, &MessageSaveMe::PanelOutsideClick));
  zv::Transform* p = &panel->transform;

  prompt->textSaveMe = AddLabel(UIObject("TextSaveMe", p, {0.5f, 1}, {0, -44}, {340, 56}), "SAVE ME!", 40);
  zv::GameObject* ring = UIObject("IconCooldown", p, {0.5f, 1}, {0, -150}, {130, 130});
  zv::Image* fill = AddCountdownRing(ring);
  prompt->iconCooldown = fill;
  AddIcon(UIObject("IconKey", &ring->transform, {0.5f, 0.5f}, {0, 0}, {70, 70}), "key");

  zv::GameObject* revive = UIObject("ButtonSaveMe", p, {0.5f, 0}, {0, 150}, {300, 80});
  AddButton(revive, colors::kGo, Bind(prompt, &MessageSaveMe::ButtonSaveMeClick));
  AddIcon(UIObject("Icon", &revive->transform, {0, 0.5f}, {44, 0}, {48, 48}), "key");
  prompt->textKey = ChildLabel("TextKey", &revive->transform, "1", 40);

  zv::Label* videoCaption = nullptr;
  TextButton("ButtonVideoSaveMe", p, {0.5f, 0}, {0, 56}, {300, 72}, "FREE", colors::kBuy,
             Bind(prompt, &MessageSaveMe::ReviveWithVideo), &videoCaption);
  prompt->textButUpVideo = videoCaption;

  // The keys owned stand after the title on its line; the prompt sizes both from
  // their texts whenever they change (MessageSaveMe::LayOutTitleRow).
  zv::GameObject* owned = UIObject("PanelTotalKey", p, {0.5f, 1}, {150, -44}, {70, 36});
  AddIcon(UIObject("Icon", &owned->transform, {0, 0.5f}, {15, 0}, {30, 30}), "key");
  zv::Label* count = ChildLabel("TotalTextKey", &owned->transform, "0", 24, zv::TextAlign::Right);
  count->gameObject()->GetComponent<zv::RectTransform>()->Stretch(34, 0, 0, 0);
  prompt->totalTextKey = count;
  prompt->panelTotalKey = owned;
  prompt->titleRowWidth = 380 - 2 * 16;
  page.mesSaveMeBox = root;
}

}  // namespace scenes
