// The camera's opening animation (see camera_opening.h).
#include "runner/camera_opening.h"

#include "platform/object/game_object.h"
#include "platform/time/time.h"

// Moves the camera between two fixed local poses by state name: enabling restores the menu pose,
// an accepted trigger restarts the clock, and Update blends until the clock reaches duration.
void CameraOpening::OnEnable() { BackToMenu(); }

void CameraOpening::BackToMenu() {
  stateName = "CameraMenu";
  stateTime = 0;
  transform()->localPosition = menuPoint;
  transform()->SetLocalEulerAngles(menuAngle);
}

void CameraOpening::SetTrigger(const std::string& trigger) {
  if (trigger != "TriPlay" || stateName != "CameraMenu") return;
  stateName = "CameraMenuStart";
  stateTime = 0;
}

void CameraOpening::Update() {
  if (stateName != "CameraMenuStart") return;
  stateTime += zv::Time::deltaTime;
  // A duration of zero or less skips the division and reaches the run pose in the first Update.
  float f = duration > 0 ? zv::mathf::SmoothStep(0, 1, stateTime / duration) : 1.0f;
  transform()->localPosition = zv::Vec3::Lerp(menuPoint, runPoint, f);
  transform()->SetLocalEulerAngles(zv::Vec3::Lerp(menuAngle, runAngle, f));
  if (stateTime >= duration) stateName = "CameraMenuRun";
}
