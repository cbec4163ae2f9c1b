// Sound in the game as the program boots it: every effect has its clip, the
// effects of a run reach the device, and the music plays on every page until the
// setting turns it off.
#include <string>

#include "common/boot_fixture.h"
#include "platform/object/engine.h"
#include "state/modules.h"
#include "track/barrier_controller.h"
#include "track/effects.h"
#include "track/high_items_controller.h"

namespace {

using zvtest::GameBootTest;

TEST_F(GameBootTest, EveryEffectHasItsClipOnceBooted) {
  const struct {
    const char* name;
    const zv::AudioClip* clip;
  } clips[] = {
      {"audioBackgrond", Modules::audioBackgrond},     {"audioRoadBonus", Modules::audioRoadBonus},
      {"audioButton", Modules::audioButton},           {"audioTapPlay", Modules::audioTapPlay},
      {"audioOpenBox", Modules::audioOpenBox},         {"audioSwipeMove", Modules::audioSwipeMove},
      {"audioSwipeUp", Modules::audioSwipeUp},         {"audioSwipeDown", Modules::audioSwipeDown},
      {"audioUpSkis", Modules::audioUpSkis},           {"audioCollider", Modules::audioCollider},
      {"audioColliderDie", Modules::audioColliderDie}, {"audioSurprise", Modules::audioSurprise},
      {"audioShowMessage", Modules::audioShowMessage}, {"audioRocket", Modules::audioRocket},
      {"audioCable", Modules::audioCable},             {"audioTrapoline", Modules::audioTrapoline},
      {"audioBrokenGlass", Modules::audioBrokenGlass}, {"audioParReborn", Modules::audioParReborn},
      {"audioParColSkis", Modules::audioParColSkis},   {"audioBonusText", Modules::audioBonusText},
      {"audioEatBonusBox", Modules::audioEatBonusBox},
  };
  for (const auto& c : clips) {
    ASSERT_NE(c.clip, nullptr) << c.name;
    EXPECT_GT(c.clip->samples.size(), 0u) << c.name;
  }
  EXPECT_EQ(Modules::audioSource.size(), 8u);
  ASSERT_NE(MusicPlayer(), nullptr);
  // Coins and power-ups taken play their sound with the pool's effect.
  zv::GameObject* pool = Modules::poolOthers.get();
  auto* air = pool ? pool->GetComponent<HighItemsController>() : nullptr;
  ASSERT_NE(air, nullptr);
  const struct {
    const char* pool;
    std::vector<zv::Ref<zv::GameObject>>* entries;
    const char* clip;
  } pools[] = {{"coins taken", &air->listParEatCoins, "EatCoin"}, {"items taken", &air->listParEatItems, "audioPowerUp"}};
  for (const auto& p : pools) {
    ASSERT_FALSE(p.entries->empty()) << p.pool;
    for (const auto& entry : *p.entries) {
      auto* effect = entry ? entry->GetComponent<PlayParticle>() : nullptr;
      ASSERT_NE(effect, nullptr) << p.pool;
      ASSERT_NE(effect->audioPlay, nullptr) << p.pool;
      EXPECT_EQ(effect->audioPlay->name, p.clip) << p.pool;
    }
  }
  // The trains that sound a horn have one.
  std::vector<BarrierController*> obstacles;
  ASSERT_TRUE(Modules::poolTerrains);
  Modules::poolTerrains->GetComponentsInChildren(obstacles, true);
  int horns = 0;
  for (const BarrierController* b : obstacles)
    if (b->audioHorn && b->audioHorn->name == "audioHorn") ++horns;
  EXPECT_GT(horns, 0);
}

TEST_F(GameBootTest, TheEffectsOfARunAreHeard) {
  SkipGuide();
  SetMusic(false);
  // The characters page greets with the character shown.
  Click("ButtonHero");
  Wait(0.5);
  EXPECT_TRUE(TakeStartedClips().count("audioHero" + Modules::codeHeroUse)) << "no greeting";
  Click("ButtonGoHome");
  Wait(0.5);
  TakeStartedClips();
  Play();
  // Coins a half second apart, a power-up, then the runner's moves.
  for (int i = 0; i < 3; ++i) {
    PlacePickupOnRunner("coin");
    Wait(0.5);
  }
  PlacePickupOnRunner("magnet");
  Wait(0.5);
  for (const char* move : {"left", "down", "right", "up"}) {
    host.Swipe(move);
    Wait(0.8);
  }
  ASSERT_TRUE(WaitForCrash());
  Wait(1.5);  // the revive prompt opens
  std::set<std::string> heard = TakeStartedClips();
  for (const char* clip : {"audioTapPlay", "audioSurprise", "EatCoin", "audioPowerUp", "audioSwipeMove", "audioSwipeUp",
                           "audioSwipeDown", "audioShowMessage"})
    EXPECT_TRUE(heard.count(clip)) << clip << " was not played";
  EXPECT_TRUE(heard.count("audioColliderDie") || heard.count("audioCollider")) << "no crash sound";
  EXPECT_GT(TakeLoudFrames(), 0);
  ASSERT_TRUE(FinishRun());
  EXPECT_TRUE(TakeStartedClips().count("audioButton")) << "the end pages' buttons click";
}

TEST_F(GameBootTest, MusicPlaysOnEveryPageUntilTheSettingTurnsItOff) {
  SkipGuide();
  SetEffects(false);  // only the music is heard
  ASSERT_NE(MusicPlayer(), nullptr);
  auto expectMusic = [&](const std::string& where) {
    TakeLoudFrames();
    Wait(0.5);
    EXPECT_TRUE(MusicPlayer()->isPlaying()) << where;
    if (!hasLoopback) return;
    EXPECT_TRUE(MusicPlayer()->playingOnDevice()) << where;
    EXPECT_GT(TakeLoudFrames(), 0) << "silence on " << where;
  };
  expectMusic("the menu");
  for (const char* button : {"ButtonHero", "ButtonShop", "ButtonRanking"}) {
    Click(button);
    Wait(0.5);
    expectMusic(host.ActivePage());
    Click("ButtonGoHome");
    Wait(0.5);
    expectMusic(std::string("the menu after ") + button);
  }
  // A run and every page after it: a new best shows the high-score page first.
  Modules::totalScore = 0;
  Play();
  expectMusic("the run");
  ASSERT_TRUE(WaitForCrash());
  int pages = 0;
  ASSERT_TRUE(FinishRun(false, [&](const std::string& page) {
    if (page == "ContainMainGame") return;
    ++pages;
    Wait(0.3);
    expectMusic(page);
  }));
  EXPECT_GE(pages, 2) << "high score and rankings";
  expectMusic("the menu after the run");

  // The settings button: off is silence (and stays off after a relaunch), on plays again.
  Click("ButtonSetting");
  Wait(0.5);
  Click("ButtonVolumeBG");
  EXPECT_EQ(Modules::volumeBackground, 0);
  TakeLoudFrames();
  Wait(1.0);
  EXPECT_EQ(TakeLoudFrames(), 0) << "music still heard with the setting off";
  Click("ButtonClose");
  Relaunch();
  EXPECT_EQ(Modules::volumeBackground, 0);
  SetEffects(false);
  TakeLoudFrames();
  Wait(1.0);
  EXPECT_EQ(TakeLoudFrames(), 0) << "music heard after a relaunch with the setting off";
  Click("ButtonSetting");
  Wait(0.5);
  Click("ButtonVolumeBG");
  EXPECT_EQ(Modules::volumeBackground, 1);
  expectMusic("the settings dialog, music on again");
}

}  // namespace
