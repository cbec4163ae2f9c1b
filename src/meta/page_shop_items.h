// PageShopItems: the shop page. Two tabs (single-use items and upgrades), the
// key, coin and best-score counters, and the home, play and rankings buttons;
// the back key acts as home. The rows and their buy buttons are the components
// of shop_upgrades.h and shop_buy_item.h.
#pragma once
#include <vector>

#include "widgets/ui_access.h"
#include "platform/object/component.h"

class EffectUpScore;

class PageShopItems : public zv::ComponentT<PageShopItems> {
 public:
  ui::LabelRef textKey, textCoin;
  zv::Ref<EffectUpScore> textHighScore;
  ui::LabelRef textBestScore;  // the caption over the best score
  zv::Ref<zv::GameObject> panelBuyItem, panelUpgrades;
  ui::LabelRef textBuyItemA, textBuyItemB, textUpgradeA, textUpgradeB, textSingleUse, textPlay, textTop;
  std::vector<ui::LabelRef> textBuy;
  ui::LabelRef textHoverboard, textHoverboardNote, textChestBox, textChestBoxNote, textHeadStart, textHeadStartNote,
      textScoreBooster, textScoreBoosterNote;
  ui::LabelRef textJetpack, textJetpackNote, textSuperSneaker, textSuperSneakerNote, textMagnet, textMagnetNote,
      textMultiplier, textMultiplierNote, textHoverbike, textHoverbikeNote, textHoverboardU, textHoverboardUNote;
  std::vector<zv::Ref<zv::GameObject>> listSingleItems;

  PageShopItems();
  void Update() override;

  void CallStart();
  void UpdateCoins();
  void UpdateKeys();
  void ButtonBuyItemClick();
  void ButtonUpgradesClick();
  void ButtonPlayClick();
  void ButtonGoHomeClick();
  void ButtonRankClick();
  void ChangeAllLanguage();
};
