// The mystery-box page.
#include "meta/page_open_mystery_box.h"

#include "widgets/arrive_in_turn.h"

#include <algorithm>

#include "localisation/all_languages.h"
#include "meta/effect_up_score.h"
#include "platform/core/math.h"
#include "platform/core/random.h"
#include "runflow/back_key.h"
#include "platform/object/engine.h"
#include "state/modules.h"
#include "widgets/page_switch.h"

// Opens one box over two taps and pays a random reward between them. CallStart lays out an
// unopened box; the first tap in TapScene locks out further taps and queues CreateItemBonus, which
// draws a kind, pays it, shows it and takes one box off the count, while AllowClickTap lifts the
// lock. The next tap starts over with CallStart or leaves the page. The flags allowTap and
// openDone carry the state between these calls, and the delayed steps are invoked by the names
// registered here.
PageOpenMysteryBox::PageOpenMysteryBox() {
  Method("CallStart", &PageOpenMysteryBox::CallStart);
  Method("TapScene", &PageOpenMysteryBox::TapScene);
  Method("AllowClickTap", &PageOpenMysteryBox::AllowClickTap);
  Method("CreateItemBonus", &PageOpenMysteryBox::CreateItemBonus);
}

void PageOpenMysteryBox::Update() {
  // The back key goes through the same lock as a tap, so it cannot skip a reward that is still on
  // its way.
  if (TakeBackKey()) TapScene();
}

void PageOpenMysteryBox::CallStart() {
  openDone = false;
  allowTap = true;
  ui::SetText(textKey, std::to_string(Modules::totalKey));
  ui::SetText(textCoin, std::to_string(Modules::totalCoin));
  ui::SetText(textBox, std::to_string(Modules::totalMysteryBox));
  // The copies of the previous opening go before new ones are made, so a restart for the next box
  // leaves no second box or aura on the page.
  if (mysteryBoxUse) zv::Destroy(mysteryBoxUse.get());
  if (effectAuraUse) zv::Destroy(effectAuraUse.get());
  zv::Transform* parent = Modules::containOpenBox ? &Modules::containOpenBox->transform : nullptr;
  mysteryBoxUse = mysteryBox ? zv::Instantiate(mysteryBox.get(), parent) : nullptr;
  effectAuraUse = effectAura ? zv::Instantiate(effectAura.get(), parent) : nullptr;
  if (mysteryBoxUse) mysteryBoxUse->SetActive(true);
  if (effectAuraUse) effectAuraUse->SetActive(true);
  if (itemBonus) {
    zv::Destroy(itemBonus.get());
    itemBonus.reset();
  }
  ui::SetLabelShown(textTitleItem, false);
  ui::SetLabelShown(textNoteItem, false);
  ui::SetText(textStatus, ui::Lang(AllLanguages::otherTapOpen), ui::FontA());
}

void PageOpenMysteryBox::TapScene() {
  if (!allowTap) return;
  if (!openDone) {
    // The lock goes on before anything is queued, so quick taps cannot pay out twice for one box.
    allowTap = false;
    Modules::PlayAudioClipFree(Modules::audioOpenBox, false);
    if (mysteryBoxUse) {
      ui::SetTrigger(mysteryBoxUse.get(), "TriOpen");
      if (auto* shake = mysteryBoxUse->GetComponent<Wiggle>()) shake->Burst(0.35f);
      zv::Destroy(mysteryBoxUse.get(), 0.4f);
    }
    if (effectExplosion) {
      zv::Transform* parent = Modules::containOpenBox ? &Modules::containOpenBox->transform : nullptr;
      zv::GameObject* boom = zv::Instantiate(effectExplosion.get(), zv::Vec3{}, zv::Quat::Identity(), parent);
      boom->SetActive(true);
      zv::Destroy(boom, 2.0f);
    }
    // timeCreateItem has to stay below the 1 second of the unlock, since a tap let through while
    // openDone is still false would start a second opening. With the default 0.5 the reward shows
    // for half a second before a tap counts.
    Invoke("CreateItemBonus", timeCreateItem);
    Invoke("AllowClickTap", 1.0f);
    return;
  }
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  // CreateItemBonus has already taken the opened box off, so this is the number left: from 2
  // boxes, the first reward leaves 1 and the page restarts, the second leaves 0 and the page
  // closes.
  if (Modules::totalMysteryBox >= 1) {
    CallStart();
    return;
  }
  // The box page goes last, once the next page has started, and also when no
  // next page is known.
  if (Modules::nextPageOpenBox == "ShowAchievement")
    ui::SwitchPage(Modules::containAchievement.get(), nullptr);
  else if (Modules::nextPageOpenBox == "ShopItems")
    ui::SwitchPage(Modules::containShopItem.get(), nullptr);
  if (Modules::containOpenBox) Modules::containOpenBox->SetActive(false);
}

