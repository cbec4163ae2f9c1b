// The calls the run flow makes into parts owned elsewhere: the runner on
// Modules::mainCharacter, the track stream on the main camera, the segment
// content a revive clears, the sky-pickup pool, and missions and challenges.
// Each does nothing when its part is absent from the scene.
#pragma once
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/object/game_object.h"
#include "state/modules.h"

namespace runparts {

void RunnerResetItemUse();
void RunnerReStart();
void RunnerSetStatusRun();
bool RunnerPosition(zv::Vec3& out);
// A boost bought before the run (head start: the hoverbike; score booster).
void RunnerRunFunctionItem(TypeItems item, float pointX);

// The menu character: a copy of the chosen character's template under parent at
// spawn, playing its menu action once, standing on the chosen board.
zv::GameObject* SpawnMenuHero(zv::Transform* parent, zv::Vec3 spawn);
// The intro of a run: board removed, the character moved to its show point with
// its hidden parts off, the surprised clip started; gives the clip's length.
float HeroBeginIntro(zv::GameObject* hero);
// From the menu pose into running.
void HeroSetupPlay(zv::GameObject* hero);
// Swipe and tap recognition of the main page, once a frame, and its release.
void InputFrame();
void InputRelease();
// The main camera's parts reset by the main page.
void CameraCallStart();
void FogReset();
void UpdateValueMissions();
void UpdateValueChallenge();
void MissionsStartShowMessage(bool show);
void MissionsUpdateLanguage();
void ChallengeUpdateLanguage();

// How far ahead (world units) the lane at x is free of obstacles at a height
// above the runner's feet; a very large number when nothing is seen.
float LaneClearance(float laneX, float height);

// Character templates of Modules::listHeroUse.
const zv::GameObject* FindHeroTemplate(const std::string& idHero);
// Its exhausted idle model (shown after a run), or nullptr.
const zv::GameObject* HeroStunModel(const zv::GameObject* heroTemplate);
// Menu pose and the looping idle-menu clip on a character copy.
void HeroShowIdleMenu(zv::GameObject* hero);
void HeroRemoveShadow(zv::GameObject* hero);

// The track stream's position (segment kind, segment index, stream point, runner
// height) and its code list; false when there is no track stream.
bool TrackPosition(float out[4], std::string& listCode);
void TrackResetTerrain();

// Objects of every collider within radius of centre, in the order found.
void CollidersAround(zv::Vec3 centre, float radius, std::vector<zv::Ref<zv::GameObject>>& out);
// A revive clears this object's obstacle or pickup unless it is a gate or tunnel
// marker or an obstacle that is never cleared; true when it cleared something.
bool ClearForRevive(zv::GameObject* object);

void ResetSkyItems();
// The segment pool, built one segment per fixed step; an absent pool counts as built.
void PoolCallStart();
float PoolPercent();
void ResetMissions();
void ResetChallenge();

}  // namespace runparts
