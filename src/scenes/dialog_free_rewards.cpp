// The free-key and free-hoverboard dialogs: title, what is given, a note, the
// waiting bar with its status line, the watch-video button and a close button.
#include "meta/cooldown_rewards.h"
#include "meta/page_main_game.h"
#include "platform/ui/graphic.h"
#include "scenes/game_scenes.h"
#include "scenes/ui_build.h"

namespace scenes {

namespace {

// One layout serves both rewards. The Dialog type must offer the members assigned here, namely
// messageBox, the three text fields and runProgress, as well as the two click methods; a type
// lacking one fails to compile.
template <class Dialog>
zv::GameObject* BuildCooldownDialog(const char* name, const char* icon, zv::Transform* ui) {
  zv::GameObject* root = nullptr;
  zv::GameObject* panel = DialogRoot(name, ui, {420, 460}, &root);
  Dialog* dialog = root->template AddComponent<Dialog>();
  zv::Transform* p = &panel->transform;
  // The component gets its own root as the message box, and the same root is returned for the page
  // to keep.
  dialog->messageBox = root;
  zv::Label* title = AddLabel(UIObject("TextTitle", p, {0.5f, 1}, {0, -44}, {270, 56}), "", 38);
  title->color = colors::kCoin;
  dialog->textTitle = title;
  AddIcon(UIObject("IconReward", p, {0.5f, 1}, {0, -130}, {96, 96}), icon);
  zv::Label* info = AddLabel(UIObject("TextInfo", p, {0.5f, 1}, {0, -222}, {370, 70}), "", 24);
  info->outline = 0;
  dialog->textInfo = info;
  // The waiting bar: a dark track with a fill that grows in the reading direction.
  zv::GameObject* bar = UIObject("ProgressBar", p, {0.5f, 0}, {0, 176}, {320, 28});
  AddPanel(bar, colors::kOutline);
  // At 312 by 20 inside a 320 by 28 track, the centred fill leaves a dark rim of 4 on each side.
  zv::GameObject* fillObject = UIObject("Fill", &bar->transform, {0.5f, 0.5f}, {0, 0}, {312, 20});
  zv::Image* fill = fillObject->AddComponent<zv::Image>();
  fill->type = zv::ImageType::Filled;
  fill->fillMethod = zv::FillMethod::Horizontal;
  fill->fillOrigin = 0;
  fill->mirrorInRightToLeft = true;
  // The bar starts empty; the dialog changes the fill through runProgress.
  fill->fillAmount = 0;
  fill->color = colors::kGo;
  fill->raycastTarget = false;
  dialog->runProgress = fill;
  dialog->textStatus = AddLabel(UIObject("TextStatus", p, {0.5f, 0}, {0, 136}, {370, 40}), "", 26);
  TextButton("ButtonViewAds", p, {0.5f, 0}, {0, 62}, {240, 76}, "", colors::kGo,
             Bind<Dialog>(dialog, &Dialog::ButtonViewAdsClick));
  // The icon stands in for the button's empty caption. It is attached by looking the button up by
  // name, so the button must be made first and both names must match.
  AddIcon(UIObject("IconVideo", &Modules::GetChildGameObject(panel, "ButtonViewAds")->transform, {0.5f, 0.5f},
                   {0, 0}, {52, 52}),
          "play");
  IconButton("ButtonCloseReward", p, {1, 1}, {-40, -40}, {kTouch, kTouch}, "close", colors::kSecondary,
             Bind<Dialog>(dialog, &Dialog::ButtonCloseClick));
  return root;
}

}  // namespace

// The menu must be built before this runs: its key and hoverboard count labels are read from the
// page here, and its two buttons are searched for under the same UI root.
void BuildDialogFreeRewards(PageMainGame& page, zv::Transform* ui) {
  page.getKeysBox = BuildCooldownDialog<CooldownKey>("GetKeysBox", "key", ui);
  page.getSkisBox = BuildCooldownDialog<CooldownSkis>("GetSkisBox", "hoverboard", ui);
  if (auto* keys = page.getKeysBox->GetComponent<CooldownKey>()) keys->textNumMenu = page.textKey;
  if (auto* skis = page.getSkisBox->GetComponent<CooldownSkis>()) skis->textNumMenu = page.textSkis;
  // The menu's two buttons show once their dialogs exist.
  for (const char* name : {"ButtonGetKeys", "ButtonGetSkis"})
    if (zv::GameObject* g = Modules::GetChildGameObject(ui->gameObject(), name)) g->SetActive(true);
}

}  // namespace scenes
