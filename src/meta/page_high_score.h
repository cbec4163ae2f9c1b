// PageHighScore: the "new high score" page shown after a run that beat the best
// score; it celebrates with a fanfare, confetti and the score counting up, and
// one tap (or the back key) moves on to the mystery boxes or the rankings.
#pragma once
#include "widgets/ui_access.h"
#include "platform/object/component.h"

class EffectUpScore;

class PageHighScore : public zv::ComponentT<PageHighScore> {
 public:
  zv::Ref<EffectUpScore> textHighScore;
  zv::Ref<zv::GameObject> myHero;
  ui::LabelRef textTitleHighScore;
  ui::LabelRef textTapToContinue;
  zv::Ref<zv::GameObject> effectCelebrate;  // the confetti burst, played on opening

  PageHighScore();
  void Update() override;
  void CallStart();
  void TapToContinue();
  void MovePageOver();
  void ChangeAllLanguage();
};
