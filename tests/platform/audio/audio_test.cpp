// Sound: sources keeping time by their own clock, and the loopback device mixing
// real samples deterministically.
#include <cmath>
#include <memory>
#include <string>

#include "common/fixture.h"
#include "platform/audio/audio.h"
#include "platform/object/game_object.h"
#include "platform/time/time.h"

using namespace zv;

namespace {

// A plain tone made by the test, not by the synthesiser.
AudioClip ToneClip(float seconds) {
  AudioClip clip;
  clip.name = "tone";
  clip.sampleRate = 44100;
  // Rounds rather than truncates, so a float product just under a whole number does not lose a
  // sample: 0.3 s gives 13230.
  clip.samples.resize(static_cast<size_t>(std::lround(seconds * clip.sampleRate)));
  // The peak of 12000 stays well inside the 16-bit range and gives an RMS near 8500, far above the
  // 1000 the device test asks for.
  for (size_t i = 0; i < clip.samples.size(); ++i)
    clip.samples[i] = static_cast<int16_t>(12000 * std::sin(2 * 3.14159265 * 440 * static_cast<double>(i) / 44100));
  return clip;
}

double Rms(const std::vector<int16_t>& samples) {
  double sum = 0;
  for (int16_t s : samples) sum += static_cast<double>(s) * s;
  // An empty buffer counts as silence, which also avoids dividing by zero.
  return samples.empty() ? 0 : std::sqrt(sum / samples.size());
}

class AudioTest : public zvtest::EngineTest {
 protected:
  void TearDown() override {
    zvtest::EngineTest::TearDown();
    // The audio system is shared between tests, so a loopback device opened by one would otherwise
    // still be there for the next. It is closed after the base class has torn down.
    AudioSystem::Get().Shutdown();
  }
  // The source stores the pointer it is given; the clip stays with the caller.
  AudioSource* Source(const AudioClip* clip, float pitch = 1.0f) {
    AudioSource* s = Create("sound")->AddComponent<AudioSource>();
    s->clip = clip;
    s->pitch = pitch;
    return s;
  }
};

TEST_F(AudioTest, SourcesKeepTimeByPitchWhateverTheDevice) {
  AudioClip clip = ToneClip(0.3f);
  AudioSource* normal = Source(&clip, 1.0f);
  AudioSource* slow = Source(&clip, 0.75f);
  AudioSource* looping = Source(&clip);
  looping->loop = true;
  AudioSource* empty = Source(nullptr);
  for (AudioSource* s : {normal, slow, looping, empty}) s->Play();
  EXPECT_TRUE(normal->isPlaying());
  EXPECT_FALSE(empty->isPlaying()) << "no clip plays nothing";

  struct Step {
    double until;  // seconds since Play
    bool normal, slow;
  };
  // The times lie on either side of the two ends: 0.3 s at normal pitch and 0.3 / 0.75 = 0.4 s for
  // the slow one.
  const Step steps[] = {{0.1, true, true}, {0.28, true, true}, {0.32, false, true}, {0.38, false, true}, {0.42, false, false}};
  double elapsed = 0;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.until);
    // Run takes a duration, not a point in time, so the time already covered is subtracted.
    Run(step.until - elapsed, 1.0 / 100.0);
    elapsed = step.until;
    EXPECT_EQ(normal->isPlaying(), step.normal);
    EXPECT_EQ(slow->isPlaying(), step.slow);
    EXPECT_TRUE(looping->isPlaying());
  }
  EXPECT_NEAR(looping->time(), 0.12f, 0.02f);  // 0.42 wrapped once

  // Play starts over; Stop stops; a disabled source stops.
  normal->Play();
  Run(0.1, 1.0 / 100.0);
  // The tolerance is just over one 10 ms frame.
  EXPECT_NEAR(normal->time(), 0.1f, 0.011f);
  normal->Play();
  EXPECT_FLOAT_EQ(normal->time(), 0.0f);
  normal->Stop();
  EXPECT_FALSE(normal->isPlaying());
  looping->SetEnabled(false);
  EXPECT_FALSE(looping->isPlaying());
}

TEST_F(AudioTest, PausedGameKeepsUnscaledSoundsRunning) {
  AudioClip clip = ToneClip(0.3f);
  AudioSource* ui = Source(&clip);
  AudioSource* world = Source(&clip);
  // Only this source is changed; the other shows that ignoring the time scale is the default.
  world->ignoreTimeScale = false;
  ui->Play();
  world->Play();
  Time::timeScale = 0;
  Run(0.5, 1.0 / 100.0);
  EXPECT_FALSE(ui->isPlaying()) << "unscaled: ends during the pause";
  EXPECT_TRUE(world->isPlaying()) << "scaled: holds during the pause";
  Time::timeScale = 1;
  // The world sound made no progress during the pause, so it needs its whole 0.3 s now.
  Run(0.35, 1.0 / 100.0);
  EXPECT_FALSE(world->isPlaying());
}

