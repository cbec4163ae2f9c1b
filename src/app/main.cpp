// Entry point: parses the command line, opens the saved data and starts windowed
// play or a headless run.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "app/demo.h"
#include "runner/run_demo.h"
#include "track/track_demo.h"
#include "platform/audio/audio.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/device/device.h"
#include "platform/object/engine.h"
#include "platform/store/kv_store.h"
#include "app/game_host.h"
#include "app/options.h"

namespace {

void OpenSavedData(const AppOptions& o) {
  if (!o.dataDir.empty()) zv::Device::SetDataFolder(o.dataDir);
  std::string file = zv::Device::dataFolder() + "/" +
                     zv::Device::config().value("storeFileName", std::string("profile.sqlite"));
  if (o.fresh && std::filesystem::exists(file)) {
    std::error_code ec;
    std::filesystem::rename(file, file + ".old", ec);
    for (const char* s : {"-wal", "-shm"}) std::filesystem::remove(file + s, ec);
  }
  zv::KeyValueStore::Main().Open(file);
}

zv::DemoOptions DemoOptionsFrom(const AppOptions& o) {
  zv::DemoOptions d;
  d.headless = o.headless;
  d.fullscreen = o.fullscreen;
  d.width = o.width;
  d.height = o.height;
  d.screenshotPath = o.screenshot;
  d.screenshotFrame = o.screenshotFrame;
  if (o.headless && o.screenshot.empty()) d.frames = static_cast<int>(o.seconds / o.dt);
  return d;
}

}  // namespace

int main(int argc, char** argv) {
  // Close the sound device on every way out, before the library's own clean-up runs.
  struct AudioShutdown {
    ~AudioShutdown() { zv::AudioSystem::Get().Shutdown(); }
  } audioShutdown;
  AppOptions options;
  std::string error;
  if (!ParseOptions(argc, argv, options, error)) {
    std::fprintf(stderr, "zorvane: %s\n", error.c_str());
    return 2;
  }
  if (options.help) {
    PrintHelp();
    return 0;
  }
  zv::Random::Seed(options.seed >= 0 ? static_cast<uint64_t>(options.seed)
                                     : static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
  OpenSavedData(options);
  if (options.demo == "scene") return zv::RunDemo(DemoOptionsFrom(options));
  if (options.demo == "track") {
    TrackDemoOptions t;
    t.headless = options.headless;
    t.width = options.width;
    t.height = options.height;
    t.scene = options.scene;
    t.screenshotPath = options.screenshot;
    t.screenshotFrame = options.screenshotFrame;
    if (options.headless && options.screenshot.empty()) t.frames = static_cast<int>(options.seconds / options.dt);
    return RunTrackDemo(t);
  }
  if (options.demo == "run") {
    RunDemoOptions r;
    r.headless = options.headless;
    r.width = options.width;
    r.height = options.height;
    r.seconds = options.seconds;
    r.scene = options.scene;
    r.scripted = options.headless;
    r.screenshotPath = options.screenshot;
    r.screenshotFrame = options.screenshotFrame;
    if (options.seed >= 0) r.seed = static_cast<unsigned>(options.seed);
    return RunRunnerDemo(r);
  }
  if (!options.screenshot.empty()) return ScreenshotGame(options);
  if (options.headless) return RunHeadlessGame(options);
  return PlayGameWindowed(options);
}
