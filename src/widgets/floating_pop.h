// FloatingPop: a floating "+N" label pops up (it swells past its size and
// settles) and rises while it lives. Copies start their own pop when shown.
#pragma once
#include "platform/core/math.h"
#include "platform/object/component.h"

class FloatingPop : public zv::ComponentT<FloatingPop> {
 public:
  float popSeconds = 0.12f;  // to the full swell
  float rise = 36;           // canvas units a second
  float swell = 1.35f;

  float age() const { return age_; }
  void OnEnable() override;
  void Update() override;

 private:
  float age_ = 0;
  bool placed_ = false;
  zv::Vec3 from_{};
};
