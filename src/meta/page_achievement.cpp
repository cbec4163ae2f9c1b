// The results and rankings page.
#include "meta/page_achievement.h"

#include "localisation/all_languages.h"
#include "meta/effect_up_score.h"
#include "meta/hero_pictures.h"
#include "meta/hud_widgets.h"
#include "meta/page_main_game.h"
#include "platform/core/math.h"
#include "runflow/run_scene.h"
#include "platform/object/engine.h"
#include "runflow/ads_link.h"
#include "startup/generic_components.h"
#include "state/modules.h"

PageAchievement::PageAchievement() {
  Method("BlinkDoubleCoin", &PageAchievement::BlinkDoubleCoin);
  Method("DoubleCoins", &PageAchievement::DoubleCoins);
  Method("ButtonTopFacebookClick", &PageAchievement::ButtonTopFacebookClick);
  Method("ButtonTopCountryClick", &PageAchievement::ButtonTopCountryClick);
  Method("ButtonTopWorldClick", &PageAchievement::ButtonTopWorldClick);
  Method("ButtonTopMultiplayerClick", &PageAchievement::ButtonTopMultiplayerClick);
  Method("ButtonLoginFacebook", &PageAchievement::ButtonLoginFacebook);
  Method("ButtonPlayClick", &PageAchievement::ButtonPlayClick);
  Method("ButtonGoHomeClick", &PageAchievement::ButtonGoHomeClick);
  Method("ButtonShopClick", &PageAchievement::ButtonShopClick);
  Method("PostScoreFacebook", &PageAchievement::PostScoreFacebook);
  Method("GetScoreFacebook", &PageAchievement::GetScoreFacebook);
  Method("GetBoardScoreFacebook", &PageAchievement::GetBoardScoreFacebook);
  Method("PostScoreWorld", &PageAchievement::PostScoreWorld);
}

void PageAchievement::ChangeAllLanguage() {
  const std::string a = ui::FontA();
  ui::SetText(textPlay, ui::Lang(AllLanguages::menuPlay), a);
  ui::SetText(textShop, ui::Lang(AllLanguages::menuShop), a);
  ui::SetText(fbName, ui::Lang(AllLanguages::topYou), a);
  ui::SetText(textScore, ui::Lang(AllLanguages::topScore), a);
  ui::SetText(textDoubleCoin, ui::Lang(AllLanguages::topDoubleCoin), a);
  ui::SetText(textTopFriendB, ui::Lang(AllLanguages::topTopFriend), a);
  ui::SetText(textTopFriendC, ui::Lang(AllLanguages::topTopFriend), a);
  ui::SetText(textTopCountryA, ui::Lang(AllLanguages::topTopCountry));
  ui::SetText(textTopCountryB, ui::Lang(AllLanguages::topTopCountry), a);
  ui::SetText(textTopCountryC, ui::Lang(AllLanguages::topTopCountry), a);
  ui::SetText(textTopWorldA, ui::GetText(textTopWorldA), a);
  ui::SetText(textTopWorldB, ui::Lang(AllLanguages::topTopWorld), a);
  ui::SetText(textTopWorldC, ui::Lang(AllLanguages::topTopWorld), a);
  ui::SetText(textTopMultiplayerA, ui::Lang(AllLanguages::topTopMultiplayer));
  ui::SetText(textTopMultiplayerB, ui::Lang(AllLanguages::topTopMultiplayer), a);
  ui::SetText(textTopMultiplayerC, ui::Lang(AllLanguages::topTopMultiplayer), a);
  for (const ui::LabelRef* l : {&textLoadingA, &textLoadingB, &textLoadingC, &textLoadingD})
    ui::SetText(*l, ui::Lang(AllLanguages::topLoading), a);
  ui::SetText(textLoginFB, ui::Lang(AllLanguages::topLoginFacebook), a);
  ui::SetText(textBestScore, ui::Lang(AllLanguages::otherBestScore), a);
  ui::SetText(textNoteBonus,
              ui::Lang(AllLanguages::topNoteGetStart) + " 10000 " + ui::Lang(AllLanguages::topNoteGetEnd), a);
}

void PageAchievement::SetDoubleCoinLook(zv::Color image, zv::Color text) {
  ui::SetImageColor(doubleCoinImage, image);
  ui::SetTextColor(doubleCoinLabel, text);
}

