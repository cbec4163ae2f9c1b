// Heap allocations per frame over a scripted play-through of the whole game
// headless: the menu, a run with power-ups (magnet, sneakers, jetpack, score
// multiplier, hoverboard), the pause dialog, the crash and the end-of-run pages.
// Global operator new is replaced to count; each frame is put under the page it
// was on (power-ups and pause told apart) and a frame is "steady" once its page
// has been shown for kSettle frames. Prints the table per page; with
// ZORVANE_ALLOC_TRACE=1 it also prints the call stacks of steady-frame
// allocations (as offsets in the program for addr2line -f -C -e build/bench_alloc).
#include <dlfcn.h>
#include <execinfo.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <new>
#include <string>

#include "app/autopilot.h"
#include "app/game_host.h"
#include "meta/page_main_game.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/device/device.h"
#include "platform/object/engine.h"
#include "platform/store/kv_store.h"
#include "platform/time/time.h"
#include "platform/window/screen.h"
#include "runflow/run_scene.h"
#include "runner/hero_controller.h"
#include "state/modules.h"
#include "state/save_load_data.h"

// The replaced operators below pair malloc with free on purpose.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {
std::atomic<unsigned long> gAllocations{0};

// Call stacks of traced allocations, kept in fixed storage (tracing must not allocate).
constexpr int kTraceDepth = 10, kTraceSlots = 4096;
struct TracedStack {
  void* frames[kTraceDepth];
  int depth;
};
TracedStack gTraced[kTraceSlots];
int gTracedCount = 0;
bool gTracing = false;
thread_local bool gInTrace = false;

void Trace() {
  if (!gTracing || gInTrace || gTracedCount >= kTraceSlots) return;
  gInTrace = true;
  TracedStack& t = gTraced[gTracedCount++];
  t.depth = backtrace(t.frames, kTraceDepth);
  gInTrace = false;
}

void* Allocate(std::size_t n) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  Trace();
  return std::malloc(n ? n : 1);
}
void* AllocateAligned(std::size_t n, std::align_val_t a) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  void* p = nullptr;
  const std::size_t align = std::max(sizeof(void*), static_cast<std::size_t>(a));
  return posix_memalign(&p, align, n ? n : 1) == 0 ? p : nullptr;
}
}  // namespace

void* operator new(std::size_t n) {
  if (void* p = Allocate(n)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return Allocate(n); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return Allocate(n); }
void* operator new(std::size_t n, std::align_val_t a) {
  if (void* p = AllocateAligned(n, a)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n, std::align_val_t a) { return operator new(n, a); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

namespace {

constexpr int kSettle = 30;  // frames a page needs to settle (opening animations, first labels)

struct PageCount {
  int order = 0;
  long frames = 0, steadyFrames = 0, steadyAllocations = 0, worstSteady = 0, allocations = 0;
};

// The page as a player sees it: the active page container, and on the main page
// the run's state and its power-up.
const char* Situation() {
  const std::string& page = GameHost::ActivePage();
  if (page != "ContainMainGame") return page.c_str();
  if (zv::Time::timeScale == 0) return "pause";
  switch (Modules::statusGame) {
    case StatusGame::menu: return "menu";
    case StatusGame::start: return "run start";
    case StatusGame::over: return "revive prompt";
    case StatusGame::flyScene: return "run, balloon";
    case StatusGame::bonusEffect: return "run, bonus road";
    default: break;
  }
  if (Modules::useRocket) return "run, jetpack";
  if (Modules::useMagnet) return "run, magnet";
  if (Modules::usePower) return "run, sneakers";
  if (Modules::useXPoint) return "run, 2x";
  if (Modules::useSkis) return "run, hoverboard";
  return "run";
}

class CountingHost : public GameHost {
 public:
  using GameHost::GameHost;
  void Frames(int count) override {
    for (int i = 0; i < count; ++i) {
      // Read before the frame: a scene change during it frees the old name.
      const std::string situation = Situation();
      if (situation != last_) {
        last_ = situation;
        sinceChange_ = 0;
      }
      gTracing = traceSteady && sinceChange_ >= kSettle;
      const unsigned long before = gAllocations.load();
      GameHost::Frames(1);
      const long made = static_cast<long>(gAllocations.load() - before);
      gTracing = false;
      auto [it, fresh] = pages.try_emplace(situation);
      if (fresh) it->second.order = static_cast<int>(pages.size());
      PageCount& p = it->second;
      ++p.frames;
      p.allocations += made;
      if (++sinceChange_ > kSettle) {
        ++p.steadyFrames;
        p.steadyAllocations += made;
        p.worstSteady = std::max(p.worstSteady, made);
      }
    }
  }
  std::map<std::string, PageCount> pages;
  bool traceSteady = false;

 private:
  std::string last_;
  int sinceChange_ = 0;
};

HeroController* Hero() {
  return Modules::mainCharacter ? Modules::mainCharacter->GetComponent<HeroController>() : nullptr;
}

void StartPowerUp(TypeItems item) {
  if (HeroController* hero = Hero(); hero && Modules::statusGame == StatusGame::play)
    hero->RunFunctionItem(item, Modules::mainCharacter->transform.position().x, true);
}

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
    host.Frames(300);  // the menu
    RunAutopilot(host, 5);  // play, the intro, the first seconds of the run
    RunAutopilot(host, 5);
    for (TypeItems item : {TypeItems::magnet, TypeItems::sneaker, TypeItems::jetpack, TypeItems::xpoint}) {
      StartPowerUp(item);
      RunAutopilot(host, 4);
    }
    if (Modules::statusGame == StatusGame::play && RunScene::Page()) {
      RunScene::Page()->ButtonPauseGameClick();
      host.Frames(240);
      host.Click("ButtonResume");
      RunAutopilot(host, 5);
    }
    // No more steering: the runner crashes, the revive prompt runs out.
    for (int i = 0; i < 6000 && GameHost::ActivePage() == "ContainMainGame"; ++i) {
      host.Frames(1);
      if (Modules::bonusFirstBox && Modules::bonusFirstBox->activeSelf()) host.Click("ButtonCloseBonus");
    }
    // Each end-of-run page for a while, then on.
    for (int i = 0; i < 10 && GameHost::ActivePage() != "ContainMainGame"; ++i) {
      host.Frames(300);
      const std::string page = GameHost::ActivePage();
      if (page == "ContainAchievement") host.Click("ButtonGoHome");
      else if (page == "ContainOpenBox") host.Click("ButtonTapBox");
      else if (page == "ContainHighScore") host.Click("ButtonTapContinue");
    }
    host.Frames(300);  // the menu again, after the reset
    std::printf("bench_alloc: heap allocations per frame, steady = after %d frames on the page\n", kSettle);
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
