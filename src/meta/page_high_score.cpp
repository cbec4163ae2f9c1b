// The new-high-score page.
#include "meta/page_high_score.h"

#include "localisation/all_languages.h"
#include "meta/effect_up_score.h"
#include "meta/page_achievement.h"
#include "meta/page_open_mystery_box.h"
#include "runflow/back_key.h"
#include "platform/object/engine.h"
#include "state/modules.h"

PageHighScore::PageHighScore() {
  Method("TapToContinue", &PageHighScore::TapToContinue);
}

void PageHighScore::ChangeAllLanguage() {
  ui::SetText(textTitleHighScore, ui::Lang(AllLanguages::otherNewHighScore), ui::FontA());
  ui::SetText(textTapToContinue, ui::Lang(AllLanguages::otherTapContinue), ui::FontA());
}

void PageHighScore::CallStart() {
  ChangeAllLanguage();
  if (textHighScore) textHighScore->StartEffect(Modules::totalScore);
  Modules::PlayAudioClipFree(Modules::audioHighScore, false);
  ui::PlayParticles(effectCelebrate.get());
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
  if (Modules::totalMysteryBox >= 1) {
    Modules::nextPageOpenBox = "ShowAchievement";
    if (!Modules::containOpenBox) return;
    Modules::containOpenBox->SetActive(true);
    if (own) own->SetActive(false);
    if (zv::Transform* cam = Modules::containOpenBox->transform.Find("MainCamera"))
      if (auto* page = cam->gameObject()->GetComponent<PageOpenMysteryBox>()) page->CallStart();
  } else {
    if (!Modules::containAchievement) return;
    Modules::containAchievement->SetActive(true);
    if (own) own->SetActive(false);
    if (zv::Transform* cam = Modules::containAchievement->transform.Find("MainCamera"))
      if (auto* page = cam->gameObject()->GetComponent<PageAchievement>()) page->CallStart();
  }
}
