// Heap allocations per frame over the scripted play-through of the whole game
// (app/play_through.h), headless: the menu, four runs with every timed power-up,
// the pause dialog, the crash, the revive prompt and the end-of-run pages, then
// the bonus road. Global operator new is replaced to count; each frame is put
// under its situation (app/play_situation.h) and, from the second run on,
// counted as steady or not by SteadyFrames (tests/app/steady_allocations_test.cpp
// keeps those at zero); app/counting_new.h counts. Prints the table per page;
// with ZORVANE_ALLOC_TRACE=1 also the call stacks of steady-frame allocations by
// page (as offsets in the program, for addr2line -f -C -i -e build/bench_alloc).
#include <dlfcn.h>
#include <execinfo.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <new>
#include <string>

#include "app/counting_new.h"
#include "app/game_host.h"
#include "app/play_situation.h"
#include "app/play_through.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/device/device.h"
#include "platform/object/engine.h"
#include "platform/store/kv_store.h"
#include "platform/time/time.h"
#include "platform/core/screen.h"
#include "state/modules.h"
#include "state/save_load_data.h"

namespace {
// Call stacks of traced allocations, kept in fixed storage (tracing must not allocate).
constexpr int kTraceDepth = 10, kTraceSlots = 4096;
struct TracedStack {
  void* frames[kTraceDepth];
  int depth;
  int page;  // PageCount::order of the page it happened on
};
TracedStack gTraced[kTraceSlots];
int gTracedCount = 0;
bool gTracing = false;
int gTracePage = 0;
thread_local bool gInTrace = false;

void Trace() {
  if (!gTracing || gInTrace || gTracedCount >= kTraceSlots) return;
  gInTrace = true;
  TracedStack& t = gTraced[gTracedCount++];
  t.depth = backtrace(t.frames, kTraceDepth);
  t.page = gTracePage;
  gInTrace = false;
}

}  // namespace

namespace {

struct PageCount {
  int order = 0;
  long frames = 0, steadyFrames = 0, steadyAllocations = 0, worstSteady = 0, allocations = 0;
};

class CountingHost : public GameHost {
 public:
  using GameHost::GameHost;
  void Frames(int count) override {
    for (int i = 0; i < count; ++i) {
      steady_.Before();
      auto [it, fresh] = pages.try_emplace(steady_.situation());
      if (fresh) it->second.order = static_cast<int>(pages.size());
      gTracePage = it->second.order;
      gTracing = traceSteady && counting && steady_.settled();
      const int tracedBefore = gTracedCount;
      const unsigned long before = zvalloc::count.load();
      GameHost::Frames(1);
      const long made = static_cast<long>(zvalloc::count.load() - before);
      gTracing = false;
      PageCount& p = it->second;
      ++p.frames;
      p.allocations += made;
      if (steady_.After() && counting) {
        ++p.steadyFrames;
        p.steadyAllocations += made;
        p.worstSteady = std::max(p.worstSteady, made);
      } else {
        gTracedCount = tracedBefore;  // only steady frames are traced
      }
    }
  }
  std::map<std::string, PageCount> pages;
  bool traceSteady = false;
  bool counting = false;  // steady frames are counted from the second run on

 private:
  SteadyFrames steady_;
};

}  // namespace

int main() {
  zv::SetLogQuiet(true);
  zv::Random::Seed(7);
  zv::KeyValueStore::Main().Open("/tmp/zorvane-bench-alloc.sqlite");
  zv::KeyValueStore::Main().DeleteAll();
  // A player past the first-run guide.
  SaveLoadData::khoaBiMat = SaveLoadData::DeviceKey(zv::Device::deviceUniqueIdentifier());
  SaveLoadData::SaveData("SaveGameGuide", "NO", true);
  zv::KeyValueStore::Main().Flush();
  zv::Screen::width = 480;
  zv::Screen::height = 800;
  int status = 0;
  {
    CountingHost host(1.0 / 60.0);
    std::string error;
    if (!host.Boot(error)) {
      std::fprintf(stderr, "bench_alloc: %s\n", error.c_str());
      return 1;
    }
    const char* trace = std::getenv("ZORVANE_ALLOC_TRACE");
    host.traceSteady = trace && *trace == '1';
    if (host.traceSteady) zvalloc::onAllocate = Trace;
    // The first run makes what the game keeps for later (spare panels, worn
    // models); steady frames are counted from the second on, as the test does.
    PlayThroughTheGame(host, 4, [&](int run) { host.counting = run >= 1; });
    std::printf("bench_alloc: heap allocations per frame; steady (second run on): %d frames on the page, no page change, no save\n",
                SteadyFrames::kSettle);
    std::printf("  %-22s %7s %7s %12s %12s %10s\n", "page", "frames", "steady", "per steady", "worst steady",
                "all frames");
    std::map<int, const std::pair<const std::string, PageCount>*> byOrder;
    for (const auto& entry : host.pages) byOrder[entry.second.order] = &entry;
    for (const auto& [order, entry] : byOrder) {
      const PageCount& p = entry->second;
      std::printf("  %-22s %7ld %7ld %12.2f %12ld %10ld\n", entry->first.c_str(), p.frames, p.steadyFrames,
                  p.steadyFrames ? static_cast<double>(p.steadyAllocations) / static_cast<double>(p.steadyFrames) : 0.0,
                  p.worstSteady, p.allocations);
    }
    if (host.traceSteady) {
      // Stacks by how often they allocated, most first.
      std::map<std::string, int> stacks;
      for (int i = 0; i < gTracedCount; ++i) {
        std::string key;
        for (const auto& [name, page] : host.pages)
          if (page.order == gTraced[i].page) key = "[" + name + "] ";
        char address[32];
        for (int f = 1; f < gTraced[i].depth; ++f) {
          Dl_info info{};
          const char* base = dladdr(gTraced[i].frames[f], &info) ? static_cast<const char*>(info.dli_fbase) : nullptr;
          std::snprintf(address, sizeof address, "%#lx ",
                        static_cast<unsigned long>(static_cast<const char*>(gTraced[i].frames[f]) - base));
          key += address;
        }
        ++stacks[key];
      }
      std::multimap<int, std::string, std::greater<int>> ranked;
      for (const auto& [key, n] : stacks) ranked.emplace(n, key);
      for (const auto& [n, key] : ranked) std::printf("trace %d: %s\n", n, key.c_str());
    }
  }
  zv::Engine::ResetForTests();
  return status;
}
