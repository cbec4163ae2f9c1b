// The new-high-score page.
#include "meta/page_high_score.h"

#include "localisation/all_languages.h"
#include "meta/effect_up_score.h"
#include "meta/page_achievement.h"
#include "meta/page_open_mystery_box.h"
#include "runflow/back_key.h"
#include "platform/object/engine.h"
#include "state/modules.h"
#include "widgets/page_switch.h"

// Both operations are registered by string, so whoever sends them by name depends on these exact
// spellings.
PageHighScore::PageHighScore() {
  Method("CallStart", &PageHighScore::CallStart);
  Method("TapToContinue", &PageHighScore::TapToContinue);
}

void PageHighScore::ChangeAllLanguage() {
  ui::SetText(textTitleHighScore, ui::Lang(AllLanguages::otherNewHighScore), ui::FontA());
  ui::SetText(textTapToContinue, ui::Lang(AllLanguages::otherTapContinue), ui::FontA());
}

void PageHighScore::CallStart() {
  ChangeAllLanguage();
  // The count-up is given Modules::totalScore, so that total must already hold the new best when
  // CallStart runs.
  if (textHighScore) textHighScore->StartEffect(Modules::totalScore);
  Modules::PlayAudioClipFree(Modules::audioHighScore, false);
  ui::PlayParticles(effectCelebrate.get());
  // The reference is cleared with the object, so a second opening finds it empty and destroys
  // nothing twice.
  if (myHero) {
    zv::Destroy(myHero.get());
    myHero.reset();
  }
}

void PageHighScore::Update() {
  if (TakeBackKey()) TapToContinue();
}

void PageHighScore::TapToContinue() {
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  MovePageOver();
}

void PageHighScore::MovePageOver() {
  zv::GameObject* own = Modules::containHighScore.get();
  // With one box or more the box page comes first, and nextPageOpenBox is set before the switch so
  // it is in place when that page opens. With 0 boxes the rankings follow directly.
  if (Modules::totalMysteryBox >= 1) {
    Modules::nextPageOpenBox = "ShowAchievement";
    ui::SwitchPage(Modules::containOpenBox.get(), own);
  } else {
    ui::SwitchPage(Modules::containAchievement.get(), own);
  }
}
