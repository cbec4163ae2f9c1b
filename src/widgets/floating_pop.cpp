// The floating label's pop and rise (see floating_pop.h).
#include "widgets/floating_pop.h"

#include <algorithm>
#include <cmath>

#include "platform/object/game_object.h"
#include "platform/time/time.h"

void FloatingPop::OnEnable() {
  age_ = 0;
  placed_ = false;
  transform()->localScale = {0.5f, 0.5f, 1};
}

void FloatingPop::Update() {
  // Its place is given after the copy is made, so the rise starts from the first frame shown.
  if (!placed_) {
    from_ = transform()->localPosition;
    placed_ = true;
  }
  age_ += zv::Time::unscaledDeltaTime;
  const float t = age_ / popSeconds;
  const float s = t < 1 ? 0.5f + (swell - 0.5f) * t : 1 + (swell - 1) * std::max(0.0f, 1 - (t - 1) * 0.8f);
  transform()->localScale = {s, s, 1};
  transform()->localPosition = from_ + zv::Vec3{0, rise * age_, 0};
}
