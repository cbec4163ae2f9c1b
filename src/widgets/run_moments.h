// RunMoments: the run screen's short answers to what the run does, read from the
// run's state each frame and only drawn: the multiplier badge pulses when the
// multiplier rises, the score digits pop at every hundred points, a crash flashes the
// screen white for a moment, and passing the best score shows "NEW BEST" once a
// run, small and under the score, so the road stays in view.
#pragma once
#include "platform/core/math.h"
#include "platform/object/component.h"
#include "platform/object/game_object.h"

class RunMoments : public zv::ComponentT<RunMoments> {
 public:
  static constexpr float kPulseSeconds = 0.45f, kPopSeconds = 0.25f, kFlashSeconds = 0.3f;
  static constexpr float kNewBestSeconds = 1.8f;
  static constexpr float kScoreStep = 100;  // the digits pop each time the score passes a multiple

  zv::Ref<zv::GameObject> badge;    // the multiplier badge
  zv::Ref<zv::GameObject> score;    // the score digits
  zv::Ref<zv::GameObject> flash;    // a white full-screen image, hidden at rest
  zv::Ref<zv::GameObject> newBest;  // the "NEW BEST" banner, hidden at rest

  int pulses() const { return pulses_; }
  int scorePops() const { return scorePops_; }
  int newBests() const { return newBests_; }
  int flashes() const { return flashes_; }
  bool newBestShowing() const { return newBestAge_ >= 0; }

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void Watch();
  void Animate(float dt);
  void NewRun();
  int lastMultiplier_ = 1;
  int lastSteps_ = 0;
  float lastScore_ = 0;
  bool wasOver_ = false;
  bool bestPassed_ = false;
  float pulseAge_ = -1, popAge_ = -1, flashAge_ = -1, newBestAge_ = -1;
  int pulses_ = 0, newBests_ = 0, flashes_ = 0, scorePops_ = 0;
};
