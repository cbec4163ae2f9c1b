// Fills the runner's hooks that the power-ups, their timer panels, the pickup
// effects and the bonus road answer (see hero_world.h and hero_items_links.h).
#include <algorithm>

#include "platform/anim/animator.h"
#include "platform/anim/particles.h"
#include "runner/hero_controller.h"
#include "runner/hero_items_links.h"
#include "runner/hero_world.h"
#include "runner/panel_show_use_item_timer.h"
#include "track/bonus_road_down.h"

namespace {

// The grant of the shared reward routine: kind 0 coins (at least 100, to the
// nearest hundred, a half to the even one), 1 keys, 2 hoverboards, 3 head starts,
// 4 score boosters, each capped and saved. The reward panel and the boost buttons
// belong to the main page and are not drawn here.
void GrantReward(int kind, const std::string&, int amount, zv::Vec3) {
  switch (kind) {
    case 0: {
      const int hundreds = std::max(amount, 100) / 100, rest = std::max(amount, 100) % 100;
      const int rounded = 100 * (rest > 50 || (rest == 50 && hundreds % 2 == 1) ? hundreds + 1 : hundreds);
      Modules::totalCoin += rounded;
      Modules::SaveCoin();
      break;
    }
    case 1:
      Modules::totalKey += amount;
      Modules::SaveKey();
      break;
    case 2:
      Modules::totalSkis = std::min(Modules::totalSkis + amount, Modules::maxHoverboard);
      Modules::SaveSkis();
      break;
    case 3:
      Modules::totalHeadStart = std::min(Modules::totalHeadStart + amount, Modules::maxHeadstart);
      Modules::SaveHeadStart();
      break;
    case 4:
      Modules::totalScoreBooster = std::min(Modules::totalScoreBooster + amount, Modules::maxScorebooster);
      Modules::SaveScoreBooster();
      break;
    default:
      break;
  }
}

}  // namespace

void HeroItemsLinks::InstallRunnerHooks() {
  // The mission and letter rules are not in this build: those hooks stay as the
  // meta-game leaves them.
  if (!bonusMissionsChallenge) bonusMissionsChallenge = &GrantReward;
  HeroWorld::removePanels = &PanelShowUseItemTimer::RemovePanels;
  // The first look at the covering panel comes 0.1 s after it was opened.
  HeroWorld::bonusRoadEnding = [](HeroController& hero) {
    if (hero.HasMethod("CheckEffectBonusDone")) hero.Invoke("CheckEffectBonusDone", 0.1f);
    else hero.CheckEffectBonusDone();
  };
  // The covering panel's state; the dialogs may have installed their own reader.
  if (!HeroWorld::animatorInState)
    HeroWorld::animatorInState = [](zv::GameObject* g, const char* state) {
      const zv::Animator* animator = g->GetComponent<zv::Animator>();
      return animator && animator->IsInState(state);
    };
  HeroWorld::readBonusRoadTile = [](const zv::GameObject* g, bool& trapOpen) {
    const BonusRoadDown* tile = g ? g->GetComponent<BonusRoadDown>() : nullptr;
    if (!tile) return false;
    trapOpen = tile->GetStatusTrap();
    return true;
  };
  HeroWorld::playParticle = [](zv::GameObject* g) {
    if (zv::ParticleSystem* system = g->GetComponent<zv::ParticleSystem>()) {
      system->Stop(true, true);
      system->Play(true);
    }
  };
  HeroWorld::stopParticle = [](zv::GameObject* g) {
    if (zv::ParticleSystem* system = g->GetComponent<zv::ParticleSystem>()) system->Stop(true);
  };
}
