// PageAchievement: the results and rankings page. After a run it shows the run's
// score and coins with the double-coins offer; from the menu it shows the best
// score, and the player's character (exhausted after a run). Four board tabs (their score service is not part of this program), and
// play, home and shop buttons.
#pragma once
#include "meta/ui_access.h"
#include "platform/object/component.h"

class ButtonStatus;
class EffectUpScore;

class PageAchievement : public zv::ComponentT<PageAchievement> {
 public:
  ui::LabelRef textKey, textCoin;
  zv::Ref<EffectUpScore> textHighScore, textHighCoin;
  ui::LabelRef fbScore;
  ui::LabelRef textBestScore;  // the caption over fbScore
  ui::ImageRef fbAvatar;
  ui::LabelRef fbName, fbIndex;
  ui::ButtonRef doubleCoin;
  ui::ImageRef doubleCoinImage;  // the button's image and its child label blink
  ui::LabelRef doubleCoinLabel;
  zv::Color colorBlinkCoinA{1, 1, 1, 1}, colorBlinkCoinB{0, 1, 0, 1};
  zv::Color colorBlinkTextA{0, 0, 0, 1}, colorBlinkTextB{1, 1, 1, 1};
  // The player's character: exhausted right after a run, else standing idle. The
  // page has no 3D view of its own, so it shows the character's picture (drawn
  // once, see hero_pictures.h).
  ui::ImageRef heroPicture;
  zv::Ref<zv::GameObject> parentListFriend, parentListCountry, parentListWorld, parentListMultiplayer;
  // The tab buttons' looks, in the same order: the tab of the shown list looks chosen.
  zv::Ref<ButtonStatus> lookTopFriend, lookTopCountry, lookTopWorld, lookTopMultiplayer;
  zv::Ref<zv::GameObject> panelFBLogin, panelTopCountry, panelTopWorld, panelTopMultiplayer;
  zv::Ref<zv::GameObject> panelLoadingA, panelLoadingB, panelLoadingC, panelLoadingD;
  ui::LabelRef textPlay, textScore, textDoubleCoin, textNoName, textShop;
  ui::LabelRef textTopFriendA, textTopFriendB, textTopFriendC;
  ui::LabelRef textTopCountryA, textTopCountryB, textTopCountryC;
  ui::LabelRef textTopWorldA, textTopWorldB, textTopWorldC;
  ui::LabelRef textTopMultiplayerA, textTopMultiplayerB, textTopMultiplayerC;
  ui::LabelRef textLoginFB, textNoteBonus;
  ui::LabelRef textLoadingA, textLoadingB, textLoadingC, textLoadingD;

  PageAchievement();
  void Update() override;
  void OnDisable() override;

  void CallStart();
  void DoubleCoins();
  void CallReward(bool obj);
  void BlinkDoubleCoin();
  void ButtonTopFacebookClick();
  void ButtonTopCountryClick();
  void ButtonTopWorldClick();
  void ButtonTopMultiplayerClick();
  void ButtonLoginFacebook();
  void ButtonPlayClick();
  void ButtonGoHomeClick();
  void ButtonShopClick();
  void ChangeAllLanguage();

  // Score-service hooks: no score service is connected, so they do nothing.
  void PostScoreFacebook() {}
  void GetScoreFacebook() {}
  void GetBoardScoreFacebook() {}
  void PostScoreWorld() {}

 private:
  void ShowOnly(const zv::Ref<zv::GameObject>& list);
  void SetDoubleCoinLook(zv::Color image, zv::Color text);
};