void PageAchievement::CallStart() {
  ChangeAllLanguage();
  float score = Modules::totalScore;
  float coins = static_cast<float>(Modules::totalCoin);
  CancelInvoke("BlinkDoubleCoin");
  if (Modules::showScorePlay) {
    score = Modules::scorePlayer;
    coins = static_cast<float>(Modules::coinPlayer);
    ui::SetInteractable(doubleCoin, true);
    Invoke("BlinkDoubleCoin", 0);
  } else {
    SetDoubleCoinLook(colorBlinkCoinA, colorBlinkTextA);
    ui::SetInteractable(doubleCoin, false);
  }
  ui::SetText(textKey, std::to_string(Modules::totalKey));
  ui::SetText(textCoin, std::to_string(Modules::totalCoin));
  if (textHighScore) textHighScore->StartEffect(score);
  if (textHighCoin) textHighCoin->StartEffect(coins);
  ui::SetText(fbScore, std::to_string(zv::mathf::RoundToInt(Modules::totalScore)));

  const zv::Sprite* picture = Modules::showScorePlay ? heropictures::Exhausted(Modules::codeHeroUse)
                                                    : heropictures::Character(Modules::codeHeroUse);
  ui::SetSprite(heroPicture, picture);
  ui::SetImageEnabled(heroPicture, picture != nullptr);
  Modules::showScorePlay = false;

  const std::pair<const zv::Ref<zv::GameObject>*, const zv::Ref<zv::GameObject>*> boards[] = {
      {&panelTopCountry, &panelLoadingC}, {&panelTopWorld, &panelLoadingB}, {&panelTopMultiplayer, &panelLoadingD}};
  for (const auto& [content, loading] : boards) {
    if (!*loading) continue;
    if (!*content) {
      (*loading)->SetActive(true);
      if (auto* dots = (*loading)->GetComponent<TextLoading>()) dots->CallStart();
    } else {
      (*loading)->SetActive(false);
    }
  }
  Invoke("PostScoreFacebook", 0);
  Invoke("GetScoreFacebook", 0);
  InvokeRepeating("GetBoardScoreFacebook", 0, 1.0f);
  Invoke("PostScoreWorld", 0);
}

void PageAchievement::OnDisable() { CancelInvoke(); }

void PageAchievement::Update() {
  if (TakeBackKey()) ButtonGoHomeClick();
}

void PageAchievement::DoubleCoins() {
  Modules::itemBonusViewAds = "DoubleCoins";
  zv::Ref<PageAchievement> self(this);
  AdsLink::Get().RequestRewardBasedVideo(true, [self](bool watched) {
    if (self) self->CallReward(watched);
  });
}

void PageAchievement::CallReward(bool obj) {
  if (!obj || !Modules::containAchievement || !Modules::containAchievement->activeInHierarchy()) return;
  // The offer pays once: a late second reward after it was taken pays nothing.
  if (ui::HasButton(doubleCoin) && !ui::Interactable(doubleCoin)) return;
  Modules::totalCoin += Modules::coinPlayer;
  Modules::SaveCoin();
  ui::SetText(textCoin, std::to_string(Modules::totalCoin));
  if (textHighCoin) textHighCoin->StartEffect(2.0f * static_cast<float>(Modules::coinPlayer));
  SetDoubleCoinLook(colorBlinkCoinA, colorBlinkTextA);
  ui::SetInteractable(doubleCoin, false);
  CancelInvoke("BlinkDoubleCoin");
}

void PageAchievement::BlinkDoubleCoin() {
  if (ui::ImageColor(doubleCoinImage) == colorBlinkCoinA)
    SetDoubleCoinLook(colorBlinkCoinB, colorBlinkTextB);
  else
    SetDoubleCoinLook(colorBlinkCoinA, colorBlinkTextA);
  Invoke("BlinkDoubleCoin", 0.5f);
}

void PageAchievement::ShowOnly(const zv::Ref<zv::GameObject>& list) {
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  const std::pair<const zv::Ref<zv::GameObject>*, const zv::Ref<ButtonStatus>*> tabs[] = {
      {&parentListFriend, &lookTopFriend},
      {&parentListCountry, &lookTopCountry},
      {&parentListWorld, &lookTopWorld},
      {&parentListMultiplayer, &lookTopMultiplayer}};
  for (const auto& [l, look] : tabs) {
    if (*l) (*l)->SetActive(l == &list);
    if (ButtonStatus* status = look->get()) status->ShowLook(l == &list);
  }
}

void PageAchievement::ButtonTopFacebookClick() { ShowOnly(parentListFriend); }
void PageAchievement::ButtonTopCountryClick() { ShowOnly(parentListCountry); }
void PageAchievement::ButtonTopWorldClick() { ShowOnly(parentListWorld); }
void PageAchievement::ButtonTopMultiplayerClick() { ShowOnly(parentListMultiplayer); }
void PageAchievement::ButtonLoginFacebook() { Modules::PlayAudioClipFree(Modules::audioButton, false); }

void PageAchievement::ButtonPlayClick() {
  Modules::PlayAudioClipFree(Modules::audioTapPlay, false);
  Modules::autoTapPlay = true;
  if (Modules::containMainGame) Modules::containMainGame->SetActive(true);
  if (Modules::containAchievement) Modules::containAchievement->SetActive(false);
  if (PageMainGame* page = RunScene::Page()) {
    if (Modules::statusGame == StatusGame::over)
      page->ResetGame();
    else
      page->CheckTapNow();
  }
}

void PageAchievement::ButtonGoHomeClick() {
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  if (Modules::containMainGame) Modules::containMainGame->SetActive(true);
  if (Modules::containAchievement) Modules::containAchievement->SetActive(false);
  if (Modules::statusGame == StatusGame::over)
    if (PageMainGame* page = RunScene::Page()) page->ResetGame();
}

void PageAchievement::ButtonShopClick() {
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  if (!Modules::containShopItem) return;
  Modules::containShopItem->SetActive(true);
  if (Modules::containAchievement) Modules::containAchievement->SetActive(false);
  if (zv::Transform* cam = Modules::containShopItem->transform.Find("MainCamera"))
    for (auto& c : cam->gameObject()->components())
        if (c->HasMethod("CallStart")) c->SendMessage("CallStart");
}
