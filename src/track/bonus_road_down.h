// BonusRoadDown: a tile of a bonus-road segment that gives way under the runner:
// a dip, a recovery, a short random pause, then a collapse during which the
// runner's ground test sees no ground here.
#pragma once
#include "platform/core/math.h"
#include "platform/object/component.h"
#include "platform/object/game_object.h"

class BonusRoadDown : public zv::ComponentT<BonusRoadDown> {
 public:
  zv::Ref<zv::GameObject> parentTran;  // what moves; this object when not set
  zv::Vec2 timeFall{0.1f, 0.5f};       // pause between the recovery and the collapse
  float timeDownStart = 0.2f;
  float timeDownEnd = 0.4f;
  float timeDownTrap = 2.0f;
  float speedDownStart = 16.0f;
  float speedDownEnd = 8.0f;
  float speedDownTrap = 70.0f;
  bool statusRun = false;
  float runStart = 0.0f, runEnd = 0.0f, runTrap = 0.0f;
  bool startRunStart = false, startRunEnd = false, startRunTrap = false;
  int percentPlay = 100;

  BonusRoadDown();
  void OnEnable() override;
  void OnCollisionEnter(const zv::Collision& collision) override;
  void Update() override;

  bool GetStatusTrap() const { return startRunTrap; }
  void StartTrap();

 private:
  void MoveY(float dy);
};
