// The run screen's short moments (see run_moments.h).
#include "widgets/run_moments.h"

#include <algorithm>
#include <cmath>

#include "platform/time/time.h"
#include "platform/ui/graphic.h"
#include "state/effect_level.h"
#include "state/modules.h"
#include "widgets/ui_access.h"

namespace {

constexpr float kPi = 3.14159265f;

float Hump(float t) { return t <= 0 || t >= 1 ? 0 : std::sin(t * kPi); }

void SetScale(zv::GameObject* g, float s) {
  if (g) g->transform.localScale = {s, s, 1};
}

bool Running() {
  const StatusGame s = Modules::statusGame;
  return s == StatusGame::play || s == StatusGame::flyScene || s == StatusGame::bonusEffect;
}

}  // namespace

void RunMoments::OnEnable() { NewRun(); }

void RunMoments::OnDisable() {
  SetScale(badge.get(), 1);
  SetScale(score.get(), 1);
  if (flash) flash->SetActive(false);
  if (newBest) newBest->SetActive(false);
  pulseAge_ = popAge_ = flashAge_ = newBestAge_ = -1;
}

void RunMoments::NewRun() {
  lastMultiplier_ = Modules::xPointPlayer;
  lastScore_ = Modules::scorePlayer;
  lastSteps_ = static_cast<int>(Modules::scorePlayer / kScoreStep);
  wasOver_ = Modules::statusGame == StatusGame::over;
  bestPassed_ = false;
  // The words are written now, at the run's start, so the moment itself only shows them.
  if (newBest)
    if (zv::Label* label = newBest->GetComponentInChildren<zv::Label>(true))
      ui::SetText(ui::LabelRef(label), ui::Lang(AllLanguages::playNewBest), ui::FontA());
}

void RunMoments::Update() {
  Watch();
  Animate(zv::Time::unscaledDeltaTime);
}

void RunMoments::Watch() {
  // A score that went back down is a new run (the same screen stays up between runs).
  if (Modules::scorePlayer < lastScore_) NewRun();
  lastScore_ = Modules::scorePlayer;

  if (Modules::xPointPlayer > lastMultiplier_) {
    pulseAge_ = 0;
    ++pulses_;
  }
  lastMultiplier_ = Modules::xPointPlayer;

  const int steps = static_cast<int>(Modules::scorePlayer / kScoreStep);
  if (steps > lastSteps_ && Running()) {
    popAge_ = 0;
    ++scorePops_;
  }
  lastSteps_ = steps;

  const bool over = Modules::statusGame == StatusGame::over;
  if (over && !wasOver_ && flash) {
    flashAge_ = 0;
    ++flashes_;
    flash->SetActive(true);
  }
  wasOver_ = over;

  // The best of earlier runs, passed while running: once a run, never for a first score.
  if (!bestPassed_ && Running() && Modules::totalScore > 0 && Modules::scorePlayer > Modules::totalScore) {
    bestPassed_ = true;
    ++newBests_;
    if (newBest) {
      newBestAge_ = 0;
      newBest->SetActive(true);
    }
  }
}

void RunMoments::Animate(float dt) {
  if (pulseAge_ >= 0) {
    pulseAge_ += dt;
    const float t = pulseAge_ / kPulseSeconds;
    // Two beats, the second smaller.
    const float beat = t < 0.5f ? Hump(t * 2) : 0.5f * Hump(t * 2 - 1);
    SetScale(badge.get(), 1 + 0.35f * beat);
    if (t >= 1) pulseAge_ = -1;
  }
  if (popAge_ >= 0) {
    popAge_ += dt;
    const float t = popAge_ / kPopSeconds;
    SetScale(score.get(), 1 + 0.18f * Hump(t));
    if (t >= 1) popAge_ = -1;
  }
  if (flashAge_ >= 0 && flash) {
    flashAge_ += dt;
    const float t = flashAge_ / kFlashSeconds;
    if (zv::Image* image = flash->GetComponent<zv::Image>())
      image->color = {1, 1, 1, std::max(0.0f, 0.85f * (1 - t) * (0.6f + 0.4f * effect_level::Amount()))};
    if (t >= 1) {
      flash->SetActive(false);
      flashAge_ = -1;
    }
  }
  if (newBestAge_ >= 0 && newBest) {
    newBestAge_ += dt;
    const float t = newBestAge_ / kNewBestSeconds;
    // Pops in over the first tenth, holds, and fades in the last quarter.
    const float in = std::min(1.0f, t / 0.1f);
    const float s = in < 1 ? 0.6f + 0.55f * in : 1.0f + 0.15f * Hump(std::min(1.0f, (t - 0.1f) / 0.15f));
    SetScale(newBest.get(), s);
    const float alpha = t < 0.75f ? 1.0f : std::max(0.0f, 1 - (t - 0.75f) / 0.25f);
    if (zv::Label* label = newBest->GetComponentInChildren<zv::Label>(true)) label->color.a = alpha;
    if (zv::Image* image = newBest->GetComponent<zv::Image>()) image->color.a = 0.85f * alpha;
    if (t >= 1) {
      newBest->SetActive(false);
      newBestAge_ = -1;
    }
  }
}
