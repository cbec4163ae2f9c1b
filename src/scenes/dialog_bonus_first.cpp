// The first-loss bonus dialog: 5000 coins and a board, once ever.
#include "meta/page_main_game.h"
#include "meta/reward_dialogs.h"
#include "scenes/game_scenes.h"
#include "scenes/ui_build.h"
#include "widgets/generic_components.h"

namespace scenes {

// The dialog's component goes on the root, while the visible parts hang from the panel. The page
// receives the labels so that it can set their texts later; the content label starts empty for
// that reason.
void BuildDialogBonusFirst(PageMainGame& page, zv::Transform* ui) {
  zv::GameObject* root = nullptr;
  zv::GameObject* panel = DialogRoot("BonusFirstBox", ui, {400, 420}, &root);
  MessageBonusFirst* bonus = root->AddComponent<MessageBonusFirst>();
  zv::Transform* p = &panel->transform;
  page.textTitleBonusFirst = AddLabel(UIObject("TextTitle", p, {0.5f, 1}, {0, -44}, {360, 56}), "GIFT", 38);
  // The two icons sit 60 either side of the centre line. Being 80 wide, they leave a gap of 40
  // between them.
  AddIcon(UIObject("IconCoin", p, {0.5f, 1}, {-60, -130}, {80, 80}), "coin");
  AddIcon(UIObject("IconBoard", p, {0.5f, 1}, {60, -130}, {80, 80}), "hoverboard");
  zv::Label* body = AddLabel(UIObject("TextContent", p, {0.5f, 0.5f}, {0, -20}, {340, 110}), "", 24);
  body->outline = 0;
  page.textContentBonusFirst = body;
  zv::Label* caption = nullptr;
  TextButton("ButtonCloseBonus", p, {0.5f, 0}, {0, 56}, {260, 76}, "OK", colors::kGo,
             Bind(bonus, &MessageBonusFirst::ButtonCloseBox), &caption);
  page.textButtonBonusFirst = caption;
  page.bonusFirstBox = root;
}

}  // namespace scenes
