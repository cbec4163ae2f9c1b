// Fills the runner's hooks that the power-ups, their timer panels, the pickup
// effects and the bonus road answer (see hero_world.h and hero_items_links.h).
#include "platform/anim/particles.h"
#include "runner/hero_items_links.h"
#include "runner/hero_world.h"
#include "runner/panel_show_use_item_timer.h"
#include "track/bonus_road_down.h"

void HeroItemsLinks::InstallRunnerHooks() {
  HeroWorld::removePanels = &PanelShowUseItemTimer::RemovePanels;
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
