// The settings dialog and the language picker in the real main scene: a language
// chosen in the picker relabels every open screen, settings are saved and come
// back after a restart, the back key closes the topmost dialog only, and the
// privacy-policy address is handed to the browser only when it is safe.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "localisation/all_languages.h"
#include "meta/button_language.h"
#include "meta/message_list_language.h"
#include "meta/flow_fixture.h"
#include "meta/page_main_game.h"
#include "platform/device/device.h"
#include "platform/input/input.h"
#include "platform/ui/graphic.h"
#include "platform/ui/widgets.h"
#include "runflow/message_pause_game.h"
#include "scenes/game_scenes.h"
#include "services/message_setting.h"
#include "services/message_setting_system.h"
#include "state/save_load_data.h"

namespace {

class SettingsTest : public zvtest::MainPageTest {
 protected:
  MessageSetting* setting = nullptr;
  MessageListLanguage* picker = nullptr;
  void SetUp() override {
    MainPageTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(page->mesSetting);
    ASSERT_TRUE(page->listLanguageBox);
    setting = page->mesSetting->GetComponent<MessageSetting>();
    picker = page->listLanguageBox->GetComponent<MessageListLanguage>();
    ASSERT_NE(setting, nullptr);
    ASSERT_NE(picker, nullptr);
  }
  void TearDown() override {
    setting_system::launchBrowser = nullptr;
    setting_system::quitApplication = nullptr;
    setting_system::quitRequested = false;
    FlowTest::TearDown();
  }
  // Presses the first active button of that name below root, as a tap does.
  void Press(zv::GameObject* root, const char* name) {
    zv::GameObject* g = Modules::GetChildGameObject(root, name);
    ASSERT_NE(g, nullptr) << name;
    ASSERT_TRUE(g->activeInHierarchy()) << name;
    g->GetComponent<zv::Button>()->Click();
    Frames(1);
  }
  void PressBack() {
    zv::Input::PressKey(zv::Key::Escape);
    Frames(1);
    Run(0.5);  // the closing animation ends and hides the dialog
  }
  static std::string Text(const ui::LabelRef& label) { return label ? label->text : "<none>"; }
  // The live picker entries (the template and its copies), in list order.
  std::vector<ButtonLanguage*> Entries() const {
    std::vector<ButtonLanguage*> out;
    for (zv::Transform* t : picker->contentList->transform.children())
      if (!t->gameObject()->destroyed() && t->gameObject()->activeSelf())
        if (auto* b = t->gameObject()->GetComponent<ButtonLanguage>()) out.push_back(b);
    return out;
  }
};

TEST_F(SettingsTest, MenuButtonShowsTheDialogWithCurrentValues) {
  Modules::reducedEffect = 1;
  Modules::volumeAction = 0;
  zv::GameObject* button = Modules::GetChildGameObject(page->containUIMenu.get(), "ButtonSetting");
  ASSERT_NE(button, nullptr);
  ASSERT_TRUE(button->activeInHierarchy());
  Press(page->containUIMenu.get(), "ButtonSetting");
  EXPECT_TRUE(page->mesSetting->activeSelf());
  EXPECT_EQ(Text(setting->textTitle), AllLanguages::menuSetting[0]);
  EXPECT_EQ(Text(setting->valueLanguage), "EN");
  EXPECT_EQ(Text(setting->valueReducedEffect), AllLanguages::menuMedium[0]);
  EXPECT_EQ(Text(setting->valueVolumeAT), AllLanguages::menuOff[0]);
  EXPECT_FLOAT_EQ(setting->sliderSensitivity->value, 0.6f);
}

// Chosen while the pause dialog is open: the picker, the settings dialog, the pause
// dialog and the main page all change at once, and the choice is saved as its code.
TEST_F(SettingsTest, LanguageChangeRelabelsEveryOpenScreen) {
  page->ClickPlayGame(false);
  Run(1.8);  // the half-second play transition, then the intro
  ASSERT_EQ(Modules::statusGame, StatusGame::play);
  page->ButtonPauseGameClick();
  Frames(1);
  Press(page->mesPauseGame.get(), "ButtonSettingPause");
  ASSERT_TRUE(page->mesSetting->activeSelf());
  // The settings dialog opens above the pause dialog.
  EXPECT_GT(page->mesSetting->transform.GetSiblingIndex(), page->mesPauseGame->transform.GetSiblingIndex());
  Press(page->mesSetting.get(), "ButtonLanguage");
  ASSERT_TRUE(page->listLanguageBox->activeSelf());
  EXPECT_GT(page->listLanguageBox->transform.GetSiblingIndex(), page->mesSetting->transform.GetSiblingIndex());

  std::vector<ButtonLanguage*> entries = Entries();
  ASSERT_EQ(entries.size(), 11u);
  for (int i = 0; i < 11; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(entries[i]->indexLang, i);
    zv::Label* name = Modules::GetChildGameObject(entries[i]->gameObject(), "Name")->GetComponent<zv::Label>();
    EXPECT_EQ(name->text, AllLanguages::listLanguage[i]);
    EXPECT_EQ(name->font, AllLanguages::listFontLangA[i]);
    zv::Image* flag = Modules::GetChildGameObject(entries[i]->gameObject(), "Avatar")->GetComponent<zv::Image>();
    EXPECT_NE(flag->sprite, nullptr);
  }

  const auto* pause = page->mesPauseGame->GetComponent<MessagePauseGame>();
  for (int lang : {7, 6, 2}) {  // Japanese, Arabic, French
    SCOPED_TRACE(lang);
    if (!page->listLanguageBox->activeSelf()) Press(page->mesSetting.get(), "ButtonLanguage");
    ASSERT_EQ(Entries().size(), 11u);  // a refill leaves one entry per language
    Entries()[lang]->gameObject()->GetComponent<zv::Button>()->Click();
    Run(0.5);
    EXPECT_EQ(Modules::indexLanguage, lang);
    EXPECT_FALSE(page->listLanguageBox->activeSelf());
    EXPECT_TRUE(page->mesSetting->activeSelf());
    EXPECT_TRUE(page->mesPauseGame->activeSelf());
    EXPECT_EQ(Text(setting->textTitle), AllLanguages::menuSetting[lang]);
    EXPECT_EQ(Text(setting->textButtonQuitGame), AllLanguages::menuQuitGame[lang]);
    EXPECT_EQ(Text(setting->valueLanguage), AllLanguages::listLangShort[lang]);
    EXPECT_EQ(setting->textTitle->font, AllLanguages::listFontLangA[lang]);
    EXPECT_EQ(Text(pause->textSetting), AllLanguages::playSetting[lang]);
    EXPECT_EQ(Text(pause->textGoHome), AllLanguages::playGoHome[lang]);
    EXPECT_EQ(Text(page->textTapToPlay), AllLanguages::menuTapToPlay[lang]);
    EXPECT_EQ(SaveLoadData::LoadData("SaveSetLanguage", true), AllLanguages::listLangShort[lang]);
  }
}

// One start of the game's profile: the record from its initial values, then the
// load, which switches every later read and write to this device's key.
void LoadProfile() {
  Modules::ResetForTests();
  SaveLoadData::ResetForTests();
  Modules::LoadDataSave();
}

TEST_F(SettingsTest, SettingsSurviveARestart) {
  // A device folder of its own and a device language the table does not offer.
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("zv-settings-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  zv::Device::SetDataFolder(dir.string());
  ::setenv("LC_ALL", "C", 1);
  // The game as it starts: the profile first, then the main scene.
  zv::Engine::ResetForTests();
  LoadProfile();
  zv::Input::EnsureSystem();
  scenes::BuildMainScene(engine().activeScene());
  Frames(2);
  page = MainPage();
  setting = page->mesSetting->GetComponent<MessageSetting>();
  picker = page->listLanguageBox->GetComponent<MessageListLanguage>();
  page->ButtonSettingClick();
  Frames(1);
  Press(page->mesSetting.get(), "ButtonVolumeBG");
  Press(page->mesSetting.get(), "ButtonVolumeAT");
  Press(page->mesSetting.get(), "ButtonReducedEffect");  // High (0) -> Low (2)
  Press(page->mesSetting.get(), "ButtonCurvedWorld");
  setting->sliderSensitivity->SetValue(0.234f);
  picker->ChangeLanguage(9);
  Frames(1);
  EXPECT_EQ(Text(setting->valueVolumeBG), AllLanguages::menuOff[9]);
  EXPECT_EQ(Text(setting->valueReducedEffect), AllLanguages::menuLow[9]);
  EXPECT_EQ(Text(setting->valueCurvedWorld), AllLanguages::menuOff[9]);

  // A restart: the record starts over and the profile is read back.
  LoadProfile();
  ::unsetenv("LC_ALL");
  zv::Device::SetDataFolder("");
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  EXPECT_EQ(Modules::indexLanguage, 9);
  EXPECT_EQ(Modules::volumeBackground, 0);
  EXPECT_EQ(Modules::volumeAction, 0);
  EXPECT_EQ(Modules::reducedEffect, 2);
  EXPECT_EQ(Modules::curvedWorld, 0);
  EXPECT_EQ(Modules::valueSensitivity, 23);
}

// Each press saves the next level: Low -> Medium -> High -> Low.
TEST_F(SettingsTest, EffectsLevelCyclesAndSavesEachStep) {
  Modules::reducedEffect = 2;
  page->ButtonSettingClick();
  Frames(1);
  const std::pair<const char*, const std::vector<std::string>*> steps[] = {
      {"1", &AllLanguages::menuMedium}, {"0", &AllLanguages::menuHigh}, {"2", &AllLanguages::menuLow}};
  for (const auto& [saved, label] : steps) {
    Press(page->mesSetting.get(), "ButtonReducedEffect");
    EXPECT_EQ(SaveLoadData::LoadData("SaveReducedEffect", true), saved);
    EXPECT_EQ(Text(setting->valueReducedEffect), (*label)[0]);
  }
}

TEST_F(SettingsTest, SliderEndsSaveZeroAndHundred) {
  page->ButtonSettingClick();
  Frames(1);
  for (auto [position, saved] : {std::pair{0.0f, "0"}, std::pair{1.0f, "100"}, std::pair{0.505f, "50"}}) {
    setting->sliderSensitivity->SetValue(position);
    EXPECT_EQ(SaveLoadData::LoadData("SaveSensitivity", true), saved);
  }
  // Showing the dialog again only moves the slider: nothing is saved meanwhile.
  SaveLoadData::SaveData("SaveSensitivity", "77", true);
  setting->StartShowMessage();
  EXPECT_EQ(SaveLoadData::LoadData("SaveSensitivity", true), "77");
}

// The back key in the menu opens the dialog; with the picker open it closes the
// picker only; then it closes the dialog, and the menu takes no further action.
TEST_F(SettingsTest, BackKeyClosesTheTopmostDialogOnly) {
  PressBack();
  ASSERT_TRUE(page->mesSetting->activeSelf());
  Press(page->mesSetting.get(), "ButtonLanguage");
  ASSERT_TRUE(page->listLanguageBox->activeSelf());
  PressBack();
  EXPECT_FALSE(page->listLanguageBox->activeSelf());
  EXPECT_TRUE(page->mesSetting->activeSelf());
  EXPECT_EQ(Modules::indexLanguage, 0);
  PressBack();
  EXPECT_FALSE(page->mesSetting->activeSelf());
  EXPECT_EQ(Modules::statusGame, StatusGame::menu);
}

TEST_F(SettingsTest, BackKeyOverPauseClosesSettingsAndKeepsThePause) {
  page->ClickPlayGame(false);
  Run(1.2);
  page->ButtonPauseGameClick();
  Frames(1);
  Press(page->mesPauseGame.get(), "ButtonSettingPause");
  PressBack();
  EXPECT_FALSE(page->mesSetting->activeSelf());
  EXPECT_TRUE(page->mesPauseGame->activeSelf());
  EXPECT_EQ(zv::Time::timeScale, 0);
}

TEST_F(SettingsTest, PrivacyPolicyOpensOnlyASafeAddress) {
  std::vector<std::string> opened;
  setting_system::launchBrowser = [&](const std::string& a) {
    opened.push_back(a);
    return true;
  };
  page->ButtonSettingClick();
  Frames(1);
  Press(page->mesSetting.get(), "ButtonPrivacyPolicy");
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], setting_system::PrivacyPolicyAddress());

