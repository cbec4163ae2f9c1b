// SpeedLook: on the main camera, shows speed without touching the run. At the top
// of the speed ramp, and more on the jetpack or the hoverbike, the view widens a
// little and speed lines stream past; both ease back when the speed goes. It only
// writes the camera's field of view and plays its own particle effect, both read by
// nothing but the renderer.
#pragma once
#include "platform/object/component.h"
#include "platform/object/game_object.h"

class SpeedLook : public zv::ComponentT<SpeedLook> {
 public:
  float widenTopSpeed = 3.5f;   // degrees added at the top of the ramp
  float widenFlight = 7.0f;     // degrees added on the jetpack or the hoverbike
  float easeSeconds = 0.35f;    // time constant of the change
  // Speed lines of their own for the top speed (the flight has its own set).
  zv::Ref<zv::GameObject> topSpeedLines;

  // 0 at rest, 1 in flight: what the look is heading for now.
  static float TargetAmount();
  float amount() const { return amount_; }
  float baseFieldOfView() const { return baseFov_; }

  void Start() override;
  void LateUpdate() override;

 private:
  float baseFov_ = -1;
  float amount_ = 0;
  bool linesOn_ = false;
};
