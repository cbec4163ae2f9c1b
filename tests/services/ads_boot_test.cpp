// The consent dialog and the house network in the booted game: the first launch
// waits for an answer and later launches pass straight through; the stored
// answer reaches the loads; after a crash the video revive pays only when the
// video was watched to the end, and with ads switched off the prompt runs out.
#include <gtest/gtest.h>

#include <cmath>

#include "common/boot_fixture.h"
#include "platform/object/engine.h"
#include "platform/store/kv_store.h"
#include "scenes/game_scenes.h"
#include "services/ads_controller.h"
#include "widgets/ui_access.h"
#include "services/house_ad_stand.h"
#include "services/house_ads.h"
#include "state/modules.h"

namespace {

class AdsBootTest : public zvtest::GameBootTest {
 protected:
  bool WaitFor(const char* field, const std::string& value, double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      if (Dump()[field] == value) return true;
      host.Frames(1);
    }
    return Dump()[field] == value;
  }
};

TEST_F(AdsBootTest, FirstLaunchWaitsForTheConsentAnswerAndLaterLaunchesPassThrough) {
  struct Case {
    const char* button;
    int stored;
    int npa;
  };
  for (Case c : {Case{"ButtonConsentYes", 1, 0}, Case{"ButtonConsentNo", 0, 1}}) {
    SCOPED_TRACE(c.button);
    FirstLaunchAskingConsent();
    EXPECT_EQ(Dump()["dialog"], "AdsConsent");
    Wait(5);  // nothing proceeds on its own
    EXPECT_EQ(zv::Engine::Get().activeScene().name, scenes::kLoadingScene);
    EXPECT_EQ(Dump()["dialog"], "AdsConsent");
    EXPECT_FALSE(zv::KeyValueStore::Main().HasKey("consent"));
    Click(c.button);
    std::string error;
    ASSERT_TRUE(host.WaitForMainScene(error)) << error;
    EXPECT_EQ(zv::KeyValueStore::Main().GetInt("consent", -1), c.stored);
    ASSERT_NE(ADSController::Instance, nullptr);
    EXPECT_EQ(ADSController::Instance->adRequest.npa, c.npa);
    // Reopened: no dialog, straight to the menu, the same answer in the requests.
    host.answerConsent = false;
    Relaunch();
    host.answerConsent = true;
    EXPECT_EQ(zv::Engine::Get().activeScene().name, scenes::kMainScene);
    EXPECT_EQ(Dump()["statusGame"], "menu");
    ASSERT_NE(ADSController::Instance, nullptr);
    EXPECT_EQ(ADSController::Instance->adRequest.npa, c.npa);
  }
}

TEST_F(AdsBootTest, TheVideoRevivePaysOnlyForAVideoWatchedToTheEnd) {
  struct Case {
    const char* name;
    bool adsEnabled;
    bool closeEarly;
    bool revived;
  };
  const Case cases[] = {{"watched to the end", true, false, true},
                        {"closed early", true, true, false},
                        {"ads switched off", false, false, false}};
  SkipGuide();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FirstLaunchAskingConsent();
    ASSERT_NE(HouseAdNetwork::Instance, nullptr);
    HouseAdNetwork::Instance->settings.enabled = c.adsEnabled;
    HouseAdNetwork::Instance->settings.fillRate = 1;
    Click("ButtonConsentYes");
    std::string error;
    ASSERT_TRUE(host.WaitForMainScene(error)) << error;
    Wait(1);  // the first video arrives
    Play();
    ASSERT_TRUE(WaitForCrash());
    ASSERT_TRUE(WaitFor("dialog", "MesSaveMeBox", 3));
    Click("ButtonVideoSaveMe");
    if (c.adsEnabled) {
      ASSERT_EQ(Dump()["ad"], "video");  // already loaded: shown at once
      Wait(c.closeEarly ? 2 : HouseAdNetwork::Instance->settings.videoSeconds + 0.5);
      if (c.closeEarly) Click("ButtonCloseVideo");
      EXPECT_EQ(Dump()["ad"], "none");
    } else {
      Wait(1);
      zv::GameObject* notice = zv::Engine::Get().activeScene().Find("NoticeNoVideo");
      EXPECT_NE(notice, nullptr) << "the player is told there is no video";
    }
    Wait(4);  // the prompt's countdown has long run out by now
    if (c.revived) {
      EXPECT_EQ(Dump()["statusGame"], "play");
      EXPECT_EQ(Modules::timeSaveMe, 1);
    } else {
      EXPECT_NE(Dump()["dialog"], "MesSaveMeBox");
      EXPECT_NE(Dump()["statusGame"], "play");
      EXPECT_EQ(Modules::timeSaveMe, 0);
    }
  }
}

TEST_F(AdsBootTest, TheVideoShowsItsItemTurningOnTheStandWhileItPlays) {
  Wait(1);  // the first video arrives
  HouseAdStand* stand = HouseAdStand::Instance;
  ASSERT_NE(stand, nullptr);
  ASSERT_NE(stand->camera.get(), nullptr);
  EXPECT_FALSE(stand->camera->enabled()) << "nothing is filmed while no ad is up";
  bool rewarded = false;
  AdsLink::Get().RequestRewardBasedVideo(true, [&](bool r) { rewarded = rewarded || r; });
  host.Frames(1);
  ASSERT_EQ(Dump()["ad"], "video");
  zv::GameObject* copy = stand->shown.get();
  ASSERT_NE(copy, nullptr) << "a copy of the item stands on the turntable";
  EXPECT_EQ(copy->transform.parent(), &stand->turntable->transform);
  EXPECT_TRUE(stand->camera->enabled());
  EXPECT_EQ(ui::ImageSprite(HouseAdPages::Get().videoIcon), stand->sprite.get());
  const float before = stand->turntable->transform.localEulerAngles().y;
  Wait(1);
  const float turned = stand->turntable->transform.localEulerAngles().y - before;
  EXPECT_NEAR(std::fmod(turned + 360.0f, 360.0f), HouseAdStand::kTurnSpeed, 2.0f) << "turns while the game waits";
  Click("ButtonCloseVideo");
  host.Frames(2);
  EXPECT_EQ(Dump()["ad"], "none");
  EXPECT_EQ(stand->shown.get(), nullptr) << "the stand clears with the page";
  EXPECT_FALSE(stand->camera->enabled());
  EXPECT_FALSE(rewarded);
}

}  // namespace
