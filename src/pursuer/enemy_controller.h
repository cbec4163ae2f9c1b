// EnemyController: the pursuer behind the runner. It stands at its near place
// while Modules::distanceEnemy is 1, drops back to its far place and hides when
// the stage becomes 2, and comes forward (visible at once) when it is 1 again.
// Its model is its direct children; its clips are played by its animation. With
// followRunnerLane it keeps behind the runner's lane.
#pragma once
#include <string>

#include "platform/object/component.h"
#include "state/modules.h"

class EnemyController : public zv::ComponentT<EnemyController> {
 public:
  // The main scene's pursuer (on Modules::pursuerObject); nullptr when there is none.
  static EnemyController* InScene();
  zv::Ref<zv::GameObject> aniEnemy;  // the object with the animation component
  std::string aniRun = "EnemyRun";
  std::string aniIdleStart = "EnemyIdle";
  float numEditSpeed = 0.75f;
  StatusHero mesRunAniNow = StatusHero::run;
  StatusHero mesRunAniOld = StatusHero::run;
  bool playAudio = true;
  int speedMoveNearFar = 15;
  float pointZNear = 0;
  float pointZFar = 0;
  float pointX = 0;
  int oldDistanceEnemy = 1;
  bool mesMoveNearFar = false;
  zv::Vec3 pointNewEnemy{0, 0, 0};
  float speedMove = 1.0f;
  float pointFinalMove = 1.0f;
  int sightCheckMove = 1;
  // Keep to the runner's lane instead of pointX: the camera follows the runner
  // sideways, so a pursuer left in the middle lane would be out of sight.
  bool followRunnerLane = false;

  EnemyController();
  void Start() override;
  void Update() override;

  void ReStart(bool firstStart);
  void SetNearFarPoint(bool newPointX);
  void ShowMesh();
  void HideMesh();
  // ReStart(false) by name, for the scene's wiring at the start of a run.
  void ReStartRun() { ReStart(false); }

 private:
  void CallAniNew(const std::string& clip, StatusHero state, bool loop, float speedMore, float speedAdd,
                  float maxSpeed);
  void PlayStateClip();
};
