// The composed music as the build renders it: every piece and stinger is there
// and decodes, the pieces sit within 1 LU of each other (integrated loudness as
// ITU-R BS.1770 measures it), and a streamed piece goes round its loop on the
// loopback device continuing the waveform, with its clock following.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "common/fixture.h"
#include "platform/audio/audio.h"
#include "platform/audio/vorbis_stream.h"
#include "platform/object/game_object.h"

using namespace zv;

namespace {

const char* const kPieces[] = {"menu", "run", "bonus_road"};
const char* const kStingers[] = {"stinger_high_score", "stinger_box", "stinger_revive"};

// One biquad section, direct form I.
struct Biquad {
  double b0, b1, b2, a1, a2;
  double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  double operator()(double x) {
    double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
    x2 = x1, x1 = x, y2 = y1, y1 = y;
    return y;
  }
};

// Integrated loudness (LUFS) of interleaved stereo: K-weighting (the BS.1770
// shelf and high-pass, made for this rate), 400 ms blocks every 100 ms, the
// absolute gate at -70 LUFS and the relative gate 10 LU below.
double IntegratedLoudness(const std::vector<int16_t>& stereo, int rate) {
  const double pi = 3.14159265358979323846;
  auto shelf = [&] {
    const double k = std::tan(pi * 1681.974450955533 / rate), q = 0.7071752369554196;
    const double vh = std::pow(10.0, 3.999843853973347 / 20.0), vb = std::pow(vh, 0.4996667741545416);
    const double a0 = 1 + k / q + k * k;
    return Biquad{(vh + vb * k / q + k * k) / a0, 2 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
                  2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0};
  };
  auto highpass = [&] {
    const double k = std::tan(pi * 38.13547087602444 / rate), q = 0.5003270373238773;
    const double a0 = 1 + k / q + k * k;
    return Biquad{1, -2, 1, 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0};
  };
  const size_t frames = stereo.size() / 2, step = static_cast<size_t>(rate) / 10;
  std::vector<double> power(frames / step + 1, 0.0);  // K-weighted energy per 100 ms
  for (int c = 0; c < 2; ++c) {
    Biquad s = shelf(), h = highpass();
    for (size_t i = 0; i < frames; ++i) {
      double y = h(s(stereo[2 * i + c] / 32768.0));
      power[i / step] += y * y;
    }
  }
  std::vector<double> blocks;
  for (size_t b = 0; b + 4 <= frames / step; ++b)
    blocks.push_back((power[b] + power[b + 1] + power[b + 2] + power[b + 3]) / (4.0 * step));
  auto lufs = [](double p) { return -0.691 + 10 * std::log10(p); };
  auto gatedMean = [&](double gate) {
    double sum = 0;
    int n = 0;
    for (double p : blocks)
      if (p > 0 && lufs(p) > gate) sum += p, ++n;
    return n ? sum / n : 0.0;
  };
  const double relative = lufs(gatedMean(-70.0)) - 10.0;
  return lufs(gatedMean(std::max(-70.0, relative)));
}

std::vector<int16_t> Decoded(const AudioClip& clip) {
  std::vector<int16_t> pcm;
  std::string error;
  EXPECT_TRUE(DecodeVorbis(clip.encoded, pcm, error)) << clip.name << ": " << error;
  return pcm;
}

class MusicTest : public zvtest::EngineTest {
 protected:
  void TearDown() override {
    zvtest::EngineTest::TearDown();
    AudioSystem::Get().Shutdown();
  }
};

TEST_F(MusicTest, EveryPieceAndStingerIsBuiltAndDecodes) {
  AudioSystem& audio = AudioSystem::Get();
  for (const char* name : kPieces) {
    SCOPED_TRACE(name);
    const AudioClip* piece = audio.Music(name);
    ASSERT_NE(piece, nullptr) << "not rendered into " << ZV_MUSIC_DIR;
    EXPECT_EQ(piece, audio.Music(name)) << "read once";
    EXPECT_TRUE(piece->streamed());
    EXPECT_EQ(piece->channels, 2);
    EXPECT_EQ(piece->sampleRate, 44100);
    EXPECT_GE(piece->length(), 90.0f);
    // An intro played once, then a loop of at least 80 s that ends with the file.
    EXPECT_GT(piece->loopStart, 0u);
    EXPECT_GE(static_cast<float>(piece->loopLength) / piece->sampleRate, 80.0f);
    EXPECT_EQ(piece->loopStart + piece->loopLength, piece->frames());
    EXPECT_EQ(Decoded(*piece).size(), piece->frames() * 2);
  }
  for (const char* name : kStingers) {
    SCOPED_TRACE(name);
    const AudioClip* stinger = audio.Music(name);
    ASSERT_NE(stinger, nullptr);
    EXPECT_FALSE(stinger->streamed()) << "short: decoded at load";
    EXPECT_GT(stinger->length(), 1.0f);
    EXPECT_LT(stinger->length(), 5.0f);
    int peak = 0;
    for (int16_t s : stinger->samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
    EXPECT_GT(peak, 3000);
    EXPECT_LT(peak, 32767) << "clipped";
  }
  EXPECT_EQ(audio.Music("no_such_piece"), nullptr);
}

TEST_F(MusicTest, ThePiecesAreWithinOneLoudnessUnitOfEachOther) {
  double quietest = 0, loudest = -100;
  for (const char* name : kPieces) {
    const AudioClip* piece = AudioSystem::Get().Music(name);
    ASSERT_NE(piece, nullptr) << name;
    const double lufs = IntegratedLoudness(Decoded(*piece), piece->sampleRate);
    RecordProperty(std::string(name) + "_lufs", std::to_string(lufs));
    EXPECT_GT(lufs, -24.0) << name;
    EXPECT_LT(lufs, -12.0) << name;
    quietest = std::min(quietest, lufs);
    loudest = std::max(loudest, lufs);
  }
  EXPECT_LE(loudest - quietest, 1.0);
}

TEST_F(MusicTest, AStreamedPieceGoesRoundItsLoopContinuingTheWaveform) {
  AudioSystem& audio = AudioSystem::Get();
  ASSERT_TRUE(audio.InitLoopback(44100));
  const AudioClip* piece = audio.Music("menu");
  ASSERT_NE(piece, nullptr);
  const std::vector<int16_t> file = Decoded(*piece);
  const size_t end = piece->frames(), start = piece->loopStart;
  // What a player should hear: the file, then the loop from its start again.
  auto expected = [&](size_t n) {
    size_t at = n < end ? n : start + (n - end);
    return static_cast<double>(file[2 * at]) + file[2 * at + 1];
  };

  AudioSource* source = Create("music")->AddComponent<AudioSource>();
  source->clip = piece;
  source->loop = true;
  source->Play();
  const int perFrame = 735;  // 1/60 s
  const size_t wanted = end + 44100;
  std::vector<double> heard;  // left + right
  heard.reserve(wanted + perFrame);
  std::vector<int16_t> block;
  float clockAfterSeam = -1;
  while (heard.size() < wanted) {
    Frames(1);
    audio.RenderLoopback(perFrame, &block);
    for (size_t i = 0; i + 1 < block.size(); i += 2) heard.push_back(static_cast<double>(block[i]) + block[i + 1]);
    if (clockAfterSeam < 0 && heard.size() >= end + 22050) clockAfterSeam = source->time();
  }
  EXPECT_TRUE(source->playingOnDevice());
  EXPECT_NEAR(clockAfterSeam, static_cast<float>(start + 22050) / 44100, 0.05f) << "the clock went round to the loop's start";

  // The device's gain for this source, fitted on the second before the seam.
  double xy = 0, xx = 0;
  for (size_t n = end - 44100; n < end; ++n) xy += heard[n] * expected(n), xx += expected(n) * expected(n);
  ASSERT_GT(xx, 0);
  const double gain = xy / xx;
  EXPECT_GT(gain, 0.3);
  // Within a few per cent of the expected waveform on both sides of the seam.
  auto mismatch = [&](size_t from, size_t to) {
    double error = 0, signal = 0;
    for (size_t n = from; n < to; ++n) {
      const double e = heard[n] - gain * expected(n);
      error += e * e, signal += gain * gain * expected(n) * expected(n);
    }
    return std::sqrt(error / signal);
  };
  EXPECT_LT(mismatch(end - 22050, end), 0.05) << "before the loop point";
  EXPECT_LT(mismatch(end, end + 22050), 0.05) << "after the loop point";
  EXPECT_LT(mismatch(end - 64, end + 64), 0.05) << "across the loop point";
  // No click: the steps between samples at the seam are like those around it.
  double around = 0, seam = 0;
  for (size_t n = end - 4410; n < end + 4410; ++n) {
    const double step = std::fabs(heard[n + 1] - heard[n]);
    const bool atSeam = n + 8 >= end && n < end + 8;
    double& largest = atSeam ? seam : around;
    largest = std::max(largest, step);
  }
  EXPECT_LE(seam, around);
}

}  // namespace
