// The free-reward dialogs (see cooldown_rewards.h) and the video reward they pay.
#include "meta/cooldown_rewards.h"

#include <algorithm>

#include "localisation/all_languages.h"
#include "platform/core/math.h"
#include "platform/core/random.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "meta/page_main_game.h"
#include "runflow/ads_link.h"
#include "state/modules.h"

// Runs the timed rewards: a stored start time is compared with the device clock, a full bar
// unlocks the video, and a watched video pays out. Both dialogs share the template's code and
// differ only in their kKind. The start is saved before the video is requested, and the reward
// name set at that point tells Modules::RewardKeysSkis what to pay.
long long SecondsBetween(const zv::LocalDateTime& a, const zv::LocalDateTime& b) {
  return zv::CalendarSeconds(b) - zv::CalendarSeconds(a);
}

// The reward name must match a string tested in RewardKeysSkis, or the video pays nothing. Only
// the addresses of the text rows are taken here, so the rows may be filled later.
const CooldownKind CooldownKey::kKind{"GetKey", "Key", &AllLanguages::menuGetKeys, &AllLanguages::menuNoteKeys};
const CooldownKind CooldownSkis::kKind{"GetSkis", "Skis", &AllLanguages::menuGetHoverboard,
                                       &AllLanguages::menuNoteHoverboard};

template <class Self>
CooldownDialog<Self>::CooldownDialog() {
  this->Method("UpdateTime", &Self::UpdateTime);
  this->Method("ButtonCloseClick", &Self::ButtonCloseClick);
  this->Method("ButtonViewAdsClick", &Self::ButtonViewAdsClick);
  this->Method("ShowMessageBox", &Self::ShowMessageBox);
}

template <class Self>
void CooldownDialog<Self>::ShowMessageBox() {
  const std::string a = ui::FontA(), b = ui::FontB();
  ui::SetText(textTitle, ui::Lang(*Kind().title), a);
  ui::SetText(textInfo, ui::Lang(*Kind().note), b);
  ui::SetText(textStatus, ui::Lang(allowClick ? AllLanguages::menuClickView : AllLanguages::menuPleaseWait), a);
  // Opened again while open: still one repeating update.
  this->CancelInvoke("UpdateTime");
  // Run once directly so the bar and status are right at opening; the repeating call first comes a
  // second later.
  UpdateTime();
  this->InvokeRepeating("UpdateTime", 1.0f, 1.0f);
}

template <class Self>
void CooldownDialog<Self>::UpdateTime() {
  long long elapsed = SecondsBetween(Modules::LoadOldDateTime(Kind().dateKey), zv::Device::Now());
  if (elapsed < 0) {
    // The clock reads earlier than the start: the wait starts again from now, and
    // what the player owns is not touched.
    Modules::SaveNewDateTime(Kind().dateKey);
    elapsed = 0;
  }
  const float fraction =
      secondsCooldown <= 0 ? 1.0f : static_cast<float>(elapsed) / static_cast<float>(secondsCooldown);
  allowClick = fraction >= 1.0f;
  ui::SetText(textStatus, ui::Lang(allowClick ? AllLanguages::menuClickView : AllLanguages::menuPleaseWait));
  ui::SetFill(runProgress, std::min(fraction, 1.0f));
}

template <class Self>
void CooldownDialog<Self>::ButtonCloseClick() {
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  this->CancelInvoke("UpdateTime");
  ui::SetTrigger(messageBox.get(), "TriClose");
  // What the video paid shows on the menu's counters as the dialog goes.
  if (PageMainGame* page = MainPage()) page->EffectAddSkisKeys();
}

template <class Self>
void CooldownDialog<Self>::ButtonViewAdsClick() {
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  // UpdateTime keeps this flag current. The call to it below clears the flag again while the
  // cooldown is positive, so a second press cannot request another video.
  if (!allowClick) return;
  Modules::SaveNewDateTime(Kind().dateKey);
  UpdateTime();  // the bar empties at once
  Modules::itemBonusViewAds = Kind().rewardName;
  // The video may outlast the dialog, so the callback holds a Ref and does nothing if the dialog
  // is gone.
  zv::Ref<Self> self(static_cast<Self*>(this));
  AdsLink::Get().RequestRewardBasedVideo(true, [self](bool watched) {
    if (self) self->CallReward(watched);
  });
}

template <class Self>
void CooldownDialog<Self>::CallReward(bool obj) {
  if (!obj) return;
  Modules::RewardKeysSkis();
  // A video that ends after its dialog was closed still shows on the counters.
  if (PageMainGame* page = MainPage()) page->EffectAddSkisKeys();
}

// The template's methods are defined in this source file, so each dialog type must be instantiated
// here for other files to link against it.
template class CooldownDialog<CooldownKey>;
template class CooldownDialog<CooldownSkis>;

// Pays by itemBonusViewAds and saves only the total it changed; another name pays nothing. Bounds
// of 1 and 4 would give 1, 2 or 3.
void Modules::RewardKeysSkis() {
  // Whole numbers from the rounded lower bound up to, not including, the rounded upper.
  if (itemBonusViewAds == "Skis") {
    const int boards = zv::Random::Range(zv::mathf::RoundToInt(numberSkisBonus.x), zv::mathf::RoundToInt(numberSkisBonus.y));
    // Hoverboards stop at maxHoverboard: with a limit of 100, 98 plus 5 gives 100. Keys have no
    // such limit here.
    totalSkis = std::min(totalSkis + boards, maxHoverboard);
    SaveSkis();
  } else if (itemBonusViewAds == "Key") {
    totalKey += zv::Random::Range(zv::mathf::RoundToInt(numberKeyBonus.x), zv::mathf::RoundToInt(numberKeyBonus.y));
    SaveKey();
  }
}
