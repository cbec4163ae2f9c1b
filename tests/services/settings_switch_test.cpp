// The settings dialog's on/off switches: every press shows the new value in
// words and in look (green when on, grey when off), and the sky-effects switch
// really turns the sky, is saved and comes back after a restart.
#include <gtest/gtest.h>

#include "common/boot_fixture.h"
#include "common/flow_fixture.h"
#include "art/icons.h"
#include "localisation/all_languages.h"
#include "platform/render/render_settings.h"
#include "platform/ui/graphic.h"
#include "platform/ui/sprite.h"
#include "platform/ui/widgets.h"
#include "services/message_setting.h"
#include "state/modules.h"
#include "state/save_load_data.h"
#include "track/world_look.h"

namespace {

// Checks the settings switches at two depths. The first fixture clicks the buttons straight in the
// main page scene and compares label and sprite with the Modules integer behind each button. The
// second boots the whole game, works it by button names and measures how far the sky turns, so
// saving and loading take part too. In both, the dialog is opened before a switch is pressed or
// its look is read.
class SettingsSwitchTest : public zvtest::MainPageTest {
 protected:
  zv::GameObject* Button(const char* name) { return Modules::GetChildGameObject(page->mesSetting.get(), name); }
  static std::string Text(const zv::GameObject* button) {
    const zv::GameObject* label = Modules::GetChildGameObject(button, "Text");
    return label ? label->GetComponent<zv::Label>()->text : "<none>";
  }
  // Sprites are compared by address, so the button and art::GetIcon must hand out the same object
  // for a name.
  static const zv::Sprite* Look(const zv::GameObject* button) { return button->GetComponent<zv::Image>()->sprite; }
};

TEST_F(SettingsSwitchTest, EverySwitchLooksOnOrOffAfterEachPress) {
  page->ButtonSettingClick();
  Frames(1);
  ASSERT_TRUE(page->mesSetting->activeSelf());
  const zv::Sprite* green = art::GetIcon("button_green");
  const zv::Sprite* grey = art::GetIcon("button_grey");
  struct Case {
    const char* button;
    // Points at the live setting, so the loop sees what each click changed.
    int* value;
  };
  const Case cases[] = {{"ButtonVolumeBG", &Modules::volumeBackground},
                        {"ButtonVolumeAT", &Modules::volumeAction},
                        {"ButtonSkyEffect", &Modules::skyEffect},
                        {"ButtonCurvedWorld", &Modules::curvedWorld}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    zv::GameObject* button = Button(c.button);
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->activeInHierarchy());
    // Four presses: off, on, off, on from the defaults (on for all but the sky).
    for (int press = 0; press < 4; ++press) {
      SCOPED_TRACE(press);
      // Read anew for each press: the expected look follows from the value reached, so the
      // switches may start on or off. The sky goes 1, 0, 1, 0 while the others go 0, 1, 0, 1.
      const int before = *c.value;
      button->GetComponent<zv::Button>()->Click();
      Frames(1);
      ASSERT_NE(*c.value, before);
      const bool on = *c.value == 1;
      EXPECT_EQ(Text(button), on ? AllLanguages::menuOn[0] : AllLanguages::menuOff[0]);
      EXPECT_EQ(Look(button), on ? green : grey);
      EXPECT_TRUE(button->GetComponent<zv::Button>()->interactable) << "an off switch must still turn on";
    }
  }
}

// Opening the dialog shows each switch in the look of its saved value.
TEST_F(SettingsSwitchTest, OpeningShowsTheLookOfEachValue) {
  // Three of these four differ from the defaults (only the action volume is on as usual), so a
  // dialog that showed default looks would fail.
  Modules::volumeBackground = 0;
  Modules::volumeAction = 1;
  Modules::skyEffect = 1;
  Modules::curvedWorld = 0;
  page->ButtonSettingClick();
  Frames(1);
  const std::pair<const char*, const char*> looks[] = {{"ButtonVolumeBG", "button_grey"},
                                                       {"ButtonVolumeAT", "button_green"},
                                                       {"ButtonSkyEffect", "button_green"},
                                                       {"ButtonCurvedWorld", "button_grey"}};
  for (const auto& [name, sprite] : looks) {
    SCOPED_TRACE(name);
    const zv::GameObject* button = Button(name);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(Look(button), art::GetIcon(sprite));
  }
}

class SkyEffectTest : public zvtest::GameBootTest {
 protected:
  // How far the sky turns in one second of play in the menu.
  float TurnInASecond() {
    const zv::Material* sky = zv::RenderSettings::skybox.get();
    // Without a skybox the result is -1, which fails the standing-still check as well as the
    // turning one.
    if (!sky) return -1;
    const float before = sky->rotation;
    Wait(1.0);
    return sky->rotation - before;
  }
  // Leaves the dialog closed again, so it can be called repeatedly and the sky is measured in the
  // menu.
  void ToggleSky() {
    Click("ButtonSetting");
    Wait(0.5);
    Click("ButtonSkyEffect");
    Click("ButtonClose");
    Wait(0.5);
  }
};

TEST_F(SkyEffectTest, TheSwitchTurnsTheSkyAndIsKeptAfterARestart) {
  ASSERT_NE(zv::RenderSettings::skybox, nullptr);
  EXPECT_EQ(Modules::skyEffect, 0);
  EXPECT_FLOAT_EQ(TurnInASecond(), 0.0f) << "off on a fresh profile: the sky stands still";

  ToggleSky();
  ASSERT_EQ(Modules::skyEffect, 1);
  EXPECT_EQ(SaveLoadData::LoadData("SaveSkyEffect", true), "1");
  EXPECT_GT(TurnInASecond(), 1.0f);

  Relaunch();
  EXPECT_EQ(Modules::skyEffect, 1);
  EXPECT_GT(TurnInASecond(), 1.0f) << "the choice came back with the profile";

  // The profile holds 1 by now, so an off that was not saved would come back as on after the next
  // relaunch.
  ToggleSky();
  EXPECT_EQ(Modules::skyEffect, 0);
  EXPECT_FLOAT_EQ(TurnInASecond(), 0.0f);
  Relaunch();
  EXPECT_EQ(Modules::skyEffect, 0);
  EXPECT_FLOAT_EQ(TurnInASecond(), 0.0f);
}

}  // namespace
