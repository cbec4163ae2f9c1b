// Cost of the track stream per frame (movement, recycling, the spread reset and
// the contents' fixed steps) at the shipped shown count, the pool build time, and
// the heap allocations made per frame once the pool is built.
#include <benchmark/benchmark.h>

// The counting operator new pairs with free(); gcc cannot see that through inlining.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

#include <atomic>
#include <cstdlib>
#include <new>

#include "platform/device/device.h"
#include "platform/object/engine.h"
#include "scenes/boundary_fill.h"
#include "state/modules.h"
#include "track/create_pool_terrains.h"
#include "track/segment_builder.h"
#include "track/terrain_controller.h"
#include "track/track_content.h"

static std::atomic<long> gAllocations{0};
void* operator new(size_t n) {
  ++gAllocations;
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }

namespace {
struct Track {
  TrackContent content;
  CreatePoolTerrains* pool = nullptr;
  TerrainController* controller = nullptr;
};

Track BuildTrack(bool meshes) {
  zv::Engine::ResetForTests();
  Modules::ResetForTests();
  scenes::InstallBoundary();  // the track's calls to the rest of the game, as the game fills them
  Modules::gameGuide = "NO";
  Track t;
  std::string error;
  if (!LoadTrackContent(zv::Device::contentFolder() + "/track", t.content, error)) std::abort();
  SegmentBuilder builder(t.content);
  builder.withMeshes = meshes;
  std::vector<zv::Ref<zv::GameObject>> templates;
  builder.BuildTemplates(nullptr, templates);
  zv::GameObject* poolGo = zv::Engine::Get().CreateGameObject("Pool");
  t.pool = poolGo->AddComponent<CreatePoolTerrains>();
  Modules::poolTerrains = poolGo;
  t.controller = zv::Engine::Get().CreateGameObject("MainCamera")->AddComponent<TerrainController>();
  ConfigureTrack(t.content, templates, *t.pool, t.controller);
  t.pool->CallStart();
  while (!t.pool->Done()) zv::Engine::Get().Tick(0.02);
  return t;
}
}  // namespace

static void BM_PoolBuild(benchmark::State& state) {
  for (auto _ : state) {
    Track t = BuildTrack(true);
    benchmark::DoNotOptimize(t.pool);
  }
}
BENCHMARK(BM_PoolBuild)->Unit(benchmark::kMillisecond)->Iterations(3);

static void BM_StreamFrame(benchmark::State& state) {
  Track t = BuildTrack(true);
  Modules::statusGame = StatusGame::play;
  Modules::speedGame = 1.5f;
  t.controller->ResetTerrain();
  for (int i = 0; i < 600; ++i) zv::Engine::Get().Tick(1.0 / 60.0);  // past the first allocations
  long before = gAllocations.load();
  long frames = 0;
  for (auto _ : state) {
    zv::Engine::Get().Tick(1.0 / 60.0);
    ++frames;
  }
  state.counters["allocs/frame"] = static_cast<double>(gAllocations.load() - before) / static_cast<double>(frames);
  state.counters["shown"] = static_cast<double>(t.controller->listShowTerrain.size());
}
BENCHMARK(BM_StreamFrame)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
