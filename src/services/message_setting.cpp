// The settings dialog: captions and values for the current language, one handler
// per control; each change is applied, shown and saved at once.
#include "services/message_setting.h"

#include "localisation/all_languages.h"
#include "meta/message_list_language.h"
#include "meta/page_widgets.h"
#include "platform/core/log.h"
#include "art/icons.h"
#include "platform/ui/widgets.h"
#include "runflow/back_key.h"
#include "services/call_notifications.h"
#include "services/message_setting_system.h"
#include "state/modules.h"
#include "track/world_look.h"
#include "track/world_look_bridge.h"

namespace {
// The dialog keeps no setting of its own: labels and switch looks are redrawn from the fields of
// Modules. StartShowMessage refreshes everything, while ShowValues redraws only what a changed
// setting can alter. A button handler therefore changes its field first, then calls ShowValues and
// the save, which would otherwise work with the old value. Settings that reach into the scene pass
// through ApplySkyEffect and ApplyCurvedWorld, which are static so they can be used without a
// dialog.
void Click() { Modules::PlayAudioClipFree(Modules::audioButton, false); }

// Only 1 counts as on; any other stored value reads as off.
const std::string& OnOff(int value) { return ui::Lang(value == 1 ? AllLanguages::menuOn : AllLanguages::menuOff); }

// The switch's look follows its value every time it is shown.
void ShowSwitchLook(const zv::Ref<ButtonStatus>& look, int value) {
  if (ButtonStatus* status = look.get()) status->ShowLook(value == 1);
}

// The number counts how far effects are reduced, so it runs against the wording: 0 is high, 1
// medium, 2 low. Other values read as high.
const std::string& EffectLevel(int value) {
  if (value == 2) return ui::Lang(AllLanguages::menuLow);
  if (value == 1) return ui::Lang(AllLanguages::menuMedium);
  return ui::Lang(AllLanguages::menuHigh);
}

// Prefers the picture in the language list and falls back to the icon named after the short code,
// "flag_en" for "en". An index outside both lists gives null.
const zv::Sprite* Flag(int index) {
  const auto& icons = AllLanguages::listIconLang;
  if (index >= 0 && index < static_cast<int>(icons.size()) && icons[index]) return icons[index];
  const auto& codes = AllLanguages::listLangShort;
  return index >= 0 && index < static_cast<int>(codes.size()) ? art::GetIcon("flag_" + codes[index]) : nullptr;
}

const std::string& ShortCode(int index) {
  const auto& codes = AllLanguages::listLangShort;
  // An index out of range shows the first language's code, so the list must not be empty.
  return index >= 0 && index < static_cast<int>(codes.size()) ? codes[index] : codes[0];
}
}  // namespace

MessageSetting::MessageSetting() {
  // The string is the key a handler is found under, so it has to change together with whatever
  // refers to it by name. Close and ShowValues are not registered and are reached only through the
  // other methods.
  Method("StartShowMessage", &MessageSetting::StartShowMessage);
  Method("ButtonLanguageClick", &MessageSetting::ButtonLanguageClick);
  Method("ButtonVolumeBGClick", &MessageSetting::ButtonVolumeBGClick);
  Method("ButtonVolumeATClick", &MessageSetting::ButtonVolumeATClick);
  Method("ButtonReducedEffects", &MessageSetting::ButtonReducedEffects);
  Method("ButtonSkyEffect", &MessageSetting::ButtonSkyEffect);
  Method("SliderSensitivity", &MessageSetting::SliderSensitivity);
  Method("ButtonCountryEnemy", &MessageSetting::ButtonCountryEnemy);
  Method("ButtonCurvedWorld", &MessageSetting::ButtonCurvedWorld);
  Method("ButtonReminder", &MessageSetting::ButtonReminder);
  Method("ButtonCloseMessage", &MessageSetting::ButtonCloseMessage);
  Method("ButtonPrivacyPolicy", &MessageSetting::ButtonPrivacyPolicy);
  Method("ButtonQuitGame", &MessageSetting::ButtonQuitGame);
}

