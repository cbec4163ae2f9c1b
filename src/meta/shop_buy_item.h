// The shop's single-use items: BuyItemController writes a stock line
// ("Total: 5"); ButtonBuyItem is an item's buy button, which charges the price
// written on its price label and adds one to the stock (or opens a bought
// mystery box at once), or shows "not enough coins" / "maximum number" for a
// second in place of the stock line.
#pragma once
#include <string>

#include "widgets/ui_access.h"
#include "platform/object/component.h"

class BuyItemController : public zv::ComponentT<BuyItemController> {
 public:
  int codeItem = 0;  // 0 coins, 1 keys, 2 hoverboards, 3 mystery box, 4 head starts, 5 score boosters
  ui::LabelRef textTotal;

  void Start() override { LoadDataNow(); }
  void LoadDataNow();
  // The normal stock line of a code in the current language.
  static std::string StockLine(int codeItem);
};

class ButtonBuyItem : public zv::ComponentT<ButtonBuyItem> {
 public:
  int codeItem = 0;
  ui::LabelRef textCost, textNote, textCoin;
  zv::Color colorNotCoin{1, 0, 0, 1};
  zv::Color originColorNote{1, 1, 1, 1};

  ButtonBuyItem();
  void Start() override;
  void ButtonClick();
  void ReturnValueTotal();

 private:
  void ShowError(const std::string& text);
  void OpenBoughtBox();
};
