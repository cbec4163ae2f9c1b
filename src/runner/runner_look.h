// RunnerLook: how the runner's moves show, on top of its clips. Take-off squashes
// the body and the air stretches it, a landing squashes it again and raises dust,
// a roll leaves a low swoosh along the ground, a lane change leans the body into
// the move and leaves a short trail at the feet, and a crash shakes the view and
// throws debris. It only watches the runner (its clip mode, lane and height) and
// changes the drawn body bone and the camera's drawn view, never the runner's own
// transform, collider or the game's random numbers, so the run is the same with
// or without it.
#pragma once
#include "platform/core/look_random.h"
#include "platform/core/math.h"
#include "platform/object/component.h"
#include "platform/object/game_object.h"

class HeroController;

class RunnerLook : public zv::ComponentT<RunnerLook> {
 public:
  // The bone that carries the whole drawn body (its scale is no clip's).
  zv::Ref<zv::GameObject> body;
  // Made from the effects content the first time this runner runs; children of
  // the runner, so they follow it while their particles stay where they fell.
  zv::Ref<zv::GameObject> dust, rollTrail, laneTrail, debris;

  static constexpr float kTakeOffSeconds = 0.12f, kLandSeconds = 0.16f;
  static constexpr float kLeanSeconds = 0.38f, kLeanDegrees = 14.0f;
  static constexpr float kShakeSeconds = 0.45f, kShakeAmount = 0.35f;

  // What the look is doing now (tests).
  float squash() const { return squash_; }  // height factor of the body, 1 at rest
  float lean() const { return lean_; }      // degrees, positive leaning left
  int landings() const { return landings_; }
  int crashes() const { return crashes_; }
  float shakeLeft() const { return shakeAge_ < 0 ? 0 : kShakeSeconds - shakeAge_; }

  void LateUpdate() override;
  void OnDisable() override;

 private:
  bool EnsureEffects();
  void Watch(const HeroController& hero, float dt);
  void Pose(float dt);
  void Shake(float dt);
  void ApplyToBody();
  void RestoreBody();
  void Burst(zv::GameObject* effect);
  void SetEmitting(zv::GameObject* effect, bool on);

  bool watching_ = false, airborne_ = false;
  int lastMode_ = -1, lastLane_ = 0;
  float lastY_ = 0;
  float takeOffAge_ = -1, landAge_ = -1, leanAge_ = -1, laneTrailAge_ = -1, shakeAge_ = -1;
  float leanSide_ = 0, airStretch_ = 0;
  float squash_ = 1, lean_ = 0;
  int landings_ = 0, crashes_ = 0;
  // The body's pose as its clip left it, and as it was last drawn here: a clip
  // that did not write this frame leaves the drawn pose, which must not be
  // taken for the clip's.
  zv::Vec3 basePos_{}, shownPos_{}, baseScale_{1, 1, 1}, shownScale_{1, 1, 1};
  zv::Quat baseRot_{}, shownRot_{};
  bool posed_ = false;
  zv::LookRandom random_{0x68E31DA4u};
};
