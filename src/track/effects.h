// Small effect and animation components: pooled pickup effects (PlayParticle),
// self-destroying effects (DestroyParticle), spinning models (RotateQuads,
// RotateZModels), the flight speed lines' angle (RotateParticleSpeed) and a trigger
// fired at random intervals (CallAniRandom).
#pragma once
#include <string>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/core/math.h"
#include "platform/object/component.h"
#include "platform/object/game_object.h"

namespace zv {
class Animator;
}

class PlayParticle : public zv::ComponentT<PlayParticle> {
 public:
  const zv::AudioClip* audioPlay = nullptr;

  // Whether the particle system of the first child is playing.
  bool IsPlay() const;
  // Plays audioPlay (with the coin pitch when isCoins), then every child's particles.
  void Play(bool isCoins);
};

class DestroyParticle : public zv::ComponentT<DestroyParticle> {
 public:
  const zv::AudioClip* sound = nullptr;
  std::vector<const zv::AudioClip*> listSound;
  float timeMore = 0.0f;  // negative: the object is kept

  void Start() override;
};

class RotateQuads : public zv::ComponentT<RotateQuads> {
 public:
  float speedRotate = 100.0f;  // degrees per second about the local z axis
  void FixedUpdate() override;
};

class RotateZModels : public zv::ComponentT<RotateZModels> {
 public:
  float speedRotate = 100.0f;
  bool startStatus = false;
  zv::Vec3 originAngle{};

  void FixedUpdate() override;
  void StartRotate();
  void StopRotate();
};

class RotateParticleSpeed : public zv::ComponentT<RotateParticleSpeed> {
 public:
  float numChange = 15.0f;
  void Update() override;
  // The yaw for a screen of that size: wide screens turn the lines less.
  static float AngleFor(int screenWidth, int screenHeight, float numChange);
};

class CallAniRandom : public zv::ComponentT<CallAniRandom> {
 public:
  zv::Ref<zv::Animator> myAnimator;
  std::string nameTrigger = "TriPlay";
  zv::Vec2 timeRandom{1, 5};

  CallAniRandom();
  void Start() override;
  void CallAni();
};
