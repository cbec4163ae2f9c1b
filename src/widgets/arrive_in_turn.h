// Small motions of page pieces, on real time so they also play under a pause:
// ArriveInTurn makes the shown children of its object (the lines of a list) arrive
// one after another, each unrolling across from its middle; Wiggle shakes its
// object now and then, and hard on demand (a box about to open). Each leaves the
// scale or turn it found once it is done, and allocates nothing as it plays.
#pragma once
#include <vector>

#include "platform/core/math.h"
#include "platform/object/component.h"
#include "platform/object/game_object.h"

class ArriveInTurn : public zv::ComponentT<ArriveInTurn> {
 public:
  float stagger = 0.06f;   // seconds between one line's start and the next's
  float seconds = 0.28f;   // each line's arrival
  float startScale = 0.35f;

  // Starts the arrival of the children shown now (again from the first).
  void Play();
  bool playing() const { return playing_; }
  void Awake() override;
  void LateUpdate() override;
  void OnDisable() override;

 private:
  struct Line {
    zv::Ref<zv::GameObject> object;
    zv::Vec3 scale;
  };
  void Finish();
  std::vector<Line> lines_;
  float elapsed_ = 0;
  bool playing_ = false;
};

class Wiggle : public zv::ComponentT<Wiggle> {
 public:
  float everySeconds = 1.8f;  // an idle wiggle this often
  float idleDegrees = 7;
  float hardDegrees = 16;
  float wiggleSeconds = 0.45f;

  // A hard shake now (and a small swell), for `seconds`.
  void Burst(float seconds = 0.35f);
  void OnEnable() override;
  void LateUpdate() override;
  void OnDisable() override;

 private:
  float clock_ = 0, burstLeft_ = 0, burstLength_ = 0;
  zv::Vec3 restAngles_, restScale_;
  bool moved_ = false;
};
