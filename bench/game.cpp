// The whole game headless for ten minutes of game time, played by the autopilot
// run after run: per-frame cost of logic, physics, animation and UI (no drawing)
// and peak memory. Its profile lives in a fresh temporary folder of its own, so
// runs at the same time never share one.
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/autopilot.h"
#include "app/game_host.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/device/device.h"
#include "platform/object/engine.h"
#include "platform/store/kv_store.h"
#include "platform/time/time.h"
#include "platform/core/screen.h"

namespace {

// A new folder under $TMPDIR (or /tmp), removed again when the bench ends.
class TemporaryFolder {
 public:
  TemporaryFolder() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/zorvane-bench-game-XXXXXX";
    if (::mkdtemp(pattern.data())) path_ = pattern;
  }
  ~TemporaryFolder() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace

int main() {
  zv::SetLogQuiet(true);
  zv::Random::Seed(7);
  const TemporaryFolder folder;
  if (folder.path().empty()) {
    std::perror("bench_game: no temporary folder");
    return 1;
  }
  zv::Device::SetDataFolder(folder.path());
  if (!zv::KeyValueStore::Main().Open(folder.path() + "/profile.sqlite")) {
    std::fprintf(stderr, "bench_game: the profile in %s cannot be opened\n", folder.path().c_str());
    return 1;
  }
  zv::Screen::width = 480;
  zv::Screen::height = 800;
  const double dt = 1.0 / 60.0;
  GameHost host(dt);
  std::string error;
  if (!host.Boot(error)) {
    std::fprintf(stderr, "bench_game: %s\n", error.c_str());
    zv::KeyValueStore::Main().Close();
    return 1;
  }
  std::vector<double> costs;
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
  double p99 = sorted[static_cast<size_t>(0.99 * static_cast<double>(sorted.size() - 1))];
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf("bench_game: %zu frames (%.0f s of game time), %d runs, %.0f s of them running\n", costs.size(),
              static_cast<double>(costs.size()) * dt, runs, runSeconds);
  std::printf("  mean %.3f ms/frame, p99 %.3f ms/frame, max %.3f ms, peak memory %.1f MB\n",
              sum / static_cast<double>(costs.size()), p99, sorted.back(), static_cast<double>(usage.ru_maxrss) / 1024.0);
  host.frameCosts = nullptr;
  zv::Engine::ResetForTests();
  zv::KeyValueStore::Main().Close();
  return 0;
}
