// Calls from the run flow into the runner, the track and missions (run_parts.h).
#include "runflow/run_parts.h"

#include "runflow/run_scene.h"
#include "state/modules.h"

namespace runparts {

void RunnerResetItemUse() {}
void RunnerReStart() {}
void RunnerSetStatusRun() {}
void RunnerRunFunctionItem(TypeItems, float) {}

bool RunnerPosition(zv::Vec3& out) {
  if (!Modules::mainCharacter) return false;
  out = Modules::mainCharacter->transform.position();
  return true;
}

zv::GameObject* SpawnMenuHero(zv::Transform*, zv::Vec3) { return nullptr; }
float HeroBeginIntro(zv::GameObject*) { return 1.0f; }
void HeroSetupPlay(zv::GameObject*) {}
void InputFrame() {}
void InputRelease() {}
void CameraCallStart() {}
void FogReset() {}
void UpdateValueMissions() {}
void UpdateValueChallenge() {}
void MissionsStartShowMessage(bool) {}
void MissionsUpdateLanguage() {}
void ChallengeUpdateLanguage() {}

const zv::GameObject* FindHeroTemplate(const std::string&) { return nullptr; }
const zv::GameObject* HeroStunModel(const zv::GameObject*) { return nullptr; }
void HeroShowIdleMenu(zv::GameObject*) {}
void HeroRemoveShadow(zv::GameObject*) {}

float LaneClearance(float) { return 1e9f; }

bool TrackPosition(float[4], std::string&) { return false; }
void TrackResetTerrain() {}
void CollidersAround(zv::Vec3, float, std::vector<zv::Ref<zv::GameObject>>& out) { out.clear(); }
bool ClearForRevive(zv::GameObject*) { return false; }
void ResetSkyItems() {}
void PoolCallStart() {}
float PoolPercent() { return 1.0f; }
void ResetMissions() {}
void ResetChallenge() {}

}  // namespace runparts
