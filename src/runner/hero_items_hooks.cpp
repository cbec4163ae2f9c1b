// Fills the runner's hooks that the power-ups, their timer panels, the pickup
// effects and the bonus road answer (see hero_world.h and hero_items_links.h).
#include "platform/anim/animator.h"
#include "platform/anim/particles.h"
#include "runner/hero_controller.h"
#include "runner/hero_items_links.h"
#include "runner/hero_world.h"
#include "runner/panel_show_use_item_timer.h"
#include "track/bonus_road_down.h"

void HeroItemsLinks::InstallRunnerHooks() {
  // The mission and letter rules and the shared reward (state/modules_missions.cpp).
  if (!missionPickup) missionPickup = &Modules::TakeMissionsItem;
  if (!challengePickup) challengePickup = &Modules::TakeChallengeLetter;
  if (!bonusMissionsChallenge) bonusMissionsChallenge = &Modules::BonusMissionsChallenge;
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
