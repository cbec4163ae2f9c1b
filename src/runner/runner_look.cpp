// The runner's drawn answers to its moves (see runner_look.h).
#include "runner/runner_look.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/particles.h"
#include "platform/object/engine.h"
#include "platform/render/camera.h"
#include "platform/time/time.h"
#include "runner/hero_controller.h"
#include "state/effect_level.h"
#include "state/modules.h"
#include "track/effects_content.h"
#include "track/terrain_controller.h"

namespace {

constexpr float kPi = 3.14159265f;

bool InRange(int mode, int lo, int hi) { return mode >= lo && mode <= hi; }
bool Jumping(int mode) { return InRange(mode, 12, 19); }
bool InAir(int mode) { return InRange(mode, 12, 26); }
bool OnFeet(int mode) { return InRange(mode, 2, 11) || InRange(mode, 27, 46); }
bool Rolling(int mode) { return InRange(mode, 43, 46); }
bool Crashed(int mode) { return InRange(mode, 57, 60); }

// One smooth hump from 0 up to 1 and back over t in 0..1.
float Hump(float t) { return t <= 0 || t >= 1 ? 0 : std::sin(t * kPi); }

}  // namespace

bool RunnerLook::EnsureEffects() {
  if (dust) return true;
  auto make = [this](const char* name, zv::Vec3 at) -> zv::Ref<zv::GameObject> {
    const zv::GameObject* tpl = EffectsContent::Effect(name);
    if (!tpl) return {};
    zv::GameObject* g = zv::Instantiate(tpl, transform());
    g->transform.localPosition = at;
    g->SetActive(true);
    return g;
  };
  dust = make("landingDust", {0, 0.1f, 0});
  rollTrail = make("rollTrail", {0, 0.15f, -0.3f});
  laneTrail = make("laneTrail", {0, 0.12f, 0});
  debris = make("crashDebris", {0, 1.0f, 0.6f});
  return static_cast<bool>(dust);
}

void RunnerLook::OnDisable() {
  RestoreBody();
  if (shakeAge_ >= 0)
    if (zv::Camera* camera = zv::Camera::main()) camera->drawOffset = {};
  shakeAge_ = -1;
  watching_ = false;
}

void RunnerLook::LateUpdate() {
  const HeroController* hero = GetComponent<HeroController>();
  const StatusGame status = Modules::statusGame;
  const bool inRun = status == StatusGame::play || status == StatusGame::over || status == StatusGame::flyScene ||
                     status == StatusGame::bonusEffect;
  if (!hero || gameObject() != Modules::mainCharacter.get() || !inRun) {
    if (watching_) OnDisable();
    return;
  }
  const float dt = zv::Time::deltaTime;
  if (!watching_) {
    watching_ = true;
    airborne_ = false;
    EnsureEffects();
    lastMode_ = static_cast<int>(hero->mesAniRunNow);
    lastLane_ = hero->numberLaneNew;
    lastY_ = transform()->position().y;
  }
  Watch(*hero, dt);
  Pose(dt);
  Shake(zv::Time::unscaledDeltaTime);
  ApplyToBody();
}

void RunnerLook::Watch(const HeroController& hero, float dt) {
  const int mode = static_cast<int>(hero.mesAniRunNow);
  const float y = transform()->position().y;
  const bool rising = dt > 0 && y > lastY_ + 0.001f;
  // The ground scrolls past the runner: what falls on it is left behind with it.
  float groundSpeed = 0;
  if (Modules::statusGame == StatusGame::play && hero.myCamera)
    if (const TerrainController* track = hero.myCamera->GetComponent<TerrainController>())
      groundSpeed = track->numEditSpeed * Modules::speedGame * Modules::speedAddMoreUse;
  for (zv::GameObject* g : {dust.get(), rollTrail.get(), laneTrail.get(), debris.get()})
    if (g)
      if (zv::ParticleSystem* p = g->GetComponent<zv::ParticleSystem>()) p->drift = {0, 0, -groundSpeed};

  if (Jumping(mode) && !Jumping(lastMode_)) takeOffAge_ = 0;
  if (InAir(mode)) airborne_ = true;
  // Down again once the body stops dropping (a roll out of a jump drops it first).
  if (airborne_ && OnFeet(mode) && y >= lastY_ - 0.0005f) {
    airborne_ = false;
    landAge_ = 0;
    takeOffAge_ = -1;
    ++landings_;
    Burst(dust.get());
  }
  // The stretch grows while the body rises and eases off at the top and on the way down.
  const float stretchTarget = Jumping(mode) && rising ? 1.0f : 0.0f;
  airStretch_ += (stretchTarget - airStretch_) * std::min(1.0f, dt * 10.0f);
  if (airStretch_ < 0.001f) airStretch_ = 0;

  SetEmitting(rollTrail.get(), Rolling(mode) && !effect_level::Light());
  if (hero.numberLaneNew != lastLane_ && (OnFeet(mode) || InAir(mode))) {
    leanSide_ = hero.numberLaneNew < lastLane_ ? 1.0f : -1.0f;
    leanAge_ = 0;
    // The feet's trail is for the ground, not for a flight's lane change.
    const bool flying = Modules::useRocket || Modules::useCable || Modules::useJumper;
    if (!InAir(mode) && !flying && !effect_level::Light()) {
      laneTrailAge_ = 0;
      SetEmitting(laneTrail.get(), true);
    }
  }
  if (laneTrailAge_ >= 0) {
    laneTrailAge_ += dt;
    if (laneTrailAge_ > 0.18f) {
      SetEmitting(laneTrail.get(), false);
      laneTrailAge_ = -1;
    }
  }
  if (Crashed(mode) && !Crashed(lastMode_)) {
    airborne_ = false;
    ++crashes_;
    shakeAge_ = 0;
    Burst(debris.get());
  }
  lastMode_ = mode;
  lastLane_ = hero.numberLaneNew;
  lastY_ = y;
}