TEST_F(AudioTest, CopiesGetTheirOwnSource) {
  AudioClip clip = ToneClip(0.3f);
  AudioSource* a = Source(&clip, 0.5f);
  a->loop = true;
  a->Play();
  GameObject* copy = Instantiate(a->gameObject());
  AudioSource* b = copy->GetComponent<AudioSource>();
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->clip, &clip);
  EXPECT_FLOAT_EQ(b->pitch, 0.5f);
  // The settings are copied but not the playing state, although the original was playing.
  EXPECT_FALSE(b->isPlaying());
  b->Play();
  Destroy(a->gameObject());
  // Gives the destruction frames to take effect, so that b is seen playing on without the
  // original.
  Frames(2);
  EXPECT_TRUE(b->isPlaying());
}

// Renders the loopback device in 10 ms steps until both sources have stopped;
// returns the moment each stopped and the mixed samples.
struct LoopbackRun {
  // -1 means not stopped yet, and it remains if the source never stops.
  double normalEnd = -1, slowEnd = -1;
  std::vector<int16_t> mix;
};
LoopbackRun RenderUntilStopped(AudioSource* normal, AudioSource* slow) {
  LoopbackRun run;
  const int rate = AudioSystem::Get().loopbackSampleRate();
  const int chunk = rate / 100;
  std::vector<int16_t> block;
  normal->Play();
  slow->Play();
  // At most 100 steps, one second of sound, so a source that never ends fails the checks instead
  // of hanging the test.
  for (int i = 1; i <= 100 && (run.normalEnd < 0 || run.slowEnd < 0); ++i) {
    AudioSystem::Get().RenderLoopback(chunk, &block);
    run.mix.insert(run.mix.end(), block.begin(), block.end());
    // The time at the end of the block, so a stop is noticed up to 10 ms late; the callers'
    // tolerance of 15 ms covers that.
    double t = static_cast<double>(i * chunk) / rate;
    if (run.normalEnd < 0 && !normal->playingOnDevice()) run.normalEnd = t;
    if (run.slowEnd < 0 && !slow->playingOnDevice()) run.slowEnd = t;
  }
  return run;
}

TEST_F(AudioTest, LoopbackDevicePlaysAndStopsAtTheClipsEndPerPitch) {
  AudioSystem& audio = AudioSystem::Get();
  ASSERT_TRUE(audio.InitLoopback(44100));
  ASSERT_TRUE(audio.hasDevice());
  AudioClip clip = ToneClip(0.3f);
  AudioSource* normal = Source(&clip, 1.0f);
  AudioSource* slow = Source(&clip, 0.75f);

  LoopbackRun first = RenderUntilStopped(normal, slow);
  EXPECT_NEAR(first.normalEnd, 0.30, 0.015);
  EXPECT_NEAR(first.slowEnd, 0.40, 0.015);
  // Sound while playing, silence once both are done.
  std::vector<int16_t> early(first.mix.begin(), first.mix.begin() + 44100 / 10 * 2);
  EXPECT_GT(Rms(early), 1000.0);
  std::vector<int16_t> after;
  audio.RenderLoopback(4410, &after);
  EXPECT_LT(Rms(after), 1.0);

  // The same again, sample for sample.
  LoopbackRun second = RenderUntilStopped(normal, slow);
  EXPECT_EQ(second.normalEnd, first.normalEnd);
  EXPECT_EQ(second.slowEnd, first.slowEnd);
  // Exact equality is intended: Play has to restart both sources with nothing left over from the
  // first run.
  EXPECT_EQ(second.mix, first.mix);

  // A clip the audio system keeps goes through the device too.
  const AudioClip* kept = audio.KeepClip(std::make_unique<AudioClip>(ToneClip(0.2f)));
  // Both clips are named "tone", so the second call hands back the first clip and the shorter one
  // is not used.
  EXPECT_EQ(audio.KeepClip(std::make_unique<AudioClip>(ToneClip(0.1f))), kept) << "one clip per name";
  AudioSource* tone = Source(kept);
  tone->Play();
  std::vector<int16_t> out;
  // No engine frame is run here; rendering alone moves the sound on.
  audio.RenderLoopback(4410, &out);
  EXPECT_TRUE(tone->playingOnDevice());
  EXPECT_GT(Rms(out), 1000.0);
}

}  // namespace
