// Start-up cost of the synthesiser (every effect clip, then each music loop) and
// the per-frame cost of updating playing sources.
#include <benchmark/benchmark.h>

#include "platform/audio/audio.h"
#include "platform/audio/synth.h"
#include "platform/core/log.h"
#include "platform/object/engine.h"
#include "platform/object/game_object.h"

namespace {

// Times rendering of synthesised clips and engine frames with playing sources. The two synthesis
// benchmarks call the renderer directly and need no engine; the source benchmark starts the audio
// system, attaches sources that share one clip to fresh objects, and ticks the engine.
void BM_SynthesiseEffects(benchmark::State& state) {
  for (auto _ : state)
    for (const std::string& name : zv::synth::ClipNames())
      if (!zv::synth::IsMusic(name)) benchmark::DoNotOptimize(zv::synth::RenderClip(name));
}
BENCHMARK(BM_SynthesiseEffects)->Unit(benchmark::kMillisecond);

void BM_SynthesiseMusic(benchmark::State& state) {
  // Argument 0 picks the first loop and 1 the second; the label puts the name in the report.
  const char* name = state.range(0) == 0 ? "audioBackgrond" : "audioRoadBonus";
  for (auto _ : state) benchmark::DoNotOptimize(zv::synth::RenderClip(name));
  state.SetLabel(name);
}
BENCHMARK(BM_SynthesiseMusic)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// 16 looping sources on the null device, one engine frame per iteration.
void BM_FrameWithSixteenSources(benchmark::State& state) {
  zv::Engine::ResetForTests();
  zv::AudioSystem::Get().Init();
  const zv::AudioClip* clip = zv::AudioSystem::Get().Clip("EatCoin");
  for (int i = 0; i < 16; ++i) {
    zv::AudioSource* s = zv::Engine::Get().CreateGameObject("s")->AddComponent<zv::AudioSource>();
    s->clip = clip;
    s->loop = true;
    // Pitches run from 1.0 to 1.75, so no two sources advance at the same rate.
    s->pitch = 1.0f + 0.05f * i;
    s->Play();
  }
  for (auto _ : state) zv::Engine::Get().Tick(1.0 / 60.0);
  // The engine is reset before the audio system shuts down, so the sources go first.
  zv::Engine::ResetForTests();
  zv::AudioSystem::Get().Shutdown();
}
BENCHMARK(BM_FrameWithSixteenSources)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  zv::SetLogQuiet(true);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
