// The pause dialog (resume, home) and the resume countdown with its 3-2-1 effect.
#include "meta/page_main_game.h"
#include "runflow/message_pause_game.h"
#include "scenes/game_scenes.h"
#include "scenes/ui_build.h"
#include "widgets/generic_components.h"

namespace scenes {

void BuildDialogPause(PageMainGame& page, zv::Transform* ui) {
  zv::GameObject* root = nullptr;
  zv::GameObject* panel = DialogRoot("MesPauseGame", ui, {380, 360}, &root);
  MessagePauseGame* pause = root->AddComponent<MessagePauseGame>();
  zv::Transform* p = &panel->transform;
  pause->textPaused = AddLabel(UIObject("TextPause", p, {0.5f, 1}, {0, -44}, {340, 56}), "PAUSED", 40);
  zv::Label* caption = nullptr;
  TextButton("ButtonResume", p, {0.5f, 0}, {0, 196}, {300, 80}, "RESUME", colors::kGo,
             Bind(pause, &MessagePauseGame::ButtonCloseClick), &caption);
  pause->textResume = caption;
  TextButton("ButtonHome", p, {0.5f, 0}, {0, 96}, {300, 72}, "HOME", colors::kSecondary,
             Bind(pause, &MessagePauseGame::ButtonHomeClick), &caption);
  pause->textGoHome = caption;
  // Settings and video buttons belong to later parts; their captions exist for the language refresh.
  zv::GameObject* setting = TextButton("ButtonSettingPause", p, {0.5f, 0}, {0, 20}, {300, 64}, "SETTINGS",
                                       colors::kSecondary, nullptr, &caption);
  setting->SetActive(false);
  pause->textSetting = caption;
  page.mesPauseGame = root;

  // The countdown: "Start in" and the copied digit effect on a panel in the upper
  // part of the screen, clear of the runner below the middle (and over the guide
  // and mission banners while it counts). The copy lands at the template's place
  // plus pointShow, (0, -35), so the template sits 35 units higher.
  zv::GameObject* count = Stretched("MesCountTime", ui);
  MessageTimeCount* timer = count->AddComponent<MessageTimeCount>();
  zv::GameObject* countPanel = UIObject("PanelCount", &count->transform, {0.5f, 1}, {0, -166}, {300, 250}, {0.5f, 1});
  AddPanel(countPanel, colors::kRim);
  zv::GameObject* countBody = Stretched("Body", &countPanel->transform);
  countBody->GetComponent<zv::RectTransform>()->Stretch(3, 3, 3, 3);
  AddPanel(countBody, colors::kPanel);
  zv::GameObject* startIn = UIObject("TextStartIn", &count->transform, {0.5f, 1}, {0, -206}, {280, 50});
  timer->textStartIn = AddLabel(startIn, "Start in", 36);
  zv::GameObject* digit = UIObject("EffectCount", &count->transform, {0.5f, 1}, {0, -321 + 35}, {200, 150});
  zv::Label* digitLabel = AddLabel(digit, "3", 120);
  digitLabel->color = colors::kCoin;
  UpdateCountTime* step = digit->AddComponent<UpdateCountTime>();
  step->myText = digitLabel;
  digit->SetActive(false);
  count->SetActive(false);
  pause->countTimeResume = count;
  pause->effectCount = digit;
  page.mesCountTime = count;
}

}  // namespace scenes
