// The main camera's follow and overrides (see camera_controller.h).
#include "runner/camera_controller.h"

#include "platform/time/time.h"
#include "runner/camera_opening.h"
#include "runner/hero_controller.h"
#include "state/modules.h"

using zv::Vec3;

zv::Ref<CameraController> CameraController::main;

// Invoke finds methods by these registered names, so the strings here must match the ones passed
// to Invoke below.
CameraController::CameraController() {
  Method("CheckDoneAnimation", &CameraController::CheckDoneAnimation);
  Method("StartAllowFollow", &CameraController::StartAllowFollow);
}

// Remembers the configured smoothing time, which CallStart and ResetTimeFollow put back after
// SetPointAngle has changed it.
void CameraController::Start() {
  allowFollow = true;
  originTimeFollow = timeFollow;
}

// Pending calls are dropped first so that only one polling chain of CheckDoneAnimation is running.
void CameraController::OnEnable() {
  CancelInvoke();
  Invoke("CheckDoneAnimation", 0.1f);
}

void CameraController::OnDisable() { CancelInvoke(); }

// Cancelling also drops a StartAllowFollow still pending from SetPointAngle, which is why
// allowFollow is switched on directly here.
void CameraController::CallStart() {
  CancelInvoke();
  deltaPoint = deltaAngle = Vec3();
  allowFollow = true;
  ResetPointAngle();
  timeFollow = originTimeFollow;
  // The menu is framed by the opening again: the follow stops until the next run's
  // opening has arrived. Left on, it would turn the camera with the menu character,
  // which faces the player, and show the sky behind the street.
  mesStartFollow = false;
  objectFollow.reset();
  followPose = false;
  velocityPoint = velocityRotate = Vec3();
  if (CameraOpening* opening = GetComponent<CameraOpening>()) {
    opening->SetEnabled(true);
    opening->BackToMenu();
  }
  Invoke("CheckDoneAnimation", 0.1f);
}

void CameraController::ResetPointAngle() {
  transform()->SetPosition(originPoint);
  transform()->SetEulerAngles(originAngle);
}

// Checks every 0.1 s until the opening has arrived, then hands the camera over and stops polling.
// The opening is disabled so that it and the follow do not both place the camera.
void CameraController::CheckDoneAnimation() {
  CameraOpening* opening = GetComponent<CameraOpening>();
  if (opening && opening->stateName == "CameraMenuRun") {
    SetObjectFollow(Modules::mainCharacter.get());
    opening->SetEnabled(false);
    deltaPoint = originDeltaPoint = originPoint;
    deltaAngle = originAngle;
    mesStartFollow = true;
    return;
  }
  Invoke("CheckDoneAnimation", 0.1f);
}

// Holds the view for timeStay seconds. The new smoothing time stays in force after the hold, until
// ResetTimeFollow or CallStart.
void CameraController::SetPointAngle(Vec3 newPoint, Vec3 newAngle, float timeStay, float newTimeFollow) {
  timeFollow = newTimeFollow;
  allowFollow = false;
  transform()->SetPosition(newPoint);
  transform()->SetEulerAngles(newAngle);
  Invoke("StartAllowFollow", timeStay);
}

void CameraController::LowerPitch(float degrees) {
  Vec3 e = transform()->eulerAngles();
  // Pitches read back in 0-360; a pitch just below 0 reads near 360 and stays put.
  float x = e.x > 180.0f ? 0.0f : std::max(0.0f, e.x - degrees);
  transform()->SetEulerAngles(Vec3(x, e.y, e.z));
}

// With the defaults, a target at y 4 is 5 above heightBasic, so the offset drops by 5 / 2.5 = 2
// and the camera rises only 3. From y 14 upwards the full offset applies; below -1 the height is
// measured from heightUnder instead.
float CameraController::CompensatedOffsetY(float ty) const {
  float base = ty < heightBasic ? heightUnder : heightBasic;
  if (ty < base + heightMaxAllow) return deltaPoint.y - (ty - base) / numConver;
  return deltaPoint.y;
}

// k approximates exp(-x). With smoothTime 0.25 and dt 0.02, omega is 8, x is 0.16 and k about
// 0.852, so a gap of 10 starting from rest shrinks to about 9.89. smoothTime must be above zero.
Vec3 CameraController::SmoothDamp(Vec3 c, Vec3 t, Vec3& v, float smoothTime, float dt) {
  float omega = 2.0f / smoothTime;
  float x = omega * dt;
  float k = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  Vec3 change = c - t;
  Vec3 temp = (v + change * omega) * dt;
  v = (v - temp * omega) * k;
  Vec3 result = t + (change + temp) * k;
  // A positive product means the step went past the target; landing exactly on it with zero
  // velocity prevents swinging back.
  if (Vec3::Dot(t - c, result - t) > 0) {
    result = t;
    v = Vec3();
  }
  return result;
}

void CameraController::LateUpdate() {
  zv::GameObject* target = objectFollow.get();
  if (!mesStartFollow || (!target && !followPose) || !allowFollow) return;
  Vec3 d = deltaPoint;
  Vec3 tp = target ? target->transform.position() : posePoint;
  const HeroController* hero = target ? target->GetComponent<HeroController>() : nullptr;
  bool compensate = !Modules::useJumper && !Modules::useRocket && !Modules::useCable &&
                    Modules::statusGame != StatusGame::flyScene && hero && !hero->hideMeshBonus &&
                    !Modules::allowUseHoverbike;
  if (compensate) d.y = CompensatedOffsetY(tp.y);
  float dt = zv::Time::deltaTime;
  // A frame without game time leaves the pose and both velocities untouched.
  if (dt <= 0) return;
  transform()->SetPosition(SmoothDamp(transform()->position(), tp + d, velocityPoint, timeFollow, dt));
  Vec3 angles = transform()->eulerAngles();
  Vec3 goal = (target ? target->transform.eulerAngles() : poseAngles) + deltaAngle;
  transform()->SetEulerAngles(SmoothDamp(angles, goal, velocityRotate, timeFollow, dt));
}
