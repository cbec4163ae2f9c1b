// The game booted the way the program boots it: a fresh profile in its own data
// folder (real SQLite), the loopback sound device, the loading scene, a tap, the
// main scene. Tests that span pages, runs or start-up play through this fixture,
// run after run, so they meet what players meet: pools and sound filled by the
// game itself, the menu rebuilt after Home, totals read back after a relaunch.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "app/game_host.h"
#include "platform/audio/audio.h"

namespace zvtest {

// The headless game host that also mixes the loopback device as game time
// passes, counting the samples that carry sound.
class LoopbackHost : public GameHost {
 public:
  using GameHost::GameHost;
  void Frames(int count) override;
  long loudFrames = 0;  // stereo frames above a whisper since the last reset
  // When set, every stereo frame mixed is added to it.
  std::vector<int16_t>* record = nullptr;
  // Names of the clips the effect players started since the last reset.
  std::set<std::string> startedClips;

 private:
  void NoteStartedClips();
  std::vector<const zv::AudioClip*> lastClip_;
  std::vector<float> lastTime_;
};

class GameBootTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Closes the game and starts it again on the same profile, as a player
  // reopening it would.
  void Relaunch();
  // Relaunches as a first launch: no consent answer stored, and the boot stops
  // with the consent dialog up for the test to answer.
  void FirstLaunchAskingConsent();
  // A profile that has seen the first-run guide (set before the next boot).
  void SkipGuide();

  void Wait(double seconds);
  // Presses the first active button of that name; fails the test when none is.
  void Click(const std::string& name);
  // From the menu: play, then wait until the runner's intro has ended.
  void Play();
  // Waits in the run, steering nowhere, until the runner crashes (or the time runs out).
  bool WaitForCrash(double seconds = 60);
  // After a crash: lets the revive prompt run out and moves through the
  // end-of-run pages (first-loss bonus, high score, mystery box, rankings) with
  // `home` (or play again) until the menu is back; false when it never comes.
  // `onPage` is told each page as it comes up.
  bool FinishRun(bool playAgain = false, const std::function<void(const std::string& page)>& onPage = {});
  // The state as the script driver dumps it.
  nlohmann::json Dump() { return host.Dump(); }
  // Stereo frames with sound mixed since the last call.
  long TakeLoudFrames();
  // Clips the effect players started since the last call.
  std::set<std::string> TakeStartedClips();
  // Music on or off as the settings button sets it (it fades).
  void SetMusic(bool on);
  // Effects on or off (the setting's field).
  void SetEffects(bool on);
  // The player the music loops on; nullptr before start-up made it.
  zv::AudioSource* MusicPlayer();
  // Puts a copy of a pickup template (content/items names: "key", "coin"...)
  // where the runner is, so the runner takes it in the next physics step.
  void PlacePickupOnRunner(const std::string& name);

  // Runs at every boot, after the engine was reset and before the game starts:
  // a test with a window sets the screen's size and adds the renderer here.
  virtual void BeforeBoot() {}

  LoopbackHost host;
  std::string dataDir;
  bool hasLoopback = false;

 private:
  void Boot();
  bool skipGuide_ = false;
};

}  // namespace zvtest
