// What recording costs: whole autopilot runs played with the recorder and
// without it, side by side in one process (mean frame cost), the recorder's own
// work per frame timed alone, and the size of the records per minute of play.
// Replaying is timed with the program itself: `taskset -c 1 zorvane --verify FILE`.
#include <unistd.h>

#include <chrono>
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
#include "platform/core/screen.h"
#include "state/modules.h"
#include "state/run_recorder.h"

int main() {
  zv::SetLogQuiet(true);
  zv::Random::Seed(7);
  std::string folder = (std::filesystem::temp_directory_path() / "zorvane-bench-record-XXXXXX").string();
  if (!::mkdtemp(folder.data())) return 1;
  zv::Device::SetDataFolder(folder);
  zv::KeyValueStore::Main().Open(folder + "/profile.sqlite");
  zv::Screen::width = 480;
  zv::Screen::height = 800;
  const double dt = 1.0 / 60.0;
  GameHost host(dt);
  std::string error;
  if (!host.Boot(error)) {
    std::fprintf(stderr, "bench_run_record: %s\n", error.c_str());
    return 1;
  }
  std::vector<double> costs;
  costs.reserve(200000);
  double sum[2] = {0, 0};
  long frames[2] = {0, 0};
  double bytes = 0, minutes = 0;
  // Alternate, so both halves meet the same mix of runs.
  for (int run = 0; run < 40; ++run) {
    const int on = run % 2;
    RunRecorder::enabled = on == 1;
    costs.clear();
    host.frameCosts = &costs;
    PlayWholeRun(host, 90);
    host.frameCosts = nullptr;
    for (double c : costs) sum[on] += c;
    frames[on] += static_cast<long>(costs.size());
    if (const RunRecord* last = RunRecorder::LastRecord(); on && last) {
      bytes += static_cast<double>(EncodeRunRecord(*last).size());
      minutes += last->result.seconds / 60.0;
    }
  }
  RunRecorder::enabled = true;
  std::printf("bench_run_record: whole runs, mean frame cost without recording %.4f ms (%ld frames), with %.4f ms (%ld frames)\n",
              sum[0] / static_cast<double>(frames[0]), frames[0], sum[1] / static_cast<double>(frames[1]), frames[1]);
  std::printf("  records: %.0f bytes per minute of play (%.1f minutes recorded)\n", bytes / minutes, minutes);
  // The recorder's own work per frame, alone: a frame's length and, every 30th, a digest.
  RunRecorder::MenuReset();
  const int n = 300000;
  const auto t0 = std::chrono::steady_clock::now();
  for (int i = 0; i < n; ++i) zv::Engine::onFrameBegin(dt);
  const double ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count() / n;
  std::printf("  the recorder's work alone: %.1f ns per frame\n", ns);
  zv::Engine::ResetForTests();
  zv::KeyValueStore::Main().Close();
  std::filesystem::remove_all(folder);
  return 0;
}
