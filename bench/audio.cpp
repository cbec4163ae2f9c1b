// Start-up cost of the synthesiser (every effect clip, then each music loop), the
// per-frame cost of updating playing sources, and the cost of streaming a piece
// of the composed music: reading it at load, decoding one chunk, and a frame of
// a streaming source on the loopback device.
#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>

#include "art/sounds.h"
#include "platform/audio/audio.h"
#include "platform/audio/vorbis_stream.h"
#include "platform/core/log.h"
#include "platform/device/device.h"
#include "platform/object/engine.h"
#include "platform/object/game_object.h"

namespace {

void BM_SynthesiseEffects(benchmark::State& state) {
  for (auto _ : state)
    for (const std::string& name : art::ClipNames())
      if (!art::IsMusic(name)) benchmark::DoNotOptimize(art::RenderClip(name));
}
BENCHMARK(BM_SynthesiseEffects)->Unit(benchmark::kMillisecond);

void BM_SynthesiseMusic(benchmark::State& state) {
  const char* name = state.range(0) == 0 ? "audioBackgrond" : "audioRoadBonus";
  for (auto _ : state) benchmark::DoNotOptimize(art::RenderClip(name));
  state.SetLabel(name);
}
BENCHMARK(BM_SynthesiseMusic)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// 16 looping sources on the null device, one engine frame per iteration.
void BM_FrameWithSixteenSources(benchmark::State& state) {
  zv::Engine::ResetForTests();
  zv::AudioSystem::Get().Init();
  const zv::AudioClip* clip = art::Clip("EatCoin");
  for (int i = 0; i < 16; ++i) {
    zv::AudioSource* s = zv::Engine::Get().CreateGameObject("s")->AddComponent<zv::AudioSource>();
    s->clip = clip;
    s->loop = true;
    s->pitch = 1.0f + 0.05f * i;
    s->Play();
  }
  for (auto _ : state) zv::Engine::Get().Tick(1.0 / 60.0);
  zv::Engine::ResetForTests();
  zv::AudioSystem::Get().Shutdown();
}
BENCHMARK(BM_FrameWithSixteenSources)->Unit(benchmark::kMicrosecond);

// Reading a piece at load: the file into memory and its header (nothing is
// decoded until it plays).
void BM_ReadMusicFile(benchmark::State& state) {
  const std::string path = zv::Device::musicFolder() + "/run.ogg";
  zv::VorbisInfo info;
  std::string error;
  for (auto _ : state) {
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!zv::ReadVorbisInfo(bytes, info, error)) {
      state.SkipWithError("no music built");
      return;
    }
  }
}
BENCHMARK(BM_ReadMusicFile)->Unit(benchmark::kMicrosecond);

// One chunk of a streaming source (2048 stereo frames, 46 ms of music): what a
// refill costs; at 60 frames a second one comes every 2.8 frames.
void BM_DecodeMusicChunk(benchmark::State& state) {
  const zv::AudioClip* piece = zv::AudioSystem::Get().Music("run");
  if (!piece) {
    state.SkipWithError("no music built");
    return;
  }
  zv::VorbisStream stream;
  stream.Open(piece->encoded, true, piece->loopStart, piece->loopLength);
  std::vector<int16_t> chunk(2048 * 2);
  for (auto _ : state) benchmark::DoNotOptimize(stream.Read(chunk.data(), 2048));
}
BENCHMARK(BM_DecodeMusicChunk)->Unit(benchmark::kMicrosecond);

// A frame with the run's piece streaming: the engine frame (refills included)
// and the device mixing 1/60 s of it, on the loopback device.
void BM_FrameStreamingMusic(benchmark::State& state) {
  zv::Engine::ResetForTests();
  zv::AudioSystem& audio = zv::AudioSystem::Get();
  if (!audio.InitLoopback(44100)) {
    state.SkipWithError("no loopback device");
    return;
  }
  const zv::AudioClip* piece = audio.Music("run");
  if (!piece) {
    state.SkipWithError("no music built");
    return;
  }
  zv::AudioSource* s = zv::Engine::Get().CreateGameObject("music")->AddComponent<zv::AudioSource>();
  s->clip = piece;
  s->loop = true;
  s->music = true;
  if (state.range(0) == 1) s->Play();  // 0: the same frame without the music, to compare
  state.SetLabel(state.range(0) == 1 ? "streaming" : "silent");
  for (auto _ : state) {
    zv::Engine::Get().Tick(1.0 / 60.0);
    audio.RenderLoopback(735);
  }
  zv::Engine::ResetForTests();
  audio.Shutdown();
}
BENCHMARK(BM_FrameStreamingMusic)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  zv::SetLogQuiet(true);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
