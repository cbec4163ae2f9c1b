// Cost of the checked store: enciphering a long mission list, and a checked save
// and load through SQLite (each save is a durable commit).
#include <benchmark/benchmark.h>

#include <filesystem>

#include "platform/store/kv_store.h"
#include "state/save_load_data.h"

namespace {

const std::string kMissionList = [] {
  std::string s;
  for (int i = 0; i < 60; ++i) s += std::to_string(i % 7) + ";" + std::to_string(100 + i) + ";";
  return s;
}();

void BM_MaHoaVigenere(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(SaveLoadData::MaHoaVigenere(kMissionList, "0f3a9"));
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(kMissionList.size()));
}
BENCHMARK(BM_MaHoaVigenere);

void BM_CheckedSaveAndLoad(benchmark::State& state) {
  const std::string path = (std::filesystem::temp_directory_path() / "zv-bench-state.sqlite").string();
  zv::KeyValueStore::Main().Open(path);
  SaveLoadData::khoaBiMat = "0f3a9";
  for (auto _ : state) {
    SaveLoadData::SaveData("SaveDataMissions", kMissionList, true);
    benchmark::DoNotOptimize(SaveLoadData::LoadData("SaveDataMissions", true));
  }
  zv::KeyValueStore::Main().Close();
  std::filesystem::remove(path);
  std::filesystem::remove(path + "-wal");
  std::filesystem::remove(path + "-shm");
}
BENCHMARK(BM_CheckedSaveAndLoad);

}  // namespace

BENCHMARK_MAIN();
