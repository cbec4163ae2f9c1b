// The shop's single-use items: stock lines and buying.
#include "meta/shop_buy_item.h"

#include "localisation/all_languages.h"
#include "meta/shop_tables.h"
#include "state/modules.h"
#include "widgets/page_switch.h"

// Sells single-use items for coins and keeps the line under each item up to date. ButtonClick
// checks price and limit before it changes anything, then writes the new totals to Modules, saves
// them and refreshes the labels. A refusal borrows the note label, and ReturnValueTotal later puts
// back the line that StockLine builds.
std::string BuyItemController::StockLine(int codeItem) {
  if (codeItem == 3) return ui::Lang(AllLanguages::shopUseRight);
  int total = 0;
  if (codeItem == 0) total = Modules::totalCoin;
  if (codeItem == 1) total = Modules::totalKey;
  if (const int* stock = shop::ItemStock(codeItem)) total = *stock;
  return ui::Lang(AllLanguages::shopTotal) + " " + std::to_string(total);
}

void BuyItemController::LoadDataNow() { ui::SetText(textTotal, StockLine(codeItem), ui::FontB()); }

ButtonBuyItem::ButtonBuyItem() {
  Method("ButtonClick", &ButtonBuyItem::ButtonClick);
  Method("ReturnValueTotal", &ButtonBuyItem::ReturnValueTotal);
}

void ButtonBuyItem::Start() {
  // Kept before a refusal can recolour the note, so that ReturnValueTotal has the colour to go
  // back to.
  if (ui::HasLabel(textNote)) originColorNote = ui::TextColor(textNote);
}

void ButtonBuyItem::ButtonClick() {
  ui::SetText(textNote, ui::GetText(textNote), ui::FontB());
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  // The label is the price charged: what the player read is what is paid.
  const int price = Modules::IntParseFast(ui::GetText(textCost));
  // A price equal to the total is accepted: 300 coins buy an item at 300 and leave 0.
  if (price > Modules::totalCoin) {
    ShowError(ui::Lang(AllLanguages::shopNotEnough));
    return;
  }
  // The box has no stock or limit, so it is handled before ItemStock, which gives null for code 3
  // and would end the click.
  if (codeItem == 3) {
    Modules::totalCoin -= price;
    Modules::SaveCoin();
    ui::SetText(textCoin, std::to_string(Modules::totalCoin));
    OpenBoughtBox();
    return;
  }
  int* stock = shop::ItemStock(codeItem);
  if (!stock) return;
  // Checked before the stock and the coins change, so a refusal at the limit costs nothing.
  if (*stock >= shop::ItemLimit(codeItem)) {
    ShowError(ui::Lang(AllLanguages::shopMaxNumber));
    return;
  }
  *stock += 1;
  Modules::totalCoin -= price;
  Modules::SaveCoin();
  ui::SetText(textCoin, std::to_string(Modules::totalCoin));
  shop::SaveItemStock(codeItem);
  ui::SetText(textNote, ui::Lang(AllLanguages::shopTotal) + " " + std::to_string(*stock));
}

void ButtonBuyItem::OpenBoughtBox() {
  Modules::nextPageOpenBox = "ShopItems";  // the box page comes back here
  ui::SwitchPage(Modules::containOpenBox.get(), Modules::containShopItem.get());
}

void ButtonBuyItem::ShowError(const std::string& text) {
  ui::SetText(textNote, text);
  ui::SetTextColor(textNote, colorNotCoin);
  // A second refusal within the second keeps its message a full second.
  CancelInvoke("ReturnValueTotal");
  Invoke("ReturnValueTotal", 1.0f);
}

void ButtonBuyItem::ReturnValueTotal() {
  ui::SetText(textNote, BuyItemController::StockLine(codeItem), ui::FontB());
  ui::SetTextColor(textNote, originColorNote);
}
