// The situation a player is in (see play_situation.h).
#include "app/play_situation.h"

#include "app/game_host.h"
#include "platform/store/kv_store.h"
#include "platform/time/time.h"
#include "state/modules.h"

// The first match wins, so the order is the priority. Another page names itself before the run is
// looked at, a stopped clock is a pause in any run state, and a runner with both magnet and
// sneakers is reported as "run, magnet".
const char* PlaySituation() {
  const std::string& page = GameHost::ActivePage();
  if (page != "ContainMainGame") return page.c_str();
  if (zv::Time::timeScale == 0) return "pause";
  if (Modules::bonusFirstBox && Modules::bonusFirstBox->activeSelf()) return "first-loss bonus";
  switch (Modules::statusGame) {
    case StatusGame::menu: return "menu";
    case StatusGame::start: return "run start";
    case StatusGame::over: return "revive prompt";
    case StatusGame::flyScene: return "run, balloon";
    case StatusGame::bonusEffect: return "run, bonus road";
    default: break;
  }
  if (Modules::useBonus) return "run, bonus road";
  if (Modules::useRocket) return "run, jetpack";
  if (Modules::useCable) return "run, hoverbike";
  if (Modules::useMagnet) return "run, magnet";
  if (Modules::usePower) return "run, sneakers";
  if (Modules::useXPoint) return "run, 2x";
  if (Modules::useSkis) return "run, hoverboard";
  return "run";
}

void SteadyFrames::Before() {
  // Compared without a copy: a copy allocates (and is made only on a change).
  const char* now = PlaySituation();
  if (situation_ != now) {
    situation_ = now;
    sinceChange_ = 0;
  }
  storeChanges_ = zv::KeyValueStore::Main().changes();
}

// A change during the frame resets the count; the next Before stores the new name. With kSettle at
// 30, the 31st unchanged frame is the first steady one. A frame that saves is not steady itself
// but still adds to the count.
bool SteadyFrames::After() {
  const bool saved = zv::KeyValueStore::Main().changes() != storeChanges_;
  if (situation_ != PlaySituation()) {
    sinceChange_ = 0;
    return false;
  }
  return ++sinceChange_ > kSettle && !saved;
}
