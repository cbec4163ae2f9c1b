// The speed look (see speed_look.h).
#include "runner/speed_look.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/particles.h"
#include "platform/render/camera.h"
#include "platform/time/time.h"
#include "state/modules.h"

namespace {
constexpr float kTopSpeedAmount = 0.5f;  // share of the flight's widening

bool Running() {
  StatusGame s = Modules::statusGame;
  return s == StatusGame::play || s == StatusGame::bonusEffect;
}
}  // namespace

float SpeedLook::TargetAmount() {
  if (!Running()) return 0;
  if (Modules::useRocket || Modules::useCable) return 1;
  if (Modules::statusGame == StatusGame::play && Modules::speedGame >= Modules::maxSpeedGame) return kTopSpeedAmount;
  return 0;
}

void SpeedLook::Start() {
  if (zv::Camera* cam = GetComponent<zv::Camera>()) baseFov_ = cam->fieldOfView;
}

void SpeedLook::LateUpdate() {
  zv::Camera* cam = GetComponent<zv::Camera>();
  if (!cam) return;
  if (baseFov_ < 0) baseFov_ = cam->fieldOfView;
  const float target = TargetAmount();
  // Real frame time: a paused game holds the look where it is.
  const float dt = zv::Time::deltaTime;
  if (dt > 0) {
    // Eases out, with a least step so it arrives exactly rather than ever nearer.
    const float gap = target - amount_;
    const float step = std::max(std::fabs(gap) * (1.0f - std::exp(-dt / easeSeconds)), dt * 0.25f);
    amount_ = std::fabs(gap) <= step ? target : amount_ + std::copysign(step, gap);
  }
  // The widening grows with the amount: half of it at the top speed, all of it in flight.
  const float widen = amount_ <= kTopSpeedAmount ? widenTopSpeed * amount_ / kTopSpeedAmount
                                                 : widenTopSpeed + (widenFlight - widenTopSpeed) *
                                                                       (amount_ - kTopSpeedAmount) / (1 - kTopSpeedAmount);
  cam->fieldOfView = baseFov_ + widen;

  const bool lines = target > 0 && target < 1 && Modules::reducedEffect <= 1;
  if (lines != linesOn_) {
    linesOn_ = lines;
    if (zv::GameObject* g = topSpeedLines.get())
      if (auto* ps = g->GetComponent<zv::ParticleSystem>()) lines ? ps->Play() : ps->Stop();
  }
}
