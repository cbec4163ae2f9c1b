// The settings dialog: one row per setting (caption at the left, its value or
// control at the right; the on/off switches green when on, grey when off), the
// privacy-policy and quit buttons, and a close button.
// The language picker is built first so it takes the back key before this dialog,
// and both are built before the pause dialog, over which they also open.
#include "meta/message_list_language.h"
#include "meta/page_widgets.h"
#include "meta/page_main_game.h"
#include "platform/ui/widgets.h"
#include "runflow/message_pause_game.h"
#include "scenes/game_scenes.h"
#include "scenes/ui_build.h"
#include "services/message_setting.h"
#include "track/world_look.h"

namespace scenes {

namespace {
constexpr float kRowTop = -112;
constexpr float kRowStep = 68;

float RowY(int row) { return kRowTop - kRowStep * static_cast<float>(row); }

zv::Label* Caption(const char* name, zv::Transform* p, int row, const char* text) {
  zv::GameObject* g = UIObject(name, p, {0, 1}, {24, RowY(row)}, {236, 66}, {0, 0.5f});
  zv::Label* label = AddLabel(g, text, 22, zv::TextAlign::Left);
  return label;
}

// A value button at the right of a row; returns its label.
zv::Label* ValueButton(const char* name, zv::Transform* p, int row, std::function<void()> onClick) {
  zv::Label* value = nullptr;
  TextButton(name, p, {1, 1}, {-104, RowY(row)}, {164, kTouch}, "", colors::kGo, std::move(onClick), &value);
  return value;
}

// An on/off value button: green when on, grey when off.
zv::Label* SwitchButton(const char* name, zv::Transform* p, int row, std::function<void()> onClick,
                        zv::Ref<ButtonStatus>& look) {
  zv::Label* value = ValueButton(name, p, row, std::move(onClick));
  look = AddChoiceLook(value->gameObject()->transform.parent()->gameObject(), value);
  return value;
}

zv::Slider* SensitivitySlider(zv::Transform* p, int row) {
  zv::GameObject* g = UIObject("SliderSensitivity", p, {1, 1}, {-104, RowY(row)}, {164, kTouch});
  zv::Slider* slider = g->AddComponent<zv::Slider>();
  // The whole row height catches the pointer; the visible track is thinner.
  g->AddComponent<zv::Image>()->color = zv::Color{0, 0, 0, 0};
  zv::GameObject* track = UIObject("Track", &g->transform, {0.5f, 0.5f}, {0, 0}, {164, 14});
  AddPanel(track, colors::kSecondary, "button_grey")->raycastTarget = false;
  zv::GameObject* area = UIObject("FillArea", &g->transform, {0, 0}, {0, 0}, {0, 0});
  area->GetComponent<zv::RectTransform>()->Stretch(0, 25, 0, 25);
  zv::GameObject* fill = UIObject("Fill", &area->transform, {0, 0}, {0, 0}, {0, 0});
  fill->GetComponent<zv::RectTransform>()->Stretch();
  AddPanel(fill, colors::kBoost, "button_grey")->raycastTarget = false;
  zv::GameObject* handle = UIObject("Handle", &area->transform, {0.5f, 0.5f}, {0, 0}, {40, 40});
  zv::Image* knob = AddIcon(handle, "circle");
  knob->raycastTarget = false;
  slider->fillRect = fill->GetComponent<zv::RectTransform>();
  slider->handleRect = handle->GetComponent<zv::RectTransform>();
  return slider;
}
}  // namespace

void BuildDialogSetting(PageMainGame& page, zv::Transform* ui) {
  zv::GameObject* picker = BuildDialogLanguage(page, ui);

  zv::GameObject* root = nullptr;
  zv::GameObject* panel = DialogRoot("MesSetting", ui, {456, 784}, &root);
  MessageSetting* setting = root->AddComponent<MessageSetting>();
  setting->listLanguages = picker;
  if (auto* list = picker->GetComponent<MessageListLanguage>()) list->settingBox = root;
  zv::Transform* p = &panel->transform;
  setting->textTitle = AddLabel(UIObject("TextTitle", p, {0.5f, 1}, {-20, -48}, {320, 60}), "SETTINGS", 40);
  IconButton("ButtonClose", p, {1, 1}, {-42, -42}, {kTouch, kTouch}, "close", colors::kSecondary,
             Bind(setting, &MessageSetting::ButtonCloseMessage));

  // Language: the flag and the short code on one button.
  setting->textLanguage = Caption("TextLanguage", p, 0, "LANGUAGE");
  setting->valueLanguage = ValueButton("ButtonLanguage", p, 0, Bind(setting, &MessageSetting::ButtonLanguageClick));
  setting->valueLanguage->gameObject()->GetComponent<zv::RectTransform>()->Stretch(70, 0, 8, 0);
  zv::Transform* languageButton = setting->valueLanguage->gameObject()->transform.parent();
  zv::GameObject* flag = UIObject("IconFlag", languageButton, {0, 0.5f}, {40, 0}, {54, 36});
  zv::Image* flagImage = flag->AddComponent<zv::Image>();
  flagImage->raycastTarget = false;
  setting->iconFlag = flagImage;

  setting->textBGMusic = Caption("TextBGMusic", p, 1, "BACKGROUND MUSIC");
  setting->valueVolumeBG = SwitchButton("ButtonVolumeBG", p, 1, Bind(setting, &MessageSetting::ButtonVolumeBGClick),
                                       setting->lookVolumeBG);
  setting->textAGMusic = Caption("TextAGMusic", p, 2, "GAME SOUNDS");
  setting->valueVolumeAT = SwitchButton("ButtonVolumeAT", p, 2, Bind(setting, &MessageSetting::ButtonVolumeATClick),
                                       setting->lookVolumeAT);
  setting->textLevelEffect = Caption("TextLevelEffect", p, 3, "LEVEL OF EFFECTS");
  setting->valueReducedEffect =
      ValueButton("ButtonReducedEffect", p, 3, Bind(setting, &MessageSetting::ButtonReducedEffects));
  // Sky effects: the sky turns and its clouds drift.
  setting->textSkyEffect = Caption("TextSkyEffect", p, 4, "SKY EFFECTS");
  setting->valueSkyEffect = SwitchButton("ButtonSkyEffect", p, 4, Bind(setting, &MessageSetting::ButtonSkyEffect),
                                        setting->lookSkyEffect);
  if (zv::GameObject* cam = page.myCamera.get()) setting->skyTurn = cam->GetComponent<RotateSkyBox>();
  setting->textSensitivity = Caption("TextSensitivity", p, 5, "SENSITIVITY");
  zv::Slider* slider = SensitivitySlider(p, 5);
  setting->sliderSensitivity = slider;
  zv::Ref<MessageSetting> ref(setting);
  slider->onValueChanged.push_back([ref](float) {
    if (MessageSetting* s = ref.get()) s->SliderSensitivity();
  });
  // Rivals by country or among friends (from the next run on, as the caption says).
  setting->textCompetitor = Caption("TextCompetitor", p, 6, "COMPETITOR");
  setting->valueCountryEnemy =
      ValueButton("ButtonCountryEnemy", p, 6, Bind(setting, &MessageSetting::ButtonCountryEnemy));
  setting->textCurvedWorld = Caption("TextCurvedWorld", p, 7, "CURVED WORLD");
  setting->valueCurvedWorld = SwitchButton("ButtonCurvedWorld", p, 7,
                                           Bind(setting, &MessageSetting::ButtonCurvedWorld), setting->lookCurvedWorld);
  setting->textReminder = Caption("TextReminder", p, 8, "REMINDERS");
  setting->valueReminder = SwitchButton("ButtonReminder", p, 8, Bind(setting, &MessageSetting::ButtonReminder),
                                        setting->lookReminder);

  zv::Label* caption = nullptr;
  // The privacy-policy and quit buttons share the bottom line, under the nine rows.
  TextButton("ButtonPrivacyPolicy", p, {0.5f, 0}, {-79, 48}, {266, kTouch}, "PRIVACY POLICY", colors::kSecondary,
             Bind(setting, &MessageSetting::ButtonPrivacyPolicy), &caption);
  setting->textButtonPrivacyPolicy = caption;
  TextButton("ButtonQuitGame", p, {0.5f, 0}, {137, 48}, {150, kTouch}, "QUIT GAME", colors::kBuy,
             Bind(setting, &MessageSetting::ButtonQuitGame), &caption);
  setting->textButtonQuitGame = caption;

  MessageSetting::ApplyCurvedWorld(nullptr);
  MessageSetting::ApplySkyEffect(setting->skyTurn.get());
  page.mesSetting = root;
}

void WireSettingButtons(PageMainGame& page, zv::Transform* /*ui*/) {
  // The menu's settings button and the pause dialog's, both opening this dialog.
  if (zv::GameObject* menu = page.containUIMenu.get())
    if (zv::Transform* button = menu->transform.Find("ButtonSetting")) button->gameObject()->SetActive(true);
  zv::GameObject* pause = page.mesPauseGame.get();
  if (!pause) return;
  if (zv::GameObject* picker = page.listLanguageBox.get())
    if (auto* list = picker->GetComponent<MessageListLanguage>()) list->pauseBox = pause;
  if (zv::GameObject* button = Modules::GetChildGameObject(pause, "ButtonSettingPause")) {
    if (auto* press = button->GetComponent<zv::Button>())
      press->AddListener(Bind(&page, &PageMainGame::ButtonSettingClick));
    button->SetActive(true);
    // The pause panel grows so the now-shown third button sits inside it, the
    // buttons moving up with its bottom edge.
    constexpr float kGrow = 60;
    if (zv::Transform* panel = button->transform.parent()) {
      if (auto* rect = panel->gameObject()->GetComponent<zv::RectTransform>()) rect->sizeDelta.y += kGrow;
      for (const char* name : {"ButtonResume", "ButtonHome", "ButtonSettingPause"})
        if (zv::Transform* t = panel->Find(name))
          if (auto* rect = t->gameObject()->GetComponent<zv::RectTransform>()) rect->anchoredPosition.y += kGrow / 2;
    }
  }
}

}  // namespace scenes
