// BarrierController: an obstacle on a segment that may be replaced, hidden or
// driven along the track, with warning lights and a horn for the runner's lane.
#pragma once
#include "platform/audio/audio.h"
#include "platform/object/component.h"
#include "platform/object/game_object.h"

class BarrierController : public zv::ComponentT<BarrierController> {
 public:
  float lengthBarrier = 0;
  int percentShow = 100;
  float speedMove = 0;  // along z per physics step at speed 1; negative comes towards the runner
  zv::Ref<zv::GameObject> objectOther;
  float farMoreHide = 0;
  zv::Ref<zv::GameObject> listLights;
  const zv::AudioClip* audioHorn = nullptr;
  int percentPlay = 100;
  float distancePlay = 70.0f;
  bool statusPlay = false;
  bool startNow = false;

  void CallStart();
  void ResetBarrier() { startNow = false; }
  void FixedUpdate() override;
};