void MessageSetting::StartShowMessage() {
  const std::string font = ui::FontA();
  ui::SetSprite(iconFlag, Flag(Modules::indexLanguage));
  // Each row pairs the address of a label member with its translations, so the loop below writes
  // to the members themselves. A new caption needs only a row here.
  const std::pair<ui::LabelRef*, const std::vector<std::string>*> captions[] = {
      {&textTitle, &AllLanguages::menuSetting},
      {&textLanguage, &AllLanguages::menuLanguage},
      {&textBGMusic, &AllLanguages::menuBGMusic},
      {&textAGMusic, &AllLanguages::menuActionSound},
      {&textLevelEffect, &AllLanguages::menuLevelEffect},
      {&textSkyEffect, &AllLanguages::menuSkyEffect},
      {&textSensitivity, &AllLanguages::menuSensitivity},
      {&textCompetitor, &AllLanguages::menuCompititor},
      {&textCurvedWorld, &AllLanguages::menuCurvedWorld},
      {&textReminder, &AllLanguages::menuReminders},
      {&textButtonPrivacyPolicy, &AllLanguages::menuPrivacyPolicy},
      {&textButtonQuitGame, &AllLanguages::menuQuitGame}};
  for (const auto& [label, row] : captions) ui::SetText(*label, ui::Lang(*row), font);
  ShowValues(font);
  // Set directly: moving the slider here must not save anything.
  if (zv::Slider* slider = sliderSensitivity.get()) slider->value = static_cast<float>(Modules::valueSensitivity) / 100.0f;
}

// Redraws the value texts and switch looks. The flag, captions and slider are left to
// StartShowMessage.
void MessageSetting::ShowValues(const std::string& font) {
  ui::SetText(valueLanguage, ShortCode(Modules::indexLanguage), font);
  ui::SetText(valueVolumeBG, OnOff(Modules::volumeBackground), font);
  ui::SetText(valueVolumeAT, OnOff(Modules::volumeAction), font);
  ui::SetText(valueReducedEffect, EffectLevel(Modules::reducedEffect), font);
  ui::SetText(valueSkyEffect, OnOff(Modules::skyEffect), font);
  // This setting picks one of two sources and is not a switch, so it has a text but no on/off
  // look, like the level of effects.
  ui::SetText(valueCountryEnemy,
              ui::Lang(Modules::countryEnemy == 1 ? AllLanguages::menuCountry : AllLanguages::menuFriend), font);
  ui::SetText(valueCurvedWorld, OnOff(Modules::curvedWorld), font);
  ui::SetText(valueReminder, OnOff(Modules::returnReminder), font);
  ShowSwitchLook(lookVolumeBG, Modules::volumeBackground);
  ShowSwitchLook(lookVolumeAT, Modules::volumeAction);
  ShowSwitchLook(lookSkyEffect, Modules::skyEffect);
  ShowSwitchLook(lookCurvedWorld, Modules::curvedWorld);
  ShowSwitchLook(lookReminder, Modules::returnReminder);
}

void MessageSetting::RefreshValues() { ShowValues(ui::FontA()); }

// The back key closes the dialog, unless the language picker above it is open
// (the picker takes the key itself).
void MessageSetting::Update() {
  // Tested before TakeBackKey is called, so the key press is not used up here while the picker
  // needs it.
  if (listLanguages && listLanguages->activeSelf()) return;
  if (TakeBackKey()) ButtonCloseMessage();
}

void MessageSetting::ButtonLanguageClick() {
  Click();
  // Without a picker the button only makes its sound.
  if (!listLanguages) return;
  listLanguages->SetActive(true);
  // Opened last, it draws (and catches the pointer) above every other dialog.
  listLanguages->transform.SetAsLastSibling();
  // Sent after SetActive, so the picker is already active when its opening starts and its list is
  // filled.
  ui::SetTrigger(listLanguages.get(), "TriOpen");
  if (auto* picker = listLanguages->GetComponent<MessageListLanguage>()) picker->StartShowMessage();
}

void MessageSetting::ButtonVolumeBGClick() {
  // Anything other than 1 becomes 1, so an odd stored value is back in range after one press.
  Modules::volumeBackground = Modules::volumeBackground == 1 ? 0 : 1;
  ShowValues(ui::FontA());
  Modules::ApplyMusicSetting();  // the music fades out or back in where it is
  Modules::SaveSettingValue();
  Click();
}

void MessageSetting::ButtonVolumeATClick() {
  Modules::volumeAction = Modules::volumeAction == 1 ? 0 : 1;
  ShowValues(ui::FontA());
  Modules::SaveSettingValue();
  Click();  // heard only when the sounds are now on
}

