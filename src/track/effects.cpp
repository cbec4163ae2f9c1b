// The small effect and animation components (see effects.h).
#include "track/effects.h"

#include <algorithm>

#include "platform/anim/animator.h"
#include "platform/anim/particles.h"
#include "platform/core/random.h"
#include "platform/device/device.h"
#include "platform/object/engine.h"
#include "platform/time/time.h"
#include "state/modules.h"

// Starts particles and sounds, turns objects, and fires an animator trigger at random intervals.
// The components share no state with one another. Pool code asks IsPlay before reusing an entry
// and then calls Play, while the other components run from their own Start, Update or FixedUpdate.
bool PlayParticle::IsPlay() const {
  const zv::Transform* first = transform()->GetChild(0);
  if (!first) return false;
  const zv::ParticleSystem* system = first->gameObject()->GetComponent<zv::ParticleSystem>();
  return system && system->isPlaying();
}

void PlayParticle::Play(bool isCoins) {
  Modules::PlayAudioClipFree(audioPlay, isCoins);
  for (zv::Transform* child : transform()->children())
    if (zv::ParticleSystem* system = child->gameObject()->GetComponent<zv::ParticleSystem>()) system->Play(true);
}

void DestroyParticle::Start() {
  if (!listSound.empty()) sound = listSound[zv::Random::Range(0, static_cast<int>(listSound.size()))];
  // The clip's name decides the coin flag; the null test comes first because no clip may be set.
  Modules::PlayAudioClipFree(sound, sound && sound->name == "EatCoin");
  if (timeMore < 0.0f) return;
  float life = timeMore;
  // The object lives for the particle duration plus timeMore, or for timeMore alone when it has no
  // particle system.
  if (const zv::ParticleSystem* system = gameObject()->GetComponent<zv::ParticleSystem>()) life += system->duration;
  zv::Destroy(gameObject(), life);
}

void RotateQuads::FixedUpdate() { transform()->Rotate({0, 0, speedRotate * zv::Time::fixedDeltaTime}); }

void RotateZModels::FixedUpdate() {
  if (startStatus) transform()->Rotate({0, 0, speedRotate * zv::Time::fixedDeltaTime});
}

void RotateZModels::StartRotate() { startStatus = true; }

void RotateZModels::StopRotate() {
  startStatus = false;
  transform()->SetEulerAngles(originAngle);
}

float RotateParticleSpeed::AngleFor(int screenWidth, int screenHeight, float numChange) {
  // Whole-number quotient: 0 on a portrait screen.
  const int q = screenHeight > 0 ? screenWidth / screenHeight : 0;
  // With numChange 15, a 1080x1920 screen has q = 0 and gives -135. 1920x1080 has q = 1 and gives
  // -135 + 25 = -110. 2400x1080 has q = 2 and gives -85, which the clamp brings back to -110.
  const float a = (-120.0f - numChange) + numChange * static_cast<float>(q) * 1.6666666f;
  return std::clamp(a, -135.0f, -110.0f);
}

void RotateParticleSpeed::Update() {
  transform()->SetEulerAngles({0, AngleFor(zv::Device::screenWidth, zv::Device::screenHeight, numChange), 0});
}

CallAniRandom::CallAniRandom() { Method("CallAni", &CallAniRandom::CallAni); }

void CallAniRandom::Start() { Invoke("CallAni", zv::Random::Range(timeRandom.x, timeRandom.y)); }

void CallAniRandom::CallAni() {
  zv::Animator* animator = myAnimator.get();
  const zv::GameObject* self = gameObject();
  const zv::Transform* parent = self->transform.parent();
  const zv::GameObject* page = Modules::containMainGame.get();
  if (animator && self->activeSelf() && (!parent || parent->gameObject()->activeSelf()) && page && page->activeSelf())
    animator->SetTrigger(nameTrigger);
  // Rearmed even when the trigger was held back, so the animation resumes by itself once the page
  // is shown again.
  Invoke("CallAni", zv::Random::Range(timeRandom.x, timeRandom.y));
}
