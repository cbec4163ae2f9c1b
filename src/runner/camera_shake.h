// CameraShake: shakes a transform for a moment in real (unscaled) time, with
// jitter from a generator of its own (the run's numbers are never drawn for it).
#pragma once
#include "platform/core/math.h"
#include "platform/object/component.h"
#include "platform/object/transform.h"
#include "platform/time/routine.h"

class CameraShake : public zv::ComponentT<CameraShake> {
 public:
  zv::Ref<zv::Transform> camTransform;
  float decreaseFactor = 0.5f;
  zv::Vec3 originalPos{};
  // The component that woke last.
  static zv::Ref<CameraShake> Instance;

  void Awake() override;
  void OnEnable() override;
  // Every frame while duration > 0: originalPos + a random point in the unit
  // sphere times shakeAmount; duration falls by real frame time × decrease.
  zv::Routine Shake(float duration, float shakeAmount, float decrease);
};
