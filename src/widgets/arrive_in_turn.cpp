// Lines that arrive in turn and a wiggle (see arrive_in_turn.h).
#include "widgets/arrive_in_turn.h"

#include <algorithm>
#include <cmath>

#include "platform/time/time.h"

namespace {
// Drives two transform animations, each of which records the resting values first, writes changes
// relative to them each LateUpdate and puts them back at the end or on disable. Play fills a list
// of lines that LateUpdate scales and Finish restores and empties. The wiggle captures its rest in
// OnEnable, so changes made to scale or angles while it moves are overwritten.
constexpr size_t kMostLines = 64;

// Ease out with a slight overshoot, 0 -> 1.
float EaseOutBack(float u) {
  // With c = 1.5 the curve peaks at u = 0.6, where v = -0.4 gives 1 - 0.16 + 0.24 = 1.08.
  const float c = 1.5f, v = u - 1;
  return 1 + (c + 1) * v * v * v + c * v * v;
}
}  // namespace

void ArriveInTurn::Awake() { lines_.reserve(kMostLines); }

void ArriveInTurn::Play() {
  // Restores an interrupted run first; otherwise a half-grown width would be saved as the line's
  // full scale.
  Finish();
  for (zv::Transform* t : transform()->children()) {
    if (!t->gameObject()->activeSelf() || lines_.size() >= kMostLines) continue;
    lines_.push_back({t->gameObject(), t->localScale});
    t->localScale.x = 0;  // not yet arrived
  }
  elapsed_ = 0;
  playing_ = !lines_.empty();
}

void ArriveInTurn::Finish() {
  for (const Line& l : lines_)
    if (zv::GameObject* g = l.object.get()) g->transform.localScale = l.scale;
  lines_.clear();
  playing_ = false;
}

void ArriveInTurn::OnDisable() { Finish(); }

void ArriveInTurn::LateUpdate() {
  if (!playing_) return;
  elapsed_ += std::min(zv::Time::unscaledDeltaTime, 0.1f);
  bool done = true;
  for (size_t i = 0; i < lines_.size(); ++i) {
    zv::GameObject* g = lines_[i].object.get();
    if (!g) continue;
    const float u = std::clamp((elapsed_ - stagger * static_cast<float>(i)) / seconds, 0.0f, 1.0f);
    if (u < 1) done = false;
    const float k = u <= 0 ? 0 : startScale + (1 - startScale) * EaseOutBack(u);
    // Across only: a line keeps its height, so a list can scroll to it while it arrives.
    g->transform.localScale.x = lines_[i].scale.x * k;
  }
  if (done) Finish();
}

void Wiggle::OnEnable() {
  clock_ = 0;
  burstLeft_ = 0;
  restAngles_ = transform()->localEulerAngles();
  restScale_ = transform()->localScale;
  moved_ = false;
}

void Wiggle::Burst(float seconds) {
  // The floor keeps the division by burstLength_ in LateUpdate away from zero.
  burstLeft_ = burstLength_ = std::max(0.01f, seconds);
}

void Wiggle::OnDisable() {
  if (!moved_) return;
  transform()->SetLocalEulerAngles(restAngles_);
  transform()->localScale = restScale_;
  moved_ = false;
}

void Wiggle::LateUpdate() {
  const float dt = std::min(zv::Time::unscaledDeltaTime, 0.1f);
  clock_ += dt;
  float angle = 0, swell = 0;
  if (burstLeft_ > 0) {
    burstLeft_ -= dt;
    const float u = 1 - std::max(0.0f, burstLeft_) / burstLength_;  // 0 -> 1 over the burst
    angle = hardDegrees * std::sin(u * 6.2831853f * 4) * (1 - 0.5f * u);
    swell = 0.12f * u;
  } else {
    const float phase = std::fmod(clock_, everySeconds);
    if (phase < wiggleSeconds) {
      const float u = phase / wiggleSeconds;
      angle = idleDegrees * std::sin(u * 6.2831853f * 2) * (1 - u);
      swell = 0.04f * std::sin(u * 3.14159265f);
    }
  }
  if (angle == 0 && swell == 0) {
    // Back at rest: restores the exact pose once, then leaves the transform alone.
    if (moved_) OnDisable();
    return;
  }
  moved_ = true;
  transform()->SetLocalEulerAngles(restAngles_ + zv::Vec3{0, 0, angle});
  transform()->localScale = restScale_ * (1 + swell);
}
