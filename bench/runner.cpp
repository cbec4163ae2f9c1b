// The runner's frame: HeroController, its Animation and the physics step of its
// body on flat ground, with a lane change or jump every second.
#include <benchmark/benchmark.h>

#include "art/layers.h"
#include "platform/object/engine.h"
#include "platform/physics/physics.h"
#include "runner/hero_catalogue.h"
#include "runner/hero_controller.h"
#include "scenes/boundary_fill.h"
#include "state/modules.h"

static void BM_RunnerFrame(benchmark::State& state) {
  zv::Engine::ResetForTests();
  Modules::ResetForTests();
  scenes::InstallBoundary();  // the runner's calls to the rest of the game, as the game fills them
  std::string error;
  if (!HeroCatalogue::Load(error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  zv::Engine& e = zv::Engine::Get();
  zv::GameObject* ground = e.CreateGameObject("Ground");
  ground->layer = art::Layers::kTerrain;
  ground->transform.localPosition = {0, -0.5f, 0};
  ground->transform.localScale = {30, 1, 400};
  ground->AddComponent<zv::BoxCollider>();
  zv::GameObject* hero = zv::Instantiate(HeroCatalogue::heroes.front().get());
  hero->SetActive(true);
  HeroController* h = hero->GetComponent<HeroController>();
  Modules::mainCharacter = hero;
  Modules::statusGame = StatusGame::play;
  Modules::gameGuide = "NO";
  e.Tick(1.0 / 60.0);
  h->ReStart();
  int frame = 0;
  for (auto _ : state) {
    if (++frame % 60 == 0) {
      int k = (frame / 60) % 4;
      if (k == 0) h->MoveRight(true);
      else if (k == 1) h->MoveUp(true);
      else if (k == 2) h->MoveLeft(true);
      else h->MoveDown(true);
    }
    e.Tick(1.0 / 60.0);
  }
  zv::Engine::ResetForTests();
  Modules::ResetForTests();
}
BENCHMARK(BM_RunnerFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
