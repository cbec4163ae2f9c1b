// The camera shake (see camera_shake.h).
#include "runner/camera_shake.h"

#include "platform/core/look_random.h"
#include "platform/time/time.h"

// Jitters a transform's local position from a coroutine, around the rest position stored on
// enable, which is restored when the shake runs out.
zv::Ref<CameraShake> CameraShake::Instance;

void CameraShake::Awake() {
  if (!camTransform) camTransform = transform();
  Instance = this;
}

void CameraShake::OnEnable() {
  if (zv::Transform* t = camTransform.get()) originalPos = t->localPosition;
}

namespace {
// What only shows draws from its own generator, never the run's.
zv::LookRandom jitter{0x3C6EF372u};

zv::Vec3 InsideUnitSphere() {
  // Rejection sampling: uniform inside the ball.
  for (;;) {
    zv::Vec3 p(jitter.Range(-1.0f, 1.0f), jitter.Range(-1.0f, 1.0f), jitter.Range(-1.0f, 1.0f));
    if (p.SqrLength() <= 1.0f) return p;
  }
}
}  // namespace

zv::Routine CameraShake::Shake(float duration, float shakeAmount, float decrease) {
  zv::Ref<CameraShake> self = this;
  while (duration > 0) {
    if (!self || !self->camTransform) co_return;
    self->camTransform->localPosition = self->originalPos + InsideUnitSphere() * shakeAmount;
    // With decrease 0.5, a duration of 1 lasts about two real seconds; decrease must be positive
    // for the loop to end.
    duration -= zv::Time::unscaledDeltaTime * decrease;
    co_await zv::NextFrame();
  }
  if (self && self->camTransform) self->camTransform->localPosition = self->originalPos;
  co_await zv::NextFrame();
}
