// MessageSetting: the settings dialog. It shows the language, music, game sounds,
// level of effects, sky effects, swipe sensitivity, rival source, curved-world and
// return-reminder settings of Modules; every change is applied at once and saved
// at once through Modules::SaveSettingValue, which owns the saved form of the
// settings (the reminder, saved by Modules::SaveReturnReminder, aside).
#pragma once
#include "widgets/ui_access.h"
#include "platform/object/component.h"

namespace zv {
class Slider;
}
class ButtonStatus;
class RotateSkyBox;

class MessageSetting : public zv::ComponentT<MessageSetting> {
 public:
  // Value labels and the current language's flag.
  ui::LabelRef valueLanguage, valueVolumeBG, valueVolumeAT, valueReducedEffect, valueSkyEffect, valueCountryEnemy,
      valueCurvedWorld, valueReminder;
  ui::ImageRef iconFlag;
  zv::Ref<zv::Slider> sliderSensitivity;  // 0 .. 1
  // The language picker dialog and the scene object carrying the curved-world drift.
  zv::Ref<zv::GameObject> listLanguages, curvedWorld;
  // The turning sky that the sky-effects setting switches.
  zv::Ref<RotateSkyBox> skyTurn;
  // The on/off looks of the four switch buttons (on: green, off: grey).
  zv::Ref<ButtonStatus> lookVolumeBG, lookVolumeAT, lookSkyEffect, lookCurvedWorld, lookReminder;
  // Captions.
  ui::LabelRef textTitle, textLanguage, textBGMusic, textAGMusic, textLevelEffect, textSkyEffect, textSensitivity,
      textCompetitor, textCurvedWorld, textReminder, textButtonPrivacyPolicy, textButtonQuitGame;

  MessageSetting();
  void Update() override;

  void StartShowMessage();
  void ButtonLanguageClick();
  void ButtonVolumeBGClick();
  void ButtonVolumeATClick();
  void ButtonReducedEffects();
  void ButtonSkyEffect();
  void SliderSensitivity();
  void ButtonCountryEnemy();
  void ButtonCurvedWorld();
  // Return reminders on or off; on registers the reminder with the user's scheduler.
  void ButtonReminder();
  // Shows the values again (after a setting changed from outside the dialog).
  void RefreshValues();
  void ButtonCloseMessage();
  void ButtonPrivacyPolicy();
  void ButtonQuitGame();

  // Puts the curved-world look in the state of Modules::curvedWorld (at scene
  // build, after the profile load, and on every toggle).
  static void ApplyCurvedWorld(zv::GameObject* curvedObject);
  // Lets the sky turn while Modules::skyEffect is on, and holds it still when off.
  static void ApplySkyEffect(RotateSkyBox* sky);

 private:
  void ShowValues(const std::string& font);
  void Close();
};
