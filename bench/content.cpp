// Loading the content: each loader on the shipped files, and the character
// catalogue grown to many entries (the bound refuses it before building; without
// the bound every entry became a character). Counter: peak_rss_mb (the process's
// peak so far; run the grown case alone for its own).
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "localisation/all_languages.h"
#include "meta/missions_content.h"
#include "platform/anim/anim_content.h"
#include "platform/core/log.h"
#include "platform/device/device.h"
#include "platform/object/engine.h"
#include "pursuer/pursuer_model.h"
#include "runner/hero_catalogue.h"
#include "track/hero_items_content.h"
#include "state/modules.h"
#include "track/track_content.h"

namespace {

namespace fs = std::filesystem;

// Linux gives ru_maxrss in kilobytes, so 524288 comes out as 512 MB. It is a high-water mark:
// memory freed earlier in the process still counts.
double PeakMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// A file that cannot be opened gives an empty string and no error here, so the failure shows up
// only in whatever parses the text.
std::string Text(const std::string& path) {
  std::ifstream in(path);
  std::stringstream t;
  t << in.rdbuf();
  return t.str();
}

// 0 characters and boards, 1 pickups and worn items, 2 missions and offers,
// 3 track, 4 languages, 5 the page and dialog controllers, 6 the pursuer.
void BM_LoadShipped(benchmark::State& state) {
  zv::SetLogQuiet(true);
  const std::string folder = zv::Device::contentFolder();
  std::string error;
  for (auto _ : state) {
    // Each load has to start from clean engine and module state, and clearing the previous one is
    // kept out of the measured time.
    state.PauseTiming();
    zv::Engine::ResetForTests();
    Modules::ResetForTests();
    state.ResumeTiming();
    switch (state.range(0)) {
      case 0: HeroCatalogue::LoadFrom(folder, error); break;
      case 1: HeroItemsContent::LoadFrom(folder, error); break;
      case 2: MissionsContent::LoadFrom(folder, error); break;
      case 3: {
        // Declared inside the case, so each iteration fills an empty object and its destruction is
        // timed along with the load.
        TrackContent track;
        LoadTrackContent(folder + "/track", track, error);
        break;
      }
      case 4: AllLanguages::LoadFile(folder + "/lang/languages.json", error); break;
      case 5:
        for (const char* name : {"main_page", "dialog", "boost_button", "timer_panel"}) {
          std::shared_ptr<const zv::AnimatorController> c;
          error = zv::LoadControllerFile(folder + "/anim/" + name + ".controller.json", c);
        }
        break;
      default: {
        PursuerLook look;
        // Reading the file is timed together with parsing, since Text runs inside the measured
        // region.
        ReadPursuer(Text(folder + "/pursuer/pursuer.json"), "pursuer.json", look, error);
      }
    }
  }
  if (!error.empty()) state.SkipWithError(error.c_str());
  zv::Engine::ResetForTests();
}

void BM_LoadGrownCharacters(benchmark::State& state) {
  zv::SetLogQuiet(true);
  // The process id keeps two benches running at once from sharing a copy, and the shipped files
  // are never edited. Ids get reused, so a folder left by an earlier process is removed before
  // copying.
  const fs::path copy = fs::temp_directory_path() / ("zv-bench-content-" + std::to_string(::getpid()));
  fs::remove_all(copy);
  fs::copy(zv::Device::contentFolder(), copy, fs::copy_options::recursive);
  const fs::path file = copy / "characters" / "characters.json";
  nlohmann::json doc = nlohmann::json::parse(Text(file.string()));
  // A copy, not a reference: push_back below can reallocate the array and would leave a reference
  // dangling.
  const nlohmann::json first = doc["characters"][0];
  // Counts from the shipped size, so the total is exactly the argument. With 5 shipped entries and
  // 10000 asked for, it adds x5 to x9999, each with its own idHero; if there are already enough,
  // it adds none.
  for (int64_t i = static_cast<int64_t>(doc["characters"].size()); i < state.range(0); ++i) {
    nlohmann::json c = first;
    c["idHero"] = "x" + std::to_string(i);
    doc["characters"].push_back(c);
  }
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before the loader opens it.
  std::ofstream(file) << doc.dump();
  std::string error;
  bool loaded = false;
  for (auto _ : state) {
    zv::Engine::ResetForTests();
    // A refusal is a valid result here, so it goes into the "loaded" counter as 0 and does not
    // skip the benchmark.
    loaded = HeroCatalogue::LoadFrom(copy.string(), error);
  }
  state.counters["loaded"] = loaded ? 1 : 0;
  // The peak also includes the JSON document built above, which is still alive at this point.
  state.counters["peak_rss_mb"] = PeakMegabytes();
  zv::Engine::ResetForTests();
  fs::remove_all(copy);
}

}  // namespace

// The range must cover the switch in BM_LoadShipped: 0 to 5 have their own cases and 6 takes the
// default.
BENCHMARK(BM_LoadShipped)->DenseRange(0, 6)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadGrownCharacters)->Arg(10000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
