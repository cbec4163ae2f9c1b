// PageOpenMysteryBox: opens the mystery boxes collected in a run (or bought in the
// shop) one tap at a time and pays out a random reward, shown with a chime and its
// amount counting up; ItemBonusInformation is the data on each reward template.
#pragma once
#include <vector>

#include "widgets/ui_access.h"
#include "platform/object/component.h"

class EffectUpScore;

class ItemBonusInformation : public zv::ComponentT<ItemBonusInformation> {
 public:
  int codeItem = 0;   // not read: the kind follows the template's place in the list
  int indexInfo = 0;  // entry of otherNameItemBonus / otherInfoItemBonus
  zv::Vec2 valueItem{0, 0};
};

// The reward kinds in the order of listItemBonus.
enum class BonusKind : int { coins = 0, keys = 1, hoverboards = 2, headStarts = 3, scoreBoosters = 4 };

class PageOpenMysteryBox : public zv::ComponentT<PageOpenMysteryBox> {
 public:
  std::vector<zv::Ref<zv::GameObject>> listItemBonus;
  zv::Ref<zv::GameObject> containItemBonus;
  zv::Ref<zv::GameObject> mysteryBox, effectAura, effectExplosion;
  ui::LabelRef textKey, textCoin, textBox;
  ui::LabelRef textStatus, textTitleItem, textNoteItem;
  zv::Ref<EffectUpScore> countTitleItem;  // counts the reward's amount up in textTitleItem
  float timeCreateItem = 0.5f;
  bool openDone = false;
  bool allowTap = true;
  zv::Ref<zv::GameObject> mysteryBoxUse, effectAuraUse, itemBonus;

  PageOpenMysteryBox();
  void Update() override;
  void CallStart();
  void TapScene();
  void AllowClickTap() { allowTap = true; }
  void CreateItemBonus();

  // The reward kind for a draw r in 0..99.
  static BonusKind KindForDraw(int r);
  // Coins are paid in hundreds, at least 100.
  static int CoinPayout(int amount);
  // Adds the amount to the kind's total (capped where the kind has a limit) and saves it.
  static void PayOut(BonusKind kind, int amount);
};
