// The shop page: counters, tabs, language refresh and the page's way out.
#include "meta/page_shop_items.h"

#include "localisation/all_languages.h"
#include "meta/effect_up_score.h"
#include "meta/page_main_game.h"
#include "meta/shop_buy_item.h"
#include "platform/core/math.h"
#include "runflow/back_key.h"
#include "state/modules.h"
#include "widgets/page_switch.h"

// Fills the shop page and handles its buttons. CallStart writes the texts in the current language
// first and then the counters, which are read from the totals in Modules; the page keeps no
// amounts of its own. The tab buttons only swap two panels, while play, home and rankings hand
// over to another page, naming the shop page as the one being left. The handlers are registered by
// name here, and a renamed method needs its string kept in step with whatever calls it.
PageShopItems::PageShopItems() {
  Method("CallStart", &PageShopItems::CallStart);
  Method("ButtonBuyItemClick", &PageShopItems::ButtonBuyItemClick);
  Method("ButtonUpgradesClick", &PageShopItems::ButtonUpgradesClick);
  Method("ButtonPlayClick", &PageShopItems::ButtonPlayClick);
  Method("ButtonGoHomeClick", &PageShopItems::ButtonGoHomeClick);
  Method("ButtonRankClick", &PageShopItems::ButtonRankClick);
}

void PageShopItems::Update() {
  if (TakeBackKey()) ButtonGoHomeClick();
}

// ChangeAllLanguage also rewrites the stock lines of the single-use items, so amounts that changed
// elsewhere, such as a reward from a mystery box, are current after this call.
void PageShopItems::CallStart() {
  ChangeAllLanguage();
  UpdateCoins();
  UpdateKeys();
  if (textHighScore) textHighScore->StartEffect(Modules::bestRun);  // "BEST": the best run played
}

// Shows the total without changing it, so it has to be called again after coins are spent or
// earned; the same goes for the keys below.
void PageShopItems::UpdateCoins() { ui::SetText(textCoin, std::to_string(Modules::totalCoin)); }
void PageShopItems::UpdateKeys() { ui::SetText(textKey, std::to_string(Modules::totalKey)); }

void PageShopItems::ButtonBuyItemClick() {
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  // Both panels are set on each click, here and in ButtonUpgradesClick, so one tab shows whatever
  // was active before, and a second click on the same tab changes nothing.
  if (panelBuyItem) panelBuyItem->SetActive(true);
  if (panelUpgrades) panelUpgrades->SetActive(false);
}

void PageShopItems::ButtonUpgradesClick() {
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  if (panelBuyItem) panelBuyItem->SetActive(false);
  if (panelUpgrades) panelUpgrades->SetActive(true);
}

// Hoverboards bought here show on the menu at once, not only after its next
// reset: the way back writes the menu's counters.
void PageShopItems::ButtonPlayClick() {
  Modules::PlayAudioClipFree(Modules::audioTapPlay, false);
  ReturnToMainPage(Modules::containShopItem.get(), BackTo::play, true);
}

void PageShopItems::ButtonGoHomeClick() {
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  ReturnToMainPage(Modules::containShopItem.get(), BackTo::menu, true);
}

void PageShopItems::ButtonRankClick() {
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  ui::SwitchPage(Modules::containAchievement.get(), Modules::containShopItem.get());
}

void PageShopItems::ChangeAllLanguage() {
  // The fonts are fetched once for the whole pass: a for titles, buttons and captions, b for the
  // notes under the rows.
  const std::string a = ui::FontA();
  const std::string b = ui::FontB();
  ui::SetText(textBuyItemA, ui::Lang(AllLanguages::shopBuyItem), a);
  ui::SetText(textBuyItemB, ui::Lang(AllLanguages::shopBuyItem), a);
  ui::SetText(textUpgradeA, ui::Lang(AllLanguages::shopUpgrades), a);
  ui::SetText(textUpgradeB, ui::Lang(AllLanguages::shopUpgrades), a);
  ui::SetText(textSingleUse, ui::Lang(AllLanguages::shopSingleUse), a);
  ui::SetText(textPlay, ui::Lang(AllLanguages::menuPlay), a);
  ui::SetText(textTop, ui::Lang(AllLanguages::menuTop), a);
  ui::SetText(textBestScore, ui::Lang(AllLanguages::otherBestScore), a);
  for (const ui::LabelRef& buy : textBuy) ui::SetText(buy, ui::Lang(AllLanguages::shopButtonBuy), a);

  // A row refers to the page's labels and the language tables instead of copying them, so it is
  // only good within this call. A further shop row needs just one more line in the table below.
  struct Row {
    const ui::LabelRef& title;
    const ui::LabelRef& note;
    const std::vector<std::string>& titleRow;
    const std::vector<std::string>* detailRow;  // null: "increase time to use" and the title
  };
  // The hoverboard has two rows under one title: as a single-use item with its own detail text,
  // and as an upgrade with the composed one.
  const Row rows[] = {
      {textHoverboard, textHoverboardNote, AllLanguages::shopHoverboard, &AllLanguages::shopDetailHoverboard},
      {textChestBox, textChestBoxNote, AllLanguages::shopChestBox, &AllLanguages::shopDetailChestbox},
      {textHeadStart, textHeadStartNote, AllLanguages::shopHeadStart, &AllLanguages::shopDetailHeadstart},
      {textScoreBooster, textScoreBoosterNote, AllLanguages::shopScoreBooster, &AllLanguages::shopDetailScoreBooster},
      {textJetpack, textJetpackNote, AllLanguages::shopJetpack, nullptr},
      {textSuperSneaker, textSuperSneakerNote, AllLanguages::shopSneaker, nullptr},
      {textMagnet, textMagnetNote, AllLanguages::shopCoinMagnet, nullptr},
      {textMultiplier, textMultiplierNote, AllLanguages::shop2xMultiplier, nullptr},
      {textHoverbike, textHoverbikeNote, AllLanguages::shopHoverbike, nullptr},
      {textHoverboardU, textHoverboardUNote, AllLanguages::shopHoverboard, nullptr},
  };
  for (const Row& r : rows) {
    ui::SetText(r.title, ui::Lang(r.titleRow), a);
    // For an upgrade the note joins the shared phrase, a space and the row's title, so the jetpack
    // row ends in the translated word for jetpack and needs no text of its own.
    const std::string note =
        r.detailRow ? ui::Lang(*r.detailRow) : ui::Lang(AllLanguages::shopDetailUpgrades) + " " + ui::Lang(r.titleRow);
    ui::SetText(r.note, note, b);
  }
  // The stock lines contain a translated word too, so they are rebuilt along with the labels.
  // Empty entries and items without a BuyItemController are passed over.
  for (const zv::Ref<zv::GameObject>& item : listSingleItems)
    if (item)
      if (auto* stock = item->GetComponent<BuyItemController>()) stock->LoadDataNow();
}
