// Calls from the run flow into the runner, the track, the world look and
// missions (run_parts.h).
#include "runflow/run_parts.h"

#include <algorithm>

#include "art/layers.h"
#include "platform/object/engine.h"
#include "platform/physics/physics.h"
#include "runner/camera_controller.h"
#include "runner/camera_opening.h"
#include "runner/hero_controller.h"
#include "runner/skis_controller.h"
#include "runner/swipe_recogniser.h"
#include "state/boundary.h"
#include "state/modules.h"
#include "track/barrier_controller.h"
#include "track/barrier_information.h"
#include "track/create_pool_terrains.h"
#include "track/high_items_controller.h"
#include "track/item_information.h"
#include "track/terrain_controller.h"
#include "track/world_look.h"

namespace runparts {

namespace {

// Looked up again on every call, so a replaced main character is picked up at once. Null covers
// both a missing character and one without a HeroController, which lets the wrappers below simply
// do nothing.
HeroController* Runner() {
  return Modules::mainCharacter ? Modules::mainCharacter->GetComponent<HeroController>() : nullptr;
}

// The same lookup for whatever component T sits on the main camera: its controller, opening, fog
// or track stream.
template <class T>
T* OnCamera() {
  return Modules::myCamera ? Modules::myCamera->GetComponent<T>() : nullptr;
}

SwipeRecogniser* Swipes() {
  return Modules::mainPage ? Modules::mainPage->GetComponent<SwipeRecogniser>() : nullptr;
}

}  // namespace

void RunnerResetItemUse() {
  if (HeroController* hero = Runner()) hero->ResetItemUse();
}

void RunnerReStart() {
  if (HeroController* hero = Runner()) hero->ReStart();
}

void RunnerSetStatusRun() {
  if (HeroController* hero = Runner()) hero->statusHero = StatusHero::run;
}

void RunnerRunFunctionItem(TypeItems item, float pointX) {
  if (HeroController* hero = Runner()) hero->RunFunctionItem(item, pointX, true);
}

// On false, out keeps its old value, so the result has to be tested before out is read.
bool RunnerPosition(zv::Vec3& out) {
  if (!Modules::mainCharacter) return false;
  out = Modules::mainCharacter->transform.position();
  return true;
}

// Gives nullptr when codeHeroUse matches no template. A copy without a HeroController is still
// returned, placed and turned, but gets no board and no clip.
zv::GameObject* SpawnMenuHero(zv::Transform* parent, zv::Vec3 spawn) {
  const zv::GameObject* chosen = FindHeroTemplate(Modules::codeHeroUse);
  if (!chosen) return nullptr;
  zv::GameObject* hero = zv::Instantiate(chosen, parent);
  // HeroCatalogue leaves its templates inactive, so a copy of one has to be switched on here to be
  // seen.
  hero->SetActive(true);
  hero->transform.SetPosition(spawn);
  // In the menu the character faces the player; the intro turns it to the road.
  hero->transform.SetRotation(zv::Quat::Euler(0, 180, 0));
  HeroController* runner = hero->GetComponent<HeroController>();
  if (!runner) return hero;
  runner->myCamera = Modules::myCamera;
  // The loop does not stop at a match: if two boards share the id, the later one is used. Without
  // a match mySkis stays as the copy brought it, and the check below decides whether a board is
  // attached.
  for (const auto& board : Modules::listSkisUse)
    if (auto* skis = board ? board->GetComponent<SkisController>() : nullptr; skis && skis->idSkis == Modules::codeSkisUse)
      runner->mySkis = board;
  runner->CallAniMenu(runner->aniActionMenu, 1.0f, false);
  // The name "Skis" is the handle HeroBeginIntro uses to take this model off again; the two
  // strings must stay equal.
  if (runner->mySkis) Modules::SetModelUseItem(&hero->transform, runner->codeBody, runner->mySkis.get(), "Skis", true);
  return hero;
}

// Needs a non-null hero. Board, turn and camera glide are handled before the HeroController check,
// so they happen for a bare model too.
float HeroBeginIntro(zv::GameObject* hero) {
  HeroController* runner = hero->GetComponent<HeroController>();
  Modules::RemoveModelUseItem(&hero->transform, "Skis");
  hero->transform.SetRotation(zv::Quat::Identity());
  // The camera glides into the run view; at its end the camera follows the runner.
  if (auto* opening = OnCamera<CameraOpening>()) opening->SetTrigger("TriPlay");
  // With no HeroController there is no clip to measure, so a fixed length of 1 is returned for
  // callers that time the intro by it.
  if (!runner) return 1.0f;
  if (runner->pointShowHero) {
    // The position is copied before the move because HeroCatalogue makes the show point a child of
    // the character, so it shifts along with it. Only x and z are used; the height is the
    // terrain's. A show point at (0, 1.2, 3) with pointHeroTerrain 0.5 puts the character at (0,
    // 0.5, 3).
    zv::Vec3 show = runner->pointShowHero->transform.position();
    hero->transform.SetPosition({show.x, Modules::pointHeroTerrain, show.z});
  }
  for (auto& part : runner->listObjectHide)
    if (part) part->SetActive(false);
  return runner->CallAniMenu(runner->aniOhNoMenu, 1.0f, false);
}

void HeroSetupPlay(zv::GameObject* hero) {
  if (HeroController* runner = hero->GetComponent<HeroController>()) {
    runner->SetupShowMenu(0);
    runner->ReStart();
  }
}

void InputFrame() {}  // the page's SwipeRecogniser reads the pointer itself

void InputRelease() {
  if (SwipeRecogniser* swipes = Swipes()) swipes->InputButtonUp();
}

void CameraCallStart() {
  if (auto* camera = OnCamera<CameraController>()) camera->CallStart();
}

// The values are reset first and then the component is disabled, so the fog stays off until
// something enables it again.
void FogReset() {
  if (auto* fog = OnCamera<ChangeHeightFog>()) {
    fog->ResetValue();
    fog->SetEnabled(false);
  }
}

// Missions and challenges: the Modules operations and the page's two dialogs.
void UpdateValueMissions() { Modules::UpdateValueMissions(); }
void UpdateValueChallenge() { Modules::UpdateValueChallenge(); }
void MissionsStartShowMessage(bool show) { Boundary::Get().missionsStartShowMessage(show); }
void MissionsUpdateLanguage() { Boundary::Get().missionsUpdateLanguage(); }
void ChallengeUpdateLanguage() { Boundary::Get().challengeUpdateLanguage(); }

// The first template with this id wins, and empty slots are skipped. The pointer is borrowed from
// listHeroUse and is the template itself, so copy it rather than change it.
const zv::GameObject* FindHeroTemplate(const std::string& idHero) {
  for (const auto& t : Modules::listHeroUse)
    if (t)
      if (auto* hero = t->GetComponent<HeroController>(); hero && hero->idHero == idHero) return t.get();
  return nullptr;
}

// Accepts nullptr, so the result of FindHeroTemplate can be passed straight in.
const zv::GameObject* HeroStunModel(const zv::GameObject* heroTemplate) {
  auto* hero = heroTemplate ? heroTemplate->GetComponent<HeroController>() : nullptr;
  return hero && hero->modelIdelStun ? hero->modelIdelStun.get() : nullptr;
}

void HeroShowIdleMenu(zv::GameObject* hero) {
  if (auto* runner = hero->GetComponent<HeroController>()) {
    runner->SetupShowMenu(2);
    runner->CallAniMenu(runner->aniIdleMenu, 1.0f, true);
  }
}

void HeroRemoveShadow(zv::GameObject* hero) {
  if (auto* shadow = hero->GetComponentInChildren<ShadowFixed>(true)) shadow->RemoveShadow();
}

// Casts one ray forward from the runner's own z, moved sideways to laneX and up by height, seeing
// only the barrier layer. With the runner at y 2 and height 1 the ray starts at y 3: an obstacle
// 25 units ahead gives 25, one 90 units ahead lies beyond the 80 unit reach and gives 1e9.
float LaneClearance(float laneX, float height) {
  if (!Modules::mainCharacter) return 1e9f;
  zv::Vec3 from = Modules::mainCharacter->transform.position();
  from.x = laneX;
  from.y += height;
  zv::RaycastHit hit;
  // This switch is global to the physics, not part of the query. It is off only around this one
  // ray, so that trigger volumes do not count as obstacles, and must be on again before any other
  // query runs.
  zv::Physics::queriesHitTriggers = false;
  bool seen = zv::Physics::Raycast(from, zv::Vec3::Forward(), hit, 80.0f, art::Layers::Mask("WQJ-Barrier"));
  zv::Physics::queriesHitTriggers = true;
  return seen ? hit.distance : 1e9f;
}

// When there is no track stream, out and listCode are left as they were.
bool TrackPosition(float out[4], std::string& listCode) {
  auto* track = OnCamera<TerrainController>();
  if (!track) return false;
  PointRunTerrain p = track->GetPointRunTerrain();
  out[0] = p.x;
  out[1] = p.y;
  out[2] = p.z;
  out[3] = p.w;
  listCode = track->listCodeTerrain;
  return true;
}

void TrackResetTerrain() {
  if (auto* track = OnCamera<TerrainController>()) track->ResetTerrain();
}

void CollidersAround(zv::Vec3 centre, float radius, std::vector<zv::Ref<zv::GameObject>>& out) {
  out.clear();
  // Brings the colliders up to date with transforms moved since the last physics step, so the
  // sphere tests objects where they stand now.
  zv::Physics::SyncTransforms();
  // Scratch list kept between calls to save allocations; this makes the function unfit for use
  // from several threads at once.
  static std::vector<zv::Collider*> found;
  zv::Physics::OverlapSphere(centre, radius, zv::Physics::kAllLayers, found);
  // One entry per collider, so an object with two colliders inside the sphere is listed twice.
  for (zv::Collider* c : found) out.emplace_back(c->gameObject());
}

// The obstacle and pickup checks are independent: an object carrying both components can have both
// cleared in one call. The object must not be null.
bool ClearForRevive(zv::GameObject* object) {
  bool cleared = false;
  if (auto* barrier = object->GetComponent<BarrierInformation>();
      barrier && barrier->parentBarrier && !barrier->neverDestroy) {
    // The reset runs while the obstacle is still active. What gets hidden is parentBarrier, the
    // whole obstacle, not just the object that was hit; a parent without a BarrierController is
    // hidden and counted as cleared all the same.
    if (auto* controller = barrier->parentBarrier->GetComponent<BarrierController>()) controller->ResetBarrier();
    barrier->parentBarrier->SetActive(false);
    cleared = true;
  }
  if (auto* item = object->GetComponent<ItemInformation>()) {
    TypeItems kind = item->typeItem;
    // These three kinds mark the course of the track rather than something to collect, so they
    // stay in place and do not count as cleared.
    if (kind != TypeItems::nextGate && kind != TypeItems::startTunner && kind != TypeItems::endTunner) {
      item->ResetItem();
      object->SetActive(false);
      cleared = true;
    }
  }
  return cleared;
}

void ResetSkyItems() {
  if (auto* sky = Modules::poolOthers ? Modules::poolOthers->GetComponent<HighItemsController>() : nullptr)
    sky->ResetAllItems();
}

void PoolCallStart() {
  if (auto* pool = Modules::poolTerrains ? Modules::poolTerrains->GetComponent<CreatePoolTerrains>() : nullptr)
    pool->CallStart();
}

float PoolPercent() {
  auto* pool = Modules::poolTerrains ? Modules::poolTerrains->GetComponent<CreatePoolTerrains>() : nullptr;
  return pool ? pool->GetPercent() : 1.0f;
}

void ResetMissions() { Modules::ResetMissions(); }
void ResetChallenge() { Modules::ResetChallenge(); }

}  // namespace runparts
