// Sound in the game as the program boots it: every effect has its clip, the
// effects of a run reach the device, the music plays on every page until the
// setting turns it off, fading, and makes room under the crash; and the sound
// never changes the run.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

#include "app/autopilot.h"
#include "common/boot_fixture.h"
#include "platform/store/kv_store.h"
#include "platform/object/engine.h"
#include "state/modules.h"
#include "track/barrier_controller.h"
#include "track/effects.h"
#include "track/high_items_controller.h"

namespace {

using zvtest::GameBootTest;

// A looping clip of one second: a 440 Hz tone (440 whole cycles, so it loops
// without a seam), or a constant level when `tone` is false. Standing in for a
// piece of music, it makes the level heard the music's level.
zv::AudioClip SteadyClip(bool tone) {
  zv::AudioClip clip;
  clip.name = tone ? "steady tone" : "steady level";
  clip.samples.resize(44100);
  for (size_t i = 0; i < clip.samples.size(); ++i)
    clip.samples[i] = static_cast<int16_t>(tone ? 9000 * std::sin(2 * 3.14159265358979 * 440 * i / 44100.0) : 9000);
  return clip;
}

// Root mean square of the left channel of stereo frames [from, to).
double LeftRms(const std::vector<int16_t>& stereo, size_t from, size_t to) {
  double sum = 0;
  for (size_t f = from; f < to; ++f) sum += static_cast<double>(stereo[2 * f]) * stereo[2 * f];
  return to > from ? std::sqrt(sum / static_cast<double>(to - from)) : 0.0;
}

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
    EXPECT_GT(c.clip->samples.size() + c.clip->encoded.size(), 0u) << c.name;  // played from memory or streamed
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
  Wait(0.6);  // it fades out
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

TEST_F(GameBootTest, TheMusicDucksUnderTheCrashAndComesBackAfter) {
  ASSERT_TRUE(hasLoopback);
  SkipGuide();
  SetEffects(false);  // only the music is heard
  const zv::AudioClip tone = SteadyClip(true);
  Modules::audioBackgrond = &tone;  // the run's piece
  Play();
  Wait(2.0);  // the menu's piece has faded out, the run's in
  std::vector<int16_t> heard;
  host.record = &heard;
  std::vector<double> level;  // per frame
  int crash = -1;
  for (int frame = 0; frame < 60 * 90; ++frame) {
    const size_t before = heard.size() / 2;
    host.Frames(1);
    level.push_back(LeftRms(heard, before, heard.size() / 2));
    if (crash < 0 && Modules::statusGame == StatusGame::over) crash = frame;
    if (crash >= 0 && frame >= crash + 60 * 5) break;
  }
  host.record = nullptr;
  ASSERT_GE(crash, 30) << "the runner never crashed";
  double steady = 0;
  for (int f = crash - 30; f < crash - 5; ++f) steady += level[f] / 25;
  ASSERT_GT(steady, 500.0) << "the run's music is not heard";
  // Down within a tenth of a second, and held there for the second after.
  double ducked = 0;
  for (int f = crash + 6; f < crash + 60; ++f) ducked = std::max(ducked, level[f]);
  EXPECT_LT(ducked, 0.36 * steady);
  EXPECT_GT(ducked, 0.2 * steady) << "ducked, not cut";
  // Back up once the crash and the revive prompt's opening have passed.
  double after = 0;
  for (int f = crash + 60 * 3; f < static_cast<int>(level.size()); ++f) after = std::max(after, level[f]);
  EXPECT_GT(after, 0.9 * steady);
}

TEST_F(GameBootTest, TurningTheMusicOffAndOnFadesWithoutAStep) {
  ASSERT_TRUE(hasLoopback);
  SkipGuide();
  SetEffects(false);
  const zv::AudioClip steady = SteadyClip(false);
  Modules::audioMenu = &steady;
  Modules::PlayAudioClipLoop(&steady, Modules::MusicTransform(nullptr));
  Click("ButtonSetting");
  Wait(2.5);  // the dialog's opening duck has passed
  std::vector<int16_t> heard;
  host.record = &heard;
  Wait(0.2);
  const size_t on = heard.size() / 2;
  Click("ButtonVolumeBG");
  Wait(1.2);
  const size_t off = heard.size() / 2;
  Click("ButtonVolumeBG");
  Wait(1.2);
  host.record = nullptr;
  const double full = std::abs(heard[2 * (on - 1)]);
  ASSERT_GT(full, 1000.0);
  double largestStep = 0, quietest = full;
  for (size_t f = 1; f < heard.size() / 2; ++f)
    largestStep = std::max(largestStep, std::fabs(static_cast<double>(heard[2 * f]) - heard[2 * f - 2]));
  for (size_t f = on; f < off; ++f) quietest = std::min(quietest, std::fabs(static_cast<double>(heard[2 * f])));
  EXPECT_LT(quietest, 0.01 * full) << "the music went off";
  EXPECT_NEAR(std::abs(heard[heard.size() - 2]), full, 0.02 * full) << "and came back";
  // A cut would drop the whole level within a few samples.
  EXPECT_LT(largestStep, full / 200) << "a click";
}

// The same seed gives the same run (score, coins, distance) with music and
// effects on as with both off: sound is drawn from the run, never into it.
TEST_F(GameBootTest, TheSameSeedGivesTheSameRunWithSoundOnOrOff) {
  AutopilotResult runs[2];
  for (int sound = 0; sound < 2; ++sound) {
    SCOPED_TRACE(sound ? "sound on" : "sound off");
    // A fresh profile each time, booted from the same seed.
    zv::KeyValueStore::Main().Close();
    std::filesystem::remove_all(dataDir);
    std::filesystem::create_directories(dataDir);
    SkipGuide();
    SetMusic(sound == 1);
    SetEffects(sound == 1);
    runs[sound] = RunAutopilot(host, 40.0);
    ASSERT_GT(runs[sound].distance, 0.0f);
  }
  EXPECT_EQ(runs[0].score, runs[1].score);
  EXPECT_EQ(runs[0].coins, runs[1].coins);
  EXPECT_EQ(runs[0].distance, runs[1].distance);
  EXPECT_EQ(runs[0].frames, runs[1].frames);
}

}  // namespace
