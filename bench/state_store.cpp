// Cost of the checked store: enciphering a long mission list, a checked save and
// load through SQLite (each save is a durable commit), and opening a profile of
// the game's size (the checks that tell a profile from damage or another
// program's file run at every start). TMPDIR=/dev/shm leaves out the disk's
// sync, which dominates a save on a busy disk.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/store/kv_store.h"
#include "state/save_load_data.h"

namespace {

namespace fs = std::filesystem;

const std::string kMissionList = [] {
  std::string s;
  for (int i = 0; i < 60; ++i) s += std::to_string(i % 7) + ";" + std::to_string(100 + i) + ";";
  return s;
}();

// A folder of this run's own, so two runs at once never share a file.
struct BenchFolder {
  fs::path dir = fs::temp_directory_path() / ("zv-bench-state-" + std::to_string(::getpid()));
  BenchFolder() { fs::create_directories(dir); }
  ~BenchFolder() { fs::remove_all(dir); }
  std::string File() const { return (dir / "profile.sqlite").string(); }
};

void BM_MaHoaVigenere(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(SaveLoadData::MaHoaVigenere(kMissionList, "0f3a9"));
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(kMissionList.size()));
}
BENCHMARK(BM_MaHoaVigenere);

void BM_CheckedSaveAndLoad(benchmark::State& state) {
  BenchFolder folder;
  zv::KeyValueStore::Main().Open(folder.File());
  SaveLoadData::khoaBiMat = "0f3a9";
  for (auto _ : state) {
    SaveLoadData::SaveData("SaveDataMissions", kMissionList, true);
    benchmark::DoNotOptimize(SaveLoadData::LoadData("SaveDataMissions", true));
  }
  zv::KeyValueStore::Main().Close();
}
BENCHMARK(BM_CheckedSaveAndLoad);

// A save while another connection holds the write lock (as another program
// would): the save cannot reach the file and the game plays on. The first
// refused save, which waits for the lock, happens before the timing.
void BM_SaveWhileRefused(benchmark::State& state) {
  BenchFolder folder;
  zv::KeyValueStore::Main().Open(folder.File());
  SaveLoadData::khoaBiMat = "0f3a9";
  SaveLoadData::SaveData("SaveDataMissions", kMissionList, true);
  sqlite3* other = nullptr;
  sqlite3_open(folder.File().c_str(), &other);
  sqlite3_exec(other, "BEGIN EXCLUSIVE; UPDATE prefs SET svalue = svalue WHERE key = 'none';", nullptr, nullptr, nullptr);
  SaveLoadData::SaveData("SaveDataMissions", kMissionList, true);
  for (auto _ : state) SaveLoadData::SaveData("SaveDataMissions", kMissionList, true);
  sqlite3_exec(other, "ROLLBACK;", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  zv::KeyValueStore::Main().Close();
}
BENCHMARK(BM_SaveWhileRefused)->Iterations(20);

void BM_OpenProfile(benchmark::State& state) {
  BenchFolder folder;
  {
    zv::KeyValueStore store;
    store.Open(folder.File());
    for (int i = 0; i < 90; ++i) {
      store.SetString("SaveKey" + std::to_string(i), kMissionList.substr(0, 40));
      store.SetString("SaveKey" + std::to_string(i) + "mh", kMissionList.substr(0, 40));
    }
    store.Flush();
  }
  for (auto _ : state) {
    zv::KeyValueStore store;
    benchmark::DoNotOptimize(store.Open(folder.File()));
  }
}
BENCHMARK(BM_OpenProfile);

}  // namespace

BENCHMARK_MAIN();
