// One upgrade row of the shop: UpgradesController shows the next level's price
// and the level bar; ButtonUpgradesItem is the row's buy button, which charges
// the price written on the row's price label and raises the level, or shows
// "not enough coins" / "maximum level" in place of the bar for a second.
#pragma once
#include <string>

#include "widgets/ui_access.h"
#include "platform/object/component.h"

class UpgradesController : public zv::ComponentT<UpgradesController> {
 public:
  int codeItem = 0;
  ui::ImageRef progressBox;  // the level bar's fill image
  ui::LabelRef textCost;
  ui::LabelRef textNote;
  float maxCost = 256000.0f;

  void Start() override;
  void LoadDataNow();
};

class ButtonUpgradesItem : public zv::ComponentT<ButtonUpgradesItem> {
 public:
  int codeItem = 0;
  zv::Ref<zv::GameObject> progressBox;  // the level-bar object
  ui::LabelRef textCost, textNote, textCoin;
  zv::Color colorError{1, 0, 0, 1};
  zv::Color originColorNote{1, 1, 1, 1};

  ButtonUpgradesItem();
  void Start() override;
  void ButtonClick();
  void ShowError(const std::string& errorData);
  void ReturnValueTotal();
};
