// Animation sampling cost: 200 animated nodes (20 figures of 10 limbs, each limb with
// position, rotation and scale tracks), one frame of the animation pass per iteration.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/anim/anim_content.h"
#include "platform/anim/animation.h"
#include "platform/anim/animator.h"
#include "platform/core/log.h"
#include "platform/object/engine.h"
#include "platform/object/game_object.h"

using namespace zv;

namespace {

// Makes three tracks per limb, each with nine keys 0.1 s apart from 0 to 0.8 s. The path
// "Body/Limb0" and its siblings must agree with the names and nesting that BM_Sample200Nodes gives
// its objects; rename one side alone and the tracks have no node to drive.
std::shared_ptr<AnimationClip> LimbClip(int limbs) {
  auto clip = std::make_shared<AnimationClip>();
  clip->name = "run";
  clip->wrapMode = WrapMode::Loop;
  for (int l = 0; l < limbs; ++l) {
    std::string path = "Body/Limb" + std::to_string(l);
    for (AnimProperty p : {AnimProperty::Position, AnimProperty::Rotation, AnimProperty::Scale}) {
      AnimTrack t;
      t.path = path;
      t.property = p;
      // Even limbs are linear and odd ones smooth, so both kinds of interpolation count equally in
      // the measured time.
      t.interpolation = l % 2 ? Interpolation::Smooth : Interpolation::Linear;
      for (int k = 0; k <= 8; ++k) {
        AnimKey key;
        key.time = k * 0.1f;
        key.value[0] = p == AnimProperty::Scale ? 1.0f : k * 0.1f;
        // Rotation climbs 45 per key and reaches 360 at key 8, while scale stays at 1 in all three
        // values.
        key.value[1] = p == AnimProperty::Rotation ? k * 45.0f : 1.0f;
        key.value[2] = 1.0f;
        t.keys.push_back(key);
      }
      clip->tracks.push_back(t);
    }
  }
  // Falls halfway through the 0.8 s clip and names the method that Feet registers, so event
  // dispatch is part of the cost too.
  clip->events.push_back({0.4f, "Step", 0});
  clip->UpdateLength();
  return clip;
}

class Feet : public ComponentT<Feet> {
 public:
  int steps = 0;
  Feet() { Method("Step", &Feet::Step); }
  void Step() { ++steps; }
};

void BM_Sample200Nodes(benchmark::State& state) {
  SetLogQuiet(true);
  Engine::ResetForTests();
  Engine& e = Engine::Get();
  auto clip = LimbClip(10);
  for (int f = 0; f < 20; ++f) {
    GameObject* figure = e.CreateGameObject("figure");
    GameObject* body = e.CreateGameObject("Body", &figure->transform);
    for (int l = 0; l < 10; ++l) e.CreateGameObject("Limb" + std::to_string(l), &body->transform);
    figure->AddComponent<Feet>();
    auto* anim = figure->AddComponent<Animation>();
    anim->AddClip(clip);
    anim->Play("run");
  }
  // One untimed frame first, so the work of starting 20 new figures stays out of the results.
  e.Tick(1.0 / 60);
  // At 1/60 s a tick, 48 ticks cover the 0.8 s clip, so longer measurements go through the loop
  // point repeatedly.
  for (auto _ : state) e.Tick(1.0 / 60);
  state.counters["nodes"] = 200;
  Engine::ResetForTests();
}
BENCHMARK(BM_Sample200Nodes)->Unit(benchmark::kMicrosecond);

void BM_Dialogs20(benchmark::State& state) {
  SetLogQuiet(true);
  Engine::ResetForTests();
  Engine& e = Engine::Get();
  std::shared_ptr<const AnimatorController> ctl;
  if (std::string error = LoadControllerFile(AnimContentDir() + "dialog.controller.json", ctl); !error.empty()) {
    state.SkipWithError(error.c_str());
    return;
  }
  for (int i = 0; i < 20; ++i) {
    GameObject* d = e.CreateGameObject("dialog");
    e.CreateGameObject("Panel", &d->transform);
    auto* a = d->AddComponent<Animator>();
    a->controller = ctl;
    // The trigger is set before any tick and no untimed frame follows, so the response to it falls
    // inside the timed loop.
    a->SetTrigger("TriOpen");
  }
  for (auto _ : state) e.Tick(1.0 / 60);
  Engine::ResetForTests();
}
BENCHMARK(BM_Dialogs20)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
