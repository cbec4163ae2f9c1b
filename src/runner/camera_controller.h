// CameraController: the main camera. Placed by its opening animation while the
// menu is shown; once that animation reaches "CameraMenuRun" it follows the runner
// at a fixed offset and angle with critically damped smoothing, rising less than
// the runner while the head start is locked (something overhead). The runner can
// shorten or lengthen the smoothing, hold a fixed view, follow another object or
// a fixed pose, or shift the offset. A menu reset (CallStart) hands the camera
// back to the opening.
#pragma once
#include "platform/core/math.h"
#include "platform/object/component.h"
#include "platform/object/game_object.h"

class CameraController : public zv::ComponentT<CameraController> {
 public:
  float timeFollow = 0.25f;
  float originTimeFollow = 0.25f;
  zv::Vec3 originPoint{};
  zv::Vec3 originAngle{};
  zv::Vec3 originDeltaPoint{};
  zv::Vec3 deltaPoint{};
  zv::Vec3 deltaAngle{};
  bool mesStartFollow = false;
  zv::Vec3 velocityPoint{};
  zv::Vec3 velocityRotate{};
  zv::Ref<zv::GameObject> objectFollow;
  // Followed instead of an object while followPose is set (FollowPose).
  bool followPose = false;
  zv::Vec3 posePoint{};
  zv::Vec3 poseAngles{};
  float heightBasic = -1.0f;
  float heightUnder = -20.7f;
  float numConver = 2.5f;
  float heightMaxAllow = 15.0f;
  bool allowFollow = true;

  CameraController();
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

  void CallStart();
  void CheckDoneAnimation();
  void ResetPointAngle();
  void ResetTimeFollow() { timeFollow = originTimeFollow; }
  void ResetDeltaPoint() { deltaPoint = originDeltaPoint; }
  void UpdateDeltaPoint(zv::Vec3 addMore) { deltaPoint += addMore; }
  void SetObjectFollow(zv::GameObject* newObject) {
    objectFollow = newObject;
    followPose = false;
  }
  // Follows a place that stays where it is (a gate's view) until the next SetObjectFollow.
  void FollowPose(zv::Vec3 point, zv::Vec3 angles) {
    objectFollow.reset();
    followPose = true;
    posePoint = point;
    poseAngles = angles;
  }
  void SetPointAngle(zv::Vec3 newPoint, zv::Vec3 newAngle, float timeStay, float newTimeFollow);
  void StartAllowFollow() { allowFollow = true; }
  // The runner's climbs pull the pitch towards 0 (never below).
  void LowerPitch(float degrees);

  // The follow offset in y after the ceiling compensation for a target at ty.
  float CompensatedOffsetY(float ty) const;
  // Critically damped smoothing of c towards t (no speed limit).
  static zv::Vec3 SmoothDamp(zv::Vec3 c, zv::Vec3 t, zv::Vec3& v, float smoothTime, float dt);
  // The controller that woke last (the main camera's).
  static zv::Ref<CameraController> main;
  static CameraController* Main() { return main.get(); }
  void Awake() override { main = this; }
};
