// The pursuer: its places, moves between them, visibility, sounds and clips.
#include "pursuer/enemy_controller.h"

#include "widgets/ui_access.h"
#include "platform/time/time.h"

// Places the pursuer and picks its clips from shared state in Modules. Start plays the idle clip;
// ReStart puts the object straight at its place for the current distance stage and, except on a
// first start, begins the run clip. From then on Update watches the stage, slides the object
// between the near and far depths, and keeps the run clip going. SetNearFarPoint stores the x and
// y that Update later eases towards.
EnemyController* EnemyController::InScene() {
  return Modules::pursuerObject ? Modules::pursuerObject->GetComponent<EnemyController>() : nullptr;
}

EnemyController::EnemyController() { Method("ReStartRun", &EnemyController::ReStartRun); }

void EnemyController::Start() { CallAniNew(aniIdleStart, StatusHero::idle, true, 1, 0, -1); }

void EnemyController::CallAniNew(const std::string& clip, StatusHero state, bool loop, float speedMore,
                                 float speedAdd, float maxSpeed) {
  // A missing clip leaves mesRunAniNow as it was, so the recorded state matches what was last
  // started.
  if (!aniEnemy || !ui::HasClip(aniEnemy.get(), clip)) return;
  mesRunAniNow = state;
  float speed = numEditSpeed * speedMore + speedAdd;
  // A maxSpeed of -1 means no cap: Start gets 0.75 * 1 + 0 = 0.75 with the default numEditSpeed.
  if (maxSpeed != -1 && speed > maxSpeed) speed = maxSpeed;
  ui::PlayClip(aniEnemy.get(), clip, speed, loop);
}

void EnemyController::ReStart(bool firstStart) {
  SetNearFarPoint(true);
  if (!firstStart) CallAniNew(aniRun, StatusHero::run, true, 1, Modules::moreSpeedAni, Modules::maxSpeedAni);
}

void EnemyController::SetNearFarPoint(bool newPointX) {
  zv::Vec3 pos = transform()->position();
  float x = newPointX ? pointX : pos.x;
  float y = Modules::mainCharacter ? Modules::mainCharacter->transform.position().y : pos.y;
  zv::Vec3 place{x, y, Modules::distanceEnemy < 2 ? pointZNear : pointZFar};
  transform()->SetPosition(place);
  pointNewEnemy = place;
  if (Modules::distanceEnemy < 2)
    ShowMesh();
  else
    HideMesh();
}

void EnemyController::ShowMesh() {
  if (Modules::useBonus) return;
  for (zv::Transform* child : transform()->children()) child->gameObject()->SetActive(true);
}

void EnemyController::HideMesh() {
  for (zv::Transform* child : transform()->children()) child->gameObject()->SetActive(false);
}

void EnemyController::PlayStateClip() {
  if (mesRunAniNow == StatusHero::run)
    CallAniNew(aniRun, StatusHero::run, true, 1, Modules::moreSpeedAni, Modules::maxSpeedAni);
}

void EnemyController::Update() {
  StatusGame status = Modules::statusGame;
  if (zv::Time::timeScale == 0 || status == StatusGame::menu || status == StatusGame::start ||
      status == StatusGame::pause)
    return;
  float dt = zv::Time::deltaTime;

  // Stage 0 keeps the last stage; a change made while Update returns early is picked up once it
  // runs again.
  if (Modules::distanceEnemy != oldDistanceEnemy && Modules::distanceEnemy != 0) {
    oldDistanceEnemy = Modules::distanceEnemy;
    speedMove = static_cast<float>(speedMoveNearFar) * Modules::speedGame;
    if (oldDistanceEnemy == 2) {
      if (playAudio) Modules::PlayAudioClipFree(Modules::audioPoFar, false);
      pointFinalMove = pointZFar;
      sightCheckMove = -1;
    } else {
      if (playAudio) Modules::PlayAudioClipFree(Modules::audioPoNear, false);
      pointFinalMove = pointZNear;
      sightCheckMove = 1;
      ShowMesh();
    }
    mesMoveNearFar = true;
  }

  zv::Vec3 pos = transform()->position();
  if (mesMoveNearFar) {
    pos.z = zv::mathf::MoveTowards(pos.z, pointFinalMove, speedMove * dt);
    // The sign makes reaching or passing the goal read as <= 0. This relies on pointZFar being
    // below pointZNear; otherwise the first step would end the move.
    if ((pointFinalMove - pos.z) * static_cast<float>(sightCheckMove) <= 0) {
      mesMoveNearFar = false;
      // Hiding waits for the end of the retreat, so the model stays in view while it drops back.
      if (sightCheckMove == -1) HideMesh();
    }
  }
  if (followRunnerLane && Modules::mainCharacter) pointNewEnemy.x = Modules::mainCharacter->transform.position().x;
  // Depth is already stepped, so the Lerp smooths only x and y: a 0.02 s frame covers 0.4 of the
  // gap, 0.05 s or more all of it.
  zv::Vec3 target{pointNewEnemy.x, pointNewEnemy.y, pos.z};
  float t = zv::mathf::Clamp01(dt * 20.0f);
  transform()->SetPosition(zv::Vec3::Lerp(pos, target, t));

  if (mesRunAniNow != mesRunAniOld && status == StatusGame::play) {
    PlayStateClip();
    mesRunAniOld = mesRunAniNow;
  }
  if (status != StatusGame::over && aniEnemy && !ui::IsPlayingClip(aniEnemy.get())) PlayStateClip();
}