void RunnerLook::Pose(float dt) {
  float s = 1.0f;
  if (takeOffAge_ >= 0) {
    takeOffAge_ += dt;
    s -= 0.22f * Hump(takeOffAge_ / kTakeOffSeconds);
    if (takeOffAge_ >= kTakeOffSeconds) takeOffAge_ = -1;
  }
  s += 0.12f * airStretch_;
  if (landAge_ >= 0) {
    landAge_ += dt;
    s -= 0.25f * Hump(landAge_ / kLandSeconds);
    if (landAge_ >= kLandSeconds) landAge_ = -1;
  }
  squash_ = s;
  lean_ = 0;
  if (leanAge_ >= 0) {
    leanAge_ += dt;
    const float t = leanAge_ / kLeanSeconds;
    // Quickly into the lean, slowly out of it.
    const float amount = t < 0.2f ? t / 0.2f : std::max(0.0f, 1.0f - (t - 0.2f) / 0.8f);
    lean_ = leanSide_ * kLeanDegrees * amount * amount * (3 - 2 * amount);
    if (t >= 1) leanAge_ = -1;
  }
}

void RunnerLook::Shake(float dt) {
  if (shakeAge_ < 0) return;
  zv::Camera* camera = zv::Camera::main();
  shakeAge_ += dt;
  if (shakeAge_ >= kShakeSeconds || !camera) {
    if (camera) camera->drawOffset = {};
    shakeAge_ = -1;
    return;
  }
  // Strong at the hit, dying away; a little less at lower levels of effects.
  const float fade = 1.0f - shakeAge_ / kShakeSeconds;
  const float a = kShakeAmount * fade * fade * (0.5f + 0.5f * effect_level::Amount());
  camera->drawOffset = {random_.Range(-a, a), random_.Range(-a, a), random_.Range(-a, a) * 0.3f};
}

void RunnerLook::ApplyToBody() {
  zv::GameObject* g = body.get();
  if (!g) return;
  zv::Transform& t = g->transform;
  // Take the clip's pose unless what is there is still the one drawn here.
  if (!posed_ || !(t.localPosition == shownPos_)) basePos_ = t.localPosition;
  if (!posed_ || !(t.localRotation == shownRot_)) baseRot_ = t.localRotation;
  if (!posed_ || !(t.localScale == shownScale_)) baseScale_ = t.localScale;
  const float sx = 1.0f / std::sqrt(std::max(0.5f, squash_));
  // Squashed about the feet: the hips come down with the height. The body widens
  // across only; deeper, it would reach towards the camera and look lower.
  shownPos_ = {basePos_.x, basePos_.y * squash_, basePos_.z};
  shownScale_ = {baseScale_.x * sx, baseScale_.y * squash_, baseScale_.z};
  shownRot_ = zv::Quat::AngleAxis(lean_, {0, 0, 1}) * baseRot_;
  t.localPosition = shownPos_;
  t.localScale = shownScale_;
  t.localRotation = shownRot_;
  posed_ = true;
}

void RunnerLook::RestoreBody() {
  zv::GameObject* g = body.get();
  if (!g || !posed_) return;
  zv::Transform& t = g->transform;
  if (t.localPosition == shownPos_) t.localPosition = basePos_;
  if (t.localRotation == shownRot_) t.localRotation = baseRot_;
  if (t.localScale == shownScale_) t.localScale = baseScale_;
  posed_ = false;
  squash_ = 1;
  lean_ = 0;
  takeOffAge_ = landAge_ = leanAge_ = -1;
  airStretch_ = 0;
}

void RunnerLook::Burst(zv::GameObject* effect) {
  zv::ParticleSystem* p = effect ? effect->GetComponent<zv::ParticleSystem>() : nullptr;
  if (!p) return;
  p->Stop(false);
  p->Play(false);
}

void RunnerLook::SetEmitting(zv::GameObject* effect, bool on) {
  zv::ParticleSystem* p = effect ? effect->GetComponent<zv::ParticleSystem>() : nullptr;
  if (!p || p->isPlaying() == on) return;
  if (on) p->Play(false);
  else p->Stop(false);
}
