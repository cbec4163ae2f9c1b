// The whole game headless for ten minutes of game time, played by the autopilot
// run after run: per-frame cost of logic, physics, animation and UI (no drawing)
// and peak memory.
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "app/autopilot.h"
#include "app/game_host.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/object/engine.h"
#include "platform/store/kv_store.h"
#include "platform/time/time.h"
#include "platform/window/screen.h"

// Boots the game on an emptied store with a fixed random seed, then plays autopilot runs until the
// recorded frames add up to 600 s of game time. The host records frame costs in a shared vector
// whose size doubles as the clock, so each run is given only the time still left. The costs are
// then sorted for the percentile and the maximum.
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
  std::vector<double> costs;
  // 600 s at 60 Hz is 36,000 frames, so the vector need not grow, and copy itself, during a timed
  // frame.
  costs.reserve(40000);
  host.frameCosts = &costs;
  const double total = 600.0;
  int runs = 0;
  double runSeconds = 0;
  while (static_cast<double>(costs.size()) * dt < total) {
    double left = total - static_cast<double>(costs.size()) * dt;
    AutopilotResult r = RunAutopilot(host, left);
    runSeconds += r.seconds;
    ++runs;
  }
  std::vector<double> sorted = costs;
  std::sort(sorted.begin(), sorted.end());
  double sum = 0;
  for (double c : costs) sum += c;
  // The index is rounded down: with 36,000 costs, 0.99 * 35,999 gives element 35,639.
  double p99 = sorted[static_cast<size_t>(0.99 * static_cast<double>(sorted.size() - 1))];
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf("bench_game: %zu frames (%.0f s of game time), %d runs, %.0f s of them running\n", costs.size(),
              static_cast<double>(costs.size()) * dt, runs, runSeconds);
  std::printf("  mean %.3f ms/frame, p99 %.3f ms/frame, max %.3f ms, peak memory %.1f MB\n",
              sum / static_cast<double>(costs.size()), p99, sorted.back(), static_cast<double>(usage.ru_maxrss) / 1024.0);
  host.frameCosts = nullptr;
  zv::Engine::ResetForTests();
  return 0;
}
