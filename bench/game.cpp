// The whole game headless for ten minutes of game time under the autopilot:
// per-frame cost of logic, physics, animation and UI (no drawing), and peak memory.
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "app/autopilot.h"
#include "app/game_host.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/object/engine.h"
#include "platform/store/kv_store.h"
#include "platform/window/screen.h"
#include "state/modules.h"

int main() {
  zv::SetLogQuiet(true);
  zv::Random::Seed(7);
  zv::KeyValueStore::Main().Open("/tmp/zorvane-bench-game.sqlite");
  zv::KeyValueStore::Main().DeleteAll();
  zv::Screen::width = 480;
  zv::Screen::height = 800;
  const double dt = 1.0 / 60.0;
  GameHost host(dt);
  std::string error;
  if (!host.Boot(error)) {
    std::fprintf(stderr, "bench_game: %s\n", error.c_str());
    return 1;
  }
  const int frames = static_cast<int>(600.0 / dt);
  std::vector<double> costs;
  costs.reserve(static_cast<size_t>(frames));
  int runs = 0;
  for (int i = 0; i < frames; ++i) {
    // The autopilot starts a run from the menu and takes the pages back after one.
    if (Modules::statusGame == StatusGame::menu && host.ActivePage() == "ContainMainGame") {
      host.Click("ButtonPlay");
      ++runs;
    }
    auto t0 = std::chrono::steady_clock::now();
    host.Frames(1);
    auto t1 = std::chrono::steady_clock::now();
    costs.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    if (Modules::statusGame == StatusGame::over && host.ActivePage() == "ContainAchievement") host.Click("ButtonGoHome");
  }
  double sum = 0;
  for (double c : costs) sum += c;
  std::vector<double> sorted = costs;
  std::sort(sorted.begin(), sorted.end());
  double p99 = sorted[static_cast<size_t>(0.99 * static_cast<double>(sorted.size() - 1))];
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf("bench_game: %d frames (%.0f s of game time), %d runs started\n", frames, frames * dt, runs);
  std::printf("  mean %.3f ms/frame, p99 %.3f ms/frame, max %.3f ms, peak memory %.1f MB\n",
              sum / static_cast<double>(costs.size()), p99, sorted.back(), usage.ru_maxrss / 1024.0);
  zv::Engine::ResetForTests();
  return 0;
}
