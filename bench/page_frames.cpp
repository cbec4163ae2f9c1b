// Frame times of the pages of the allocation play-through (app/play_through.h)
// drawn and swapped in a shown window at the wall clock's pace (--no-pace: back
// to back): one run with its power-ups, the crash, the high-score, mystery-box
// and rankings pages. At exit it prints the game's `--stats` line by page.
// scripts/measure-frames.sh runs it under Xvfb with software GL on the same two
// cores as the reference scene, for the page no recorded script reaches (the
// mystery boxes). Usage: bench_page_frames [--no-pace]
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "app/game_host.h"
#include "app/play_through.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/device/device.h"
#include "platform/object/engine.h"
#include "platform/render/renderer.h"
#include "platform/store/kv_store.h"
#include "platform/window/frame_stats.h"
#include "platform/window/window.h"
#include "state/save_load_data.h"

int main(int argc, char** argv) {
  const bool pace = !(argc == 2 && std::strcmp(argv[1], "--no-pace") == 0);
  if (argc > 2 || (argc == 2 && pace)) {
    std::fprintf(stderr, "usage: bench_page_frames [--no-pace]\n");
    return 2;
  }
  zv::SetLogQuiet(true);
  zv::Random::Seed(7);
  const std::string dir = (std::filesystem::temp_directory_path() / "zorvane-bench-pages").string();
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  zv::Device::SetDataFolder(dir);
  zv::KeyValueStore::Main().Open(dir + "/profile.sqlite");
  // A player past the first-run guide.
  SaveLoadData::khoaBiMat = SaveLoadData::DeviceKey(zv::Device::deviceUniqueIdentifier());
  SaveLoadData::SaveData("SaveGameGuide", "NO", true);
  zv::KeyValueStore::Main().Flush();
  zv::Window window;
  if (!window.Open(540, 960, "Zorvane pages", false)) {
    std::fprintf(stderr, "bench_page_frames: no window (run it under Xvfb)\n");
    return 2;
  }
  zv::Renderer::Get().EnsureSystem();
  zv::FrameStats stats;
  {
    GameHost host(1.0 / 60.0);
    host.realTime = pace;
    host.window = &window;
    std::string error;
    if (!host.Boot(error)) {
      std::fprintf(stderr, "bench_page_frames: %s\n", error.c_str());
      return 2;
    }
    host.stats = &stats;  // from the menu on: start-up is measured apart
    PlayThroughTheGame(host, 1);
    host.stats = nullptr;
  }
  std::printf("%s\n", stats.Summary().c_str());
  std::fflush(stdout);
  zv::Engine::ResetForTests();
  return 0;
}
