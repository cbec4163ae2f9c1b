// Obstacle set-up and the moving obstacles' per-step drive and warning.
#include "track/barrier_controller.h"

#include <cmath>

#include "platform/core/random.h"
#include "state/modules.h"
#include "track/item_information.h"

// Settles whether an obstacle appears, then drives it and gives at most one warning as it comes
// near. CallStart has to run each time the obstacle is laid: it either deactivates the object or
// clears statusPlay and sets startNow. FixedUpdate stays idle until that flag is set and the game
// is in play.
void BarrierController::CallStart() {
  zv::GameObject* self = gameObject();
  StatusGame s = Modules::statusGame;
  bool allowedState = s == StatusGame::play || s == StatusGame::menu || s == StatusGame::start ||
                      s == StatusGame::flyScene || s == StatusGame::bonusEffect;
  float nearEnd = transform()->position().z - 0.5f * lengthBarrier;
  bool hide = Modules::gameGuide == "YES" || !allowedState || (EnteringRun() && nearEnd <= Modules::rangeTakeOff) ||
              // short obstacles are cleared for a flying runner; long ones stay
              ((Modules::useRocket || Modules::useCable) && lengthBarrier <= 3.0f);
  if (hide) {
    self->SetActive(false);
    return;
  }
  if (zv::Random::Percent() >= percentShow) {
    if (objectOther) SetUpAlternative(objectOther.get());
    self->SetActive(false);
    return;
  }
  if (listLights) listLights->SetActive(false);
  statusPlay = false;
  startNow = true;
}

void BarrierController::FixedUpdate() {
  if (!startNow || Modules::statusGame != StatusGame::play) return;
  zv::Transform* t = transform();
  zv::Vec3 p = t->position();
  float nearEnd = p.z - 0.5f * lengthBarrier;
  if (nearEnd <= Modules::rangeRunObj && speedMove != 0) {
    p.z += speedMove * Modules::speedGame;
    t->SetPosition(p);
  }
  // nearEnd was taken before this step's move. The test amounts to the far end, z + 0.5 *
  // lengthBarrier, lying at least rangeHireBack + farMoreHide behind zero, so a long obstacle
  // stays until its whole length has passed.
  if (nearEnd <= -lengthBarrier - Modules::rangeHireBack - farMoreHide) {
    gameObject()->SetActive(false);
    return;
  }
  if (!statusPlay && p.z <= distancePlay) {
    // Set before the tests below so that the warning is decided once; a runner in another lane
    // uses up the chance.
    statusPlay = true;
    zv::GameObject* hero = Modules::mainCharacter.get();
    if (!hero) return;
    zv::Vec3 h = hero->transform.position();
    bool level = std::fabs(h.y - p.y) < 7.0f;
    bool sameLane = std::fabs(h.x - p.x) < 5.0f;
    if (level && sameLane && zv::Random::Percent() < percentPlay) {
      if (audioHorn) Modules::PlayAudioClipFree(audioHorn, false);
      if (listLights) listLights->SetActive(true);
    }
  }
}
