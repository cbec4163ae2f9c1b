// Heap allocations in the steady frames of the whole game loop. The booted game
// plays the allocation play-through (app/play_through.h: menu, runs with every
// timed power-up, pause, crash, revive prompt, end-of-run pages, bonus road) and
// no steady frame (app/play_situation.h) after its first run may allocate. The
// first run fills what the game keeps for later (spare power-up panels, worn
// models); frames that open a page, start a power-up or save are not steady.
// Three counted runs: the autopilot may crash one early, the others meet the rest.
// This program replaces the global operator new to count.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <map>
#include <new>
#include <string>
#include <vector>

#include "app/counting_new.h"
#include "app/play_situation.h"
#include "app/play_through.h"
#include "common/boot_fixture.h"
#include "platform/audio/audio.h"

namespace {

struct Tally {
  long steadyFrames = 0, allocations = 0;
};

// Plays through the fixture's booted game, counting the allocations of each
// frame (the sound mixed for it is not counted: the loopback stands in for the
// device's own thread).
class CountingHost : public GameHost {
 public:
  explicit CountingHost(zvtest::LoopbackHost& game) : GameHost(game.frameSeconds()), game_(game) {}

  void Frames(int count) override {
    zv::AudioSystem& audio = zv::AudioSystem::Get();
    const int samples = static_cast<int>(audio.loopbackSampleRate() * frameSeconds() + 0.5);
    for (int i = 0; i < count; ++i) {
      steady_.Before();
      const unsigned long before = zvalloc::count.load();
      game_.GameHost::Frames(1);
      const long made = static_cast<long>(zvalloc::count.load() - before);
      if (steady_.After() && counting) {
        Tally& t = tally[steady_.situation()];
        ++t.steadyFrames;
        t.allocations += made;
      }
      if (samples > 0) audio.RenderLoopback(samples, &sound_);
    }
  }
  std::string Swipe(const std::string& direction) override { return game_.Swipe(direction); }
  std::string DoubleTap() override { return game_.DoubleTap(); }
  std::string Tap(float x, float y) override { return game_.Tap(x, y); }
  std::string Key(const std::string& name) override { return game_.Key(name); }
  std::string Click(const std::string& objectName) override { return game_.Click(objectName); }
  nlohmann::json Dump() override { return game_.Dump(); }

  bool counting = false;
  std::map<std::string, Tally> tally;

 private:
  zvtest::LoopbackHost& game_;
  SteadyFrames steady_;
  std::vector<int16_t> sound_;
};

class SteadyAllocationsTest : public zvtest::GameBootTest {};

TEST_F(SteadyAllocationsTest, NoSteadyFrameAfterTheFirstRunAllocates) {
  SkipGuide();
  CountingHost player(host);
  // The first run makes what the game keeps for later; the others are counted.
  PlayThroughTheGame(player, 4, [&](int run) { player.counting = run >= 1; });
  // Every situation a player meets, with enough steady frames to mean something.
  for (const char* situation : {"menu", "run", "run, magnet", "run, sneakers", "run, jetpack", "run, hoverbike",
                                "run, 2x", "run, bonus road", "pause", "revive prompt", "ContainHighScore",
                                "ContainOpenBox", "ContainAchievement"}) {
    EXPECT_GE(player.tally[situation].steadyFrames, 60) << situation << " hardly met";
  }
  for (const auto& [situation, t] : player.tally)
    EXPECT_EQ(t.allocations, 0) << situation << ": " << t.allocations << " allocations in " << t.steadyFrames
                                << " steady frames";
}

}  // namespace
