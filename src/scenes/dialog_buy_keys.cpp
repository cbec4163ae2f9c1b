// The keys-needed dialog: the keys the revive needs and those owned; accept retries
// the revive, cancel ends the run.
#include "meta/page_main_game.h"
#include "meta/reward_dialogs.h"
#include "scenes/game_scenes.h"
#include "scenes/ui_build.h"
#include "widgets/generic_components.h"

namespace scenes {

// Builds the parts and hands the page its labels. The needed count starts empty and the owned
// count starts at 0, as placeholders until real values are written.
void BuildDialogBuyKeys(PageMainGame& page, zv::Transform* ui) {
  zv::GameObject* root = nullptr;
  zv::GameObject* panel = DialogRoot("MesNotEnoughKey", ui, {380, 340}, &root);
  MessageBuyKeys* keys = root->AddComponent<MessageBuyKeys>();
  zv::Transform* p = &panel->transform;
  AddIcon(UIObject("IconKey", p, {0.5f, 1}, {0, -60}, {72, 72}), "key");
  page.textNeedKeys = AddLabel(UIObject("TextNeedKeys", p, {0.5f, 1}, {0, -130}, {340, 50}), "", 30);
  zv::GameObject* owned = UIObject("PanelOwned", p, {0.5f, 1}, {0, -182}, {160, 40});
  AddIcon(UIObject("Icon", &owned->transform, {0, 0.5f}, {20, 0}, {34, 34}), "key");
  page.textTotalKeySave = ChildLabel("TextTotalKeySave", &owned->transform, "0", 28);
  zv::Label* caption = nullptr;
  // On a panel 380 wide the two buttons are centred at 100 and 280, so at 160 wide they stand 20
  // apart.
  TextButton("ButtonApplyKeys", p, {0, 0}, {100, 60}, {160, 72}, "OK", colors::kGo,
             Bind(keys, &MessageBuyKeys::ButtonApply), &caption);
  // The same caption variable serves both buttons, so this label must be stored before the second
  // call overwrites it.
  page.textButApply = caption;
  TextButton("ButtonCancelKeys", p, {1, 0}, {-100, 60}, {160, 72}, "CANCEL", colors::kSecondary,
             Bind(keys, &MessageBuyKeys::ButtonCancel), &caption);
  page.textButCancel = caption;
  page.mesNotEnoughKey = root;
}

}  // namespace scenes