void MessageSetting::ButtonReducedEffects() {
  const int v = Modules::reducedEffect;
  // Steps 2, 1, 0 and round to 2, which the player sees as Low, Medium, High, Low.
  Modules::reducedEffect = v == 2 ? 1 : v == 1 ? 0 : 2;
  ShowValues(ui::FontA());
  Modules::SaveSettingValue();
  Click();
}

void MessageSetting::ButtonSkyEffect() {
  Modules::skyEffect = Modules::skyEffect == 1 ? 0 : 1;
  ApplySkyEffect(skyTurn.get());
  ShowValues(ui::FontA());
  Modules::SaveSettingValue();
  Click();
}

// The slider has no value label, so nothing is redrawn, and no click is played while it is
// dragged.
void MessageSetting::SliderSensitivity() {
  const zv::Slider* slider = sliderSensitivity.get();
  if (!slider) return;
  // Stored as a whole percentage; StartShowMessage divides by 100 to place the slider again.
  // Rounding matters: 0.29 held as a float gives about 28.999999, which truncation would store as
  // 28.
  Modules::valueSensitivity = zv::mathf::RoundToInt(static_cast<double>(slider->value) * 100.0);
  Modules::SaveSettingValue();
}

void MessageSetting::ButtonCountryEnemy() {
  // The test is against 0 here, so any other value goes to 0, which shows as the friend source.
  Modules::countryEnemy = Modules::countryEnemy == 0 ? 1 : 0;
  ShowValues(ui::FontA());
  Modules::SaveSettingValue();
  Click();
}

void MessageSetting::ButtonCurvedWorld() {
  Modules::curvedWorld = Modules::curvedWorld == 1 ? 0 : 1;
  // The unqualified curvedWorld is the dialog's scene object; the setting is Modules::curvedWorld.
  // The two share a name but not a type.
  ApplyCurvedWorld(curvedWorld.get());
  ShowValues(ui::FontA());
  Modules::SaveSettingValue();
  Click();
}

void MessageSetting::ButtonReminder() {
  Modules::returnReminder = Modules::returnReminder == 1 ? 0 : 1;
  // The reminder has its own save and does not go through SaveSettingValue like the other
  // settings.
  Modules::SaveReturnReminder();
  // Drawn before Reschedule runs, so a reminder turned back off there needs RefreshValues to show
  // on this row.
  ShowValues(ui::FontA());
  // Registered or removed at once; a desktop without a user scheduler turns it
  // back off (CallNotifications tells the player).
  if (CallNotifications* reminder = CallNotifications::Instance) reminder->Reschedule();
  Click();
}

// The object may be null: the renderer's bend is still set, so the setting holds in a scene
// without it.
void MessageSetting::ApplyCurvedWorld(zv::GameObject* curvedObject) {
  const bool on = Modules::curvedWorld == 1;
  if (curvedObject) curvedObject->SetActive(on);
  // The renderer's bend follows too, so turning it off straightens the road at once.
  world_look::CurvedWorld().enabled = on;
}

void MessageSetting::ApplySkyEffect(RotateSkyBox* sky) {
  // Switches the component and not its object, so the sky stays visible and merely stops turning.
  if (sky) sky->SetEnabled(Modules::skyEffect == 1);
}

// Used by both the close button and the back key, so the two sound and behave alike.
void MessageSetting::ButtonCloseMessage() {
  Click();
  Close();
}

void MessageSetting::Close() {
  ui::SetTrigger(gameObject(), "TriClose");
  // With an animator, the object stays active here so that the closing animation can play. Without
  // one, nothing would react to the trigger, so the dialog is hidden at once.
  if (!ui::HasAnimator(gameObject())) gameObject()->SetActive(false);
}

void MessageSetting::ButtonPrivacyPolicy() {
  Click();
  std::string error;
  // A failure is only logged; the dialog stays open and the game goes on.
  if (!setting_system::OpenAddress(setting_system::PrivacyPolicyAddress(), error)) zv::LogWarning(error);
}

void MessageSetting::ButtonQuitGame() {
  Click();
  Modules::SaveSettingValue();  // the store is flushed before the program ends
  setting_system::QuitApplication();
}
