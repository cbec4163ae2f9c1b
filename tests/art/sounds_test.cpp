// The game's sounds: every named clip made and audible, and one of them played
// through the loopback device.
#include <cmath>
#include <string>

#include "art/sounds.h"
#include "common/fixture.h"
#include "platform/audio/audio.h"

using namespace zv;

namespace {

// Root mean square in 16-bit sample units, over all channels together: {3000, -3000} gives 3000.
// An empty buffer gives 0 instead of a division by zero.
double Rms(const std::vector<int16_t>& samples) {
  double sum = 0;
  for (int16_t s : samples) sum += static_cast<double>(s) * s;
  return samples.empty() ? 0 : std::sqrt(sum / samples.size());
}

class SoundsTest : public zvtest::EngineTest {
 protected:
  // Also runs after the test that never opens the loopback device.
  void TearDown() override {
    zvtest::EngineTest::TearDown();
    AudioSystem::Get().Shutdown();
  }
  // Makes a source that is ready but not started. It only points at the clip, which must outlive
  // it.
  AudioSource* Source(const AudioClip* clip) {
    AudioSource* s = Create("sound")->AddComponent<AudioSource>();
    s->clip = clip;
    return s;
  }
};

TEST_F(SoundsTest, EveryNamedClipExistsAndIsNotSilent) {
  const char* names[] = {"audioBackgrond", "audioRoadBonus", "audioButton", "audioTapPlay", "audioOpenBox",
                         "audioSwipeMove", "audioSwipeUp", "audioSwipeDown", "audioUpSkis", "audioCollider",
                         "audioColliderDie", "audioSurprise", "audioShowMessage", "audioRocket", "audioCable",
                         "audioTrapoline", "audioBrokenGlass", "audioParReborn", "audioParColSkis",
                         "audioBonusText", "audioEatBonusBox", "EatCoin", "audioPowerUp", "audioPoStart",
                         "audioPoNear", "audioPoFar", "audioHighScore", "audioHorn", "audioHero001", "audioHero002",
                         "audioHero003", "audioHero004", "audioHero005", "audioHero006", "audioHero007"};
  art::MakeEffects();
  // With the lookups below, an equal count means there is no clip beyond this list; a new clip has
  // to be added here.
  EXPECT_EQ(art::ClipNames().size(), std::size(names));
  for (const char* name : names) {
    SCOPED_TRACE(name);
    const AudioClip* clip = art::Clip(name);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip, art::Clip(name));
    EXPECT_EQ(clip->name, name);
    EXPECT_GT(clip->length(), 0.02f);
    EXPECT_GT(Rms(clip->samples), 1000.0);
    int peak = 0;
    // Widened to int first, so -32768 becomes 32768 and fails the limit as well.
    for (int16_t s : clip->samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
    EXPECT_LT(peak, 32767) << "clipped";
    // Only these two are long. At four beats a bar, 8 bars are 32 beats: 16 s at 120 BPM and 13.7
    // s at 140, both above the 12 s floor.
    bool music = std::string(name) == "audioBackgrond" || std::string(name) == "audioRoadBonus";
    if (music) {
      EXPECT_GT(clip->length(), 12.0f);  // 8 bars at 120-140 BPM
    } else {
      EXPECT_LT(clip->length(), 1.5f);
    }
  }
  // The bonus loop is faster than the run loop.
  EXPECT_LT(art::Clip("audioRoadBonus")->length(), art::Clip("audioBackgrond")->length());
  EXPECT_EQ(art::Clip("noSuchClip"), nullptr);
}

TEST_F(SoundsTest, AGameClipGoesThroughTheDevice) {
  AudioSystem& audio = AudioSystem::Get();
  ASSERT_TRUE(audio.InitLoopback(44100));
  AudioSource* coin = Source(art::Clip("EatCoin"));
  coin->Play();
  std::vector<int16_t> out;
  // 4410 frames at 44100 Hz are a tenth of a second, after which the clip must still be playing.
  audio.RenderLoopback(4410, &out);
  EXPECT_TRUE(coin->playingOnDevice());
  EXPECT_GT(Rms(out), 1000.0);
}

}  // namespace
