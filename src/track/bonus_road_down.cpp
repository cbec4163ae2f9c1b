// The collapsing tile of the bonus road (see bonus_road_down.h).
#include "track/bonus_road_down.h"

#include "art/layers.h"
#include "platform/core/random.h"
#include "platform/physics/physics.h"
#include "platform/time/time.h"

// Lowers and raises a tile in timed phases once the runner touches it. The contact sets statusRun
// and starts the dip, Update moves the tile through dip and recovery, then a delayed call to
// StartTrap, registered here by name, begins the collapse. Nothing here clears statusRun but
// OnEnable, so later contacts are ignored until the tile is enabled again.
BonusRoadDown::BonusRoadDown() { Method("StartTrap", &BonusRoadDown::StartTrap); }

void BonusRoadDown::OnEnable() {
  // A segment laid anew gets a fresh tile state; the tile itself is not moved back.
  statusRun = false;
  runStart = runEnd = runTrap = 0.0f;
  startRunStart = startRunEnd = startRunTrap = false;
  // A call still pending from the last use would start the collapse on a newly laid tile.
  CancelInvoke("StartTrap");
}

void BonusRoadDown::OnCollisionEnter(const zv::Collision& collision) {
  if (statusRun) return;
  // Drawn before the layer test, so a contact with any other object also uses up a random number.
  const bool chance = zv::Random::Percent() < percentPlay;
  const zv::GameObject* other = collision.gameObject;
  if (!chance || !other || other->layer != art::Layers::NameToLayer("WQJ-Hero")) return;
  runStart = 0.0f;
  statusRun = true;
  startRunStart = true;
}

void BonusRoadDown::MoveY(float dy) {
  zv::GameObject* target = parentTran ? parentTran.get() : gameObject();
  zv::Vec3 p = target->transform.position();
  p.y += dy;
  target->transform.SetPosition(p);
}

void BonusRoadDown::Update() {
  const float dt = zv::Time::deltaTime;
  if (startRunStart) {
    if (runStart >= timeDownStart) {
      startRunStart = false;
      runEnd = 0.0f;
      startRunEnd = true;
    } else {
      // With the defaults the dip goes down about 16 * 0.2 = 3.2 and the recovery comes up 8 * 0.4
      // = 3.2, back to roughly the starting height.
      MoveY(-speedDownStart * dt);
      runStart += dt;
    }
  } else if (startRunEnd) {
    if (runEnd >= timeDownEnd) {
      startRunEnd = false;
      Invoke("StartTrap", zv::Random::Range(timeFall.x, timeFall.y));
    } else {
      MoveY(speedDownEnd * dt);
      runEnd += dt;
    }
  } else if (startRunTrap) {
    if (runTrap >= timeDownTrap) {
      startRunTrap = false;
    } else {
      MoveY(-speedDownTrap * dt);
      runTrap += dt;
    }
  }
}

void BonusRoadDown::StartTrap() {
  runTrap = 0.0f;
  startRunTrap = true;
}
