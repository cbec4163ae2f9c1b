// CameraOpening: the camera's opening animation, a small state machine with the
// state names the camera waits for. "CameraMenu" holds the menu view; the trigger
// "TriPlay" glides the camera into the run view ("CameraMenuStart"), and on arrival
// the state is "CameraMenuRun". Enabling it again, or BackToMenu, goes back to the
// menu view. Poses are in the camera rig's space, so the menu shot rises with
// the ground the character stands on.
#pragma once
#include <string>

#include "platform/core/math.h"
#include "platform/object/component.h"

class CameraOpening : public zv::ComponentT<CameraOpening> {
 public:
  zv::Vec3 menuPoint{0, 4.5f, -9.0f};
  zv::Vec3 menuAngle{12, 0, 0};
  zv::Vec3 runPoint{0, 7.0f, -11.0f};
  zv::Vec3 runAngle{18, 0, 0};
  float duration = 1.0f;
  std::string stateName = "CameraMenu";
  float stateTime = 0;

  void OnEnable() override;
  // The menu view again, waiting for "TriPlay".
  void BackToMenu();
  void Update() override;
  // "TriPlay" starts the glide into the run view; other names are ignored.
  void SetTrigger(const std::string& trigger);
};
