// Cost of the runtime's frame loop, delayed calls and a store save with flush.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "platform/core/log.h"
#include "platform/object/engine.h"
#include "platform/store/kv_store.h"

using namespace zv;

namespace {

class Busy : public ComponentT<Busy> {
 public:
  float acc = 0;
  void Update() override { acc += Time::deltaTime; }
  void FixedUpdate() override { acc -= Time::deltaTime * 0.5f; }
};

class Caller : public ComponentT<Caller> {
 public:
  int calls = 0;
  Caller() { Method("Hit", &Caller::Hit); }
  void Hit() { ++calls; }
};

// One 60 Hz frame (about one fixed step) with 5,000 active components.
void BM_FrameWith5000Components(benchmark::State& state) {
  SetLogQuiet(true);
  Engine::ResetForTests();
  Engine& e = Engine::Get();
  for (int i = 0; i < 5000; ++i) e.CreateGameObject("busy")->AddComponent<Busy>();
  e.Tick(1.0 / 60.0);
  for (auto _ : state) e.Tick(1.0 / 60.0);
  state.SetItemsProcessed(state.iterations() * 5000);
  Engine::ResetForTests();
}
BENCHMARK(BM_FrameWith5000Components)->Unit(benchmark::kMicrosecond);

// Scheduling 10,000 delayed calls and running them all in one frame.
void BM_TenThousandDelayedCalls(benchmark::State& state) {
  SetLogQuiet(true);
  Engine::ResetForTests();
  Engine& e = Engine::Get();
  std::vector<Caller*> callers;
  for (int i = 0; i < 100; ++i) callers.push_back(e.CreateGameObject("c")->AddComponent<Caller>());
  e.Tick(0.01);
  for (auto _ : state) {
    for (int i = 0; i < 10000; ++i) callers[i % 100]->Invoke("Hit", 0.001f * (i % 7));
    e.Tick(0.01);
  }
  state.SetItemsProcessed(state.iterations() * 10000);
  Engine::ResetForTests();
}
BENCHMARK(BM_TenThousandDelayedCalls)->Unit(benchmark::kMillisecond);

// One profile value saved and flushed (a durable commit).
void BM_StoreSaveWithFlush(benchmark::State& state) {
  SetLogQuiet(true);
  std::string dir = std::filesystem::temp_directory_path() / ("zv-bench-" + std::to_string(getpid()));
  std::filesystem::remove_all(dir);
  KeyValueStore s;
  s.Open(dir + "/profile.sqlite");
  int i = 0;
  for (auto _ : state) {
    s.SetString("SaveCoin", std::to_string(++i));
    s.SetString("SaveCoinmh", std::to_string(i * 7));
    benchmark::DoNotOptimize(s.Flush());
  }
  s.Close();
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_StoreSaveWithFlush)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