  const std::pair<const char*, bool> cases[] = {
      {"https://zorvane.example/privacy", true},
      {"http://example.org/p?a=1&b=2", true},
      {"https://", false},
      {"file:///etc/passwd", false},
      {"https://x.org/a b", false},
      {"https://x.org/$(reboot)'", false},
      {"https://x.org/\"; rm -rf ~", false},
      {"https://x.org/\nline", false},
      {"--help", false},
      {"", false},
  };
  for (const auto& [address, safe] : cases) {
    SCOPED_TRACE(address);
    opened.clear();
    std::string error;
    EXPECT_EQ(setting_system::OpenAddress(address, error), safe);
    EXPECT_EQ(opened.size(), safe ? 1u : 0u);
    EXPECT_EQ(error.empty(), safe);
  }
}

TEST_F(SettingsTest, QuitSavesAndAsksTheProgramToEnd) {
  int quits = 0;
  setting_system::quitApplication = [&] { ++quits; };
  Modules::volumeBackground = 0;
  page->ButtonSettingClick();
  Frames(1);
  Press(page->mesSetting.get(), "ButtonQuitGame");
  EXPECT_EQ(quits, 1);
  EXPECT_TRUE(setting_system::quitRequested);
  EXPECT_EQ(SaveLoadData::LoadData("SaveSetVolumeBG", true), "0");
}

}  // namespace