BonusKind PageOpenMysteryBox::KindForDraw(int r) {
  // The bounds are cumulative: over 0 to 99 the shares are 40, 20, 15, 15 and 10 in a hundred, and
  // a draw of 60 is already a hoverboard.
  if (r < 40) return BonusKind::coins;
  if (r < 60) return BonusKind::keys;
  if (r < 75) return BonusKind::hoverboards;
  if (r < 90) return BonusKind::headStarts;
  return BonusKind::scoreBoosters;
}

int PageOpenMysteryBox::CoinPayout(int amount) {
  int atLeast = std::max(amount, 100);
  // Dividing by 100.0 keeps the fraction for the rounding: 30 is first raised to 100, 130 gives
  // 100 and 270 gives 300.
  return zv::mathf::RoundToInt(atLeast / 100.0) * 100;
}

void PageOpenMysteryBox::PayOut(BonusKind kind, int amount) {
  switch (kind) {
    case BonusKind::coins:
      Modules::totalCoin += CoinPayout(amount);
      Modules::SaveCoin();
      break;
    case BonusKind::keys:
      Modules::totalKey += amount;
      Modules::SaveKey();
      break;
    case BonusKind::hoverboards:
      // The sum is capped, not refused: with 9 owned, a limit of 10 and an amount of 3, the total
      // becomes 10.
      Modules::totalSkis = std::min(Modules::totalSkis + amount, Modules::maxHoverboard);
      Modules::SaveSkis();
      break;
    case BonusKind::headStarts:
      Modules::totalHeadStart = std::min(Modules::totalHeadStart + amount, Modules::maxHeadstart);
      Modules::SaveHeadStart();
      break;
    case BonusKind::scoreBoosters:
      Modules::totalScoreBooster = std::min(Modules::totalScoreBooster + amount, Modules::maxScorebooster);
      Modules::SaveScoreBooster();
      break;
  }
}

void PageOpenMysteryBox::CreateItemBonus() {
  if (effectAuraUse) {
    ui::ResetTrigger(effectAuraUse.get(), "TriOpen");
    ui::SetTrigger(effectAuraUse.get(), "TriOpen");
  }
  BonusKind kind = KindForDraw(zv::Random::Range(0, 100));
  size_t index = static_cast<size_t>(kind);
  const ItemBonusInformation* info = nullptr;
  // Without a template the kind is still paid. The range then falls back to 1, which gives one
  // item or, through CoinPayout, 100 coins.
  if (index < listItemBonus.size() && listItemBonus[index]) {
    zv::Transform* parent = containItemBonus ? &containItemBonus->transform : nullptr;
    itemBonus = zv::Instantiate(listItemBonus[index].get(), zv::Vec3{}, zv::Quat::Identity(), parent);
    itemBonus->SetActive(true);
    info = itemBonus->GetComponent<ItemBonusInformation>();
  }
  if (containItemBonus) ui::SetTrigger(containItemBonus.get(), "TriOpen");
  zv::Vec2 range = info ? info->valueItem : zv::Vec2{1, 1};
  int amount = zv::mathf::RoundToInt(zv::Random::Range(range.x, range.y));
  PayOut(kind, amount);
  // PayOut rounds its own copy of the amount, so the rounding is repeated here to make the title
  // show the coins really added.
  if (kind == BonusKind::coins) amount = CoinPayout(amount);
  ui::SetText(textCoin, std::to_string(Modules::totalCoin));
  ui::SetText(textKey, std::to_string(Modules::totalKey));

  int indexInfo = info ? info->indexInfo : static_cast<int>(index);
  const auto& names = AllLanguages::otherNameItemBonus;
  const auto& notes = AllLanguages::otherInfoItemBonus;
  std::string name = indexInfo >= 0 && indexInfo < static_cast<int>(names.size()) ? ui::Lang(names[indexInfo]) : "";
  std::string note = indexInfo >= 0 && indexInfo < static_cast<int>(notes.size()) ? ui::Lang(notes[indexInfo]) : "";
  bool counted = kind != BonusKind::coins && kind != BonusKind::keys;
  ui::SetLabelShown(textTitleItem, true);
  ui::SetLabelShown(textNoteItem, true);
  ui::SetText(textTitleItem, std::to_string(amount) + (counted ? "x" : "") + " " + name, ui::FontA());
  ui::SetText(textNoteItem, note, ui::FontB());
  // The reward arrives with a chime and its amount counts up to the same text.
  Modules::PlayAudioClipFree(Modules::audioBonusText, false);
  if (EffectUpScore* count = countTitleItem.get()) {
    // The suffix brings its own space, so the counter ends on the text set above: "3x" and the
    // name for items, "200" and the name for coins.
    count->textAfter = (counted ? "x " : " ") + name;
    count->StartEffect(static_cast<float>(amount));
  }

  Modules::totalMysteryBox = std::max(Modules::totalMysteryBox - 1, 0);
  ui::SetText(textBox, std::to_string(Modules::totalMysteryBox));
  ui::SetText(textStatus, ui::Lang(AllLanguages::otherTapContinue), ui::FontA());
  // Set once the reward is paid and shown; from here a tap continues instead of opening.
  openDone = true;
}
