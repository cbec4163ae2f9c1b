// EffectUpScore: counts a number label up to a score over a few fixed steps while
// the label swells in size and colour and shrinks back. The count never passes
// the score; an optional text follows the number (a reward's name).
#pragma once
#include "widgets/ui_access.h"
#include "platform/object/component.h"

class EffectUpScore : public zv::ComponentT<EffectUpScore> {
 public:
  int timeEffect = 10;
  int runTime = 0;
  int timeHalfEffect = 5;
  zv::Color colorEffect{1, 0.92f, 0.016f, 1};  // yellow
  int addSizeFont = 5;
  ui::LabelRef myText;
  bool mesEffect = false;
  zv::Color oldColor{1, 1, 1, 1};
  float oldSize = 20.0f;
  float stepScore = 0;
  zv::Color stepColor{1, 1, 1, 1};
  float stepSize = 0;
  bool runUp = true;
  float scoreNew = 0;
  float scoreRun = 0;
  std::string textAfter;  // shown after the number, "" by default

  void Start() override;
  void FixedUpdate() override;
  void StartEffect(float score);

 private:
  bool prepared_ = false;
  std::string shown_;  // the label's text, built without a new allocation each step
  void Prepare();
  void ShowNumber(float value);
};
