// The shop's upgrade rows: price and level bar, and buying the next level.
#include "meta/shop_upgrades.h"

#include "localisation/all_languages.h"
#include "meta/shop_tables.h"
#include "state/modules.h"

void UpgradesController::Start() {
  LoadDataNow();
  // The note is hidden from the start because it shares its place with the level bar; ShowError
  // swaps the two for a second.
  ui::SetLabelShown(textNote, false);
}

// Besides the first display, this runs after each purchase, when the raised level needs a new
// price and a longer bar. An unknown code leaves the widgets as they are.
void UpgradesController::LoadDataNow() {
  const int* level = shop::UpgradeLevel(codeItem);
  if (!level) return;
  ui::SetText(textCost, std::to_string(shop::UpgradePrice(*level, maxCost)));
  const float max = static_cast<float>(Modules::maxLevelItem);
  // The fill is a fraction of the highest level, for instance 3 of 10 gives 0.3; a maximum of zero
  // shows an empty bar instead of dividing by it.
  ui::SetFill(progressBox, max > 0 ? static_cast<float>(*level) / max : 0.0f);
}

ButtonUpgradesItem::ButtonUpgradesItem() {
  Method("ButtonClick", &ButtonUpgradesItem::ButtonClick);
  Method("ReturnValueTotal", &ButtonUpgradesItem::ReturnValueTotal);
}

void ButtonUpgradesItem::Start() {
  if (ui::HasLabel(textNote)) originColorNote = ui::TextColor(textNote);
}

void ButtonUpgradesItem::ButtonClick() {
  ui::SetText(textNote, ui::GetText(textNote), ui::FontB());
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  int* level = shop::UpgradeLevel(codeItem);
  if (!level) return;
  // The label is the price charged: what the player read is what is paid.
  const int price = Modules::IntParseFast(ui::GetText(textCost));
  // Coins are tested before the level, so a player who is short of coins at the top level reads
  // about the coins, not about the maximum.
  if (Modules::totalCoin < price) {
    ShowError(ui::Lang(AllLanguages::shopNotEnough));
  } else if (*level < Modules::maxLevelItem) {
    *level += 1;
    Modules::totalCoin -= price;
    Modules::SaveCoin();
    ui::SetText(textCoin, std::to_string(Modules::totalCoin));
    shop::SaveUpgradeLevel(codeItem);
    zv::Transform* parent = transform()->parent();
    // The row's controller sits two levels above the button. Its reload rewrites the price label,
    // which the next click reads as the amount to charge; without it the old price would be
    // charged again.
    zv::Transform* row = parent ? parent->parent() : nullptr;
    if (row)
      if (auto* upgrades = row->gameObject()->GetComponent<UpgradesController>()) upgrades->LoadDataNow();
  } else {
    ShowError(ui::Lang(AllLanguages::shopMaxLevel));
  }
}

void ButtonUpgradesItem::ShowError(const std::string& errorData) {
  if (progressBox) progressBox->SetActive(false);
  ui::SetLabelShown(textNote, true);
  ui::SetText(textNote, errorData);
  ui::SetTextColor(textNote, colorError);
  // A second refusal within the second keeps its message a full second.
  CancelInvoke("ReturnValueTotal");
  Invoke("ReturnValueTotal", 1.0f);
}

void ButtonUpgradesItem::ReturnValueTotal() {
  // Undoes ShowError: the bar comes back, and the note is hidden and emptied with its colour from
  // Start.
  if (progressBox) progressBox->SetActive(true);
  ui::SetLabelShown(textNote, false);
  ui::SetText(textNote, "");
  ui::SetTextColor(textNote, originColorNote);
}
