// Entry point: parses the command line, opens the saved data and starts windowed
// play or a headless run.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>

#include "app/demo.h"
#include "app/run_demo.h"
#include "app/track_demo.h"
#include "platform/audio/audio.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/device/device.h"
#include "platform/object/engine.h"
#include "platform/store/kv_store.h"
#include "app/game_host.h"
#include "app/items_demo.h"
#include "app/options.h"
#include "app/run_check.h"
#include "state/run_recorder.h"
#include "app/run_trace.h"
#include "pursuer/score_service.h"
#ifdef __EMSCRIPTEN__
#include "platform/web/browser.h"
#endif

namespace {

// A launch's seed when none is given: the system's entropy mixed with the clock.
// The clock alone is coarse in a browser, where many players would share a seed,
// and the score service takes each run from one account only.
uint64_t LaunchSeed() {
  std::random_device device;
  const uint64_t entropy = (static_cast<uint64_t>(device()) << 32) ^ device();
  return entropy ^ static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}

// Settles where the profile lives before opening the main store. The folder override has to come
// first because the file path is built from dataFolder().
void OpenSavedData(const AppOptions& o) {
  if (!o.dataDir.empty()) zv::Device::SetDataFolder(o.dataDir);
  const std::string file = zv::Device::dataFolder() + "/" + zv::Device::storeFileName();
  std::error_code ec;
  if (o.fresh && std::filesystem::exists(file, ec)) {
    // The old profile is kept whole: its journal may hold its latest commits, so it
    // moves along (and the journal of an older kept profile goes with that profile).
    const std::string kept = file + ".old";
    // Leftover journals of the earlier kept profile must go first: if the current profile has none
    // to move, they would end up beside a database they don't belong to.
    for (const char* s : {"-wal", "-shm"}) std::filesystem::remove(kept + s, ec);
    std::filesystem::rename(file, kept, ec);
    // The existence check reports into its own code, so it can't overwrite a rename error held in
    // ec. Once a rename has failed, no further journal is moved.
    for (const char* s : {"-wal", "-shm"}) {
      std::error_code absent;
      if (!ec && std::filesystem::exists(file + s, absent)) std::filesystem::rename(file + s, kept + s, ec);
    }
    if (ec) std::fprintf(stderr, "zorvane: --fresh could not move the old profile aside (%s)\n", ec.message().c_str());
  }
  zv::KeyValueStore::Main().Open(file);
#ifdef __EMSCRIPTEN__
  zv::web::ConnectStore(zv::KeyValueStore::Main());
#endif
}

// The three developer views share their window and screenshot options.
template <class ViewOptions>
ViewOptions ViewOptionsFrom(const AppOptions& o) {
  // Each options type used here must have these five members under the same names; the caller
  // fills in whatever is particular to its view.
  ViewOptions v;
  v.headless = o.headless;
  v.width = o.width;
  v.height = o.height;
  v.screenshotPath = o.screenshot;
  v.screenshotFrame = o.screenshotFrame;
  return v;
}

int RunView(const AppOptions& o) {
  // A frame limit applies only to a headless run without a screenshot: 10 seconds at a dt of 0.25
  // give 40 frames, and a fraction is dropped. Otherwise -1 is passed.
  const int headlessFrames = o.headless && o.screenshot.empty() ? static_cast<int>(o.seconds / o.dt) : -1;
  if (o.demo == "jetpack" || o.demo == "magnet" || o.demo == "bonus")
    return RunItemsDemo(o.demo, o.screenshot.empty() ? "zorvane-" + o.demo + ".png" : o.screenshot);
  if (o.demo == "track") {
    auto t = ViewOptionsFrom<TrackDemoOptions>(o);
    t.scene = o.scene;
    t.frames = headlessFrames;
    return RunTrackDemo(t);
  }
  if (o.demo == "run") {
    auto r = ViewOptionsFrom<RunDemoOptions>(o);
    r.seconds = o.seconds;
    // Without an explicit duration the view keeps its own default for windowSeconds, while seconds
    // is always overwritten.
    if (o.secondsGiven) r.windowSeconds = o.seconds;
    r.stats = o.stats;
    r.scene = o.scene;
    r.scripted = o.headless;
    if (o.seed >= 0) r.seed = static_cast<unsigned>(o.seed);
    return RunRunnerDemo(r);
  }
  auto d = ViewOptionsFrom<zv::DemoOptions>(o);
  d.fullscreen = o.fullscreen;
  d.frames = headlessFrames;
  return zv::RunDemo(d);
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
  if (std::string bad = zv::Device::CheckConfig(); !bad.empty()) {
    std::fprintf(stderr, "zorvane: %s\n", bad.c_str());
    return 2;
  }
  // What the game plays is named in every run's record.
#ifdef __EMSCRIPTEN__
  RunRecorder::SetIdentity(ContentIdentity(zv::Device::contentFolder()), "browser");
#else
  RunRecorder::SetIdentity(ContentIdentity(zv::Device::contentFolder()), "desktop");
#endif
  InstallRunTrace();
  // A replay plays offline on a profile of its own: the player's is never opened.
  if (!options.verify.empty()) return VerifyRecordFile(options);
  if (!options.replay.empty()) return ReplayRecordFile(options);
  zv::Random::Seed(options.seed >= 0 ? static_cast<uint64_t>(options.seed) : LaunchSeed());
  OpenSavedData(options);
  {
    const nlohmann::json& cfg = zv::Device::config();
    const std::string configured =
        cfg.contains("scores") ? zv::Device::ConfigText(cfg["scores"], "url", "") : std::string();
    std::string bad;
    if (!ScoreService::Get().SetAddress(options.scoresGiven ? options.scores : configured, bad)) {
      std::fprintf(stderr, "zorvane: %s: scores.url: %s\n", zv::Device::configPath().c_str(), bad.c_str());
      return 2;
    }
  }
  if (!options.demo.empty()) return RunView(options);
  if (!options.screenshot.empty()) return ScreenshotGame(options);
  if (options.headless) return RunHeadlessGame(options);
  if (!options.script.empty()) return PlayScriptInWindow(options);
  return PlayGameWindowed(options);
}
