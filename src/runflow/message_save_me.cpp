// The revive prompt.
#include "runflow/message_save_me.h"

#include <algorithm>

#include "localisation/all_languages.h"
#include "platform/object/engine.h"
#include "platform/ui/canvas.h"
#include "platform/ui/label_measure.h"
#include "platform/time/routine.h"
#include "runflow/ads_link.h"
#include "runflow/modules_run.h"
#include "state/boundary.h"

// Runs a revive offer against a countdown. StartShowMessage fills the texts and arms the clock,
// FixedUpdate drains it, and the handlers registered here by name close the offer with keys or a
// tap outside, or ask for a video whose answer comes back through CallReward. They share mesShow:
// clearing it stops the countdown, so the run is not ended a second time, and makes a late video
// answer do nothing.
MessageSaveMe::MessageSaveMe() {
  Method("ButtonSaveMeClick", &MessageSaveMe::ButtonSaveMeClick);
  Method("ReviveWithVideo", &MessageSaveMe::ReviveWithVideo);
  Method("PanelOutsideClick", &MessageSaveMe::PanelOutsideClick);
}

void MessageSaveMe::ChangeAllLanguage() {
  ui::SetText(textSaveMe, ui::Lang(AllLanguages::playSaveMe), ui::FontA());
  ui::SetText(textButUpVideo, ui::Lang(AllLanguages::menuUpVideo), ui::FontA());
  LayOutTitleRow();
}

void MessageSaveMe::LayOutTitleRow() {
  zv::Label* title = textSaveMe.get();
  zv::Label* count = totalTextKey.get();
  zv::GameObject* keys = panelTotalKey.get();
  auto* titleRect = title ? title->gameObject()->GetComponent<zv::RectTransform>() : nullptr;
  auto* keysRect = keys ? keys->GetComponent<zv::RectTransform>() : nullptr;
  if (!titleRect || !keysRect || !count) return;
  constexpr float kGap = 12, kIcon = 34;  // between title and keys; the key icon and its gap to the number
  // A new number of keys changes neither value, so it reuses the stored widths; only its count of
  // digits enters the sum below.
  if (title->text != measuredTitle_ || count->font != measuredFont_) {
    measuredTitle_ = title->text;
    measuredFont_ = count->font;
    titleTextWidth_ = zv::OneLineTextWidth(*title);
    std::string shown;
    shown.swap(count->text);
    count->text.push_back('0');  // the fonts' digits are all as wide as a zero
    digitWidth_ = zv::OneLineTextWidth(*count);
    count->text.swap(shown);
  }
  // With digits 18 wide, "12" needs 34 + 36 + 4 = 74. A title measured at 200 takes 202 of the 262
  // left to it, so the row is 288 wide and starts at -144, with the title centred at -43 and the
  // keys at 107.
  const float keysWidth = kIcon + digitWidth_ * static_cast<float>(count->text.size()) + 4;
  const float titleWidth = std::max(1.0f, std::min(titleTextWidth_ + 2, titleRowWidth - kGap - keysWidth));
  const float left = -(titleWidth + kGap + keysWidth) / 2;
  // Laid out left to right; a right-to-left language mirrors both (keys first).
  titleRect->anchoredPosition.x = left + titleWidth / 2;
  titleRect->sizeDelta.x = titleWidth;
  keysRect->pivot.x = 0.5f;
  keysRect->anchoredPosition.x = left + titleWidth + kGap + keysWidth / 2;
  keysRect->sizeDelta.x = keysWidth;
}

void MessageSaveMe::StartShowMessage() {
  ChangeAllLanguage();
  ui::SetText(totalTextKey, std::to_string(Modules::totalKey), ui::FontA());
  // ChangeAllLanguage laid the row out with the previous count; going from 9 to 10 keys adds a
  // digit, so it is placed again.
  LayOutTitleRow();
  ui::SetText(textKey, std::to_string(ModulesRun::ReviveCost()));
  ui::SetFill(iconCooldown, 1);
  totalTime = Modules::SecondsToTimePerFrame(timeCooldown);
  tunTime = 0;
  mesShow = true;
}

void MessageSaveMe::FixedUpdate() {
  if (!mesShow) return;
  // If totalTime were 150, step 75 would leave the icon half full and step 151 would end the run.
  // A zero totalTime skips the division and ends it at the first step.
  if (tunTime < totalTime) {
    tunTime += 1;
    ui::SetFill(iconCooldown, 1.0f - static_cast<float>(tunTime) / static_cast<float>(totalTime));
    return;
  }
  mesShow = false;
  gameObject()->SetActive(false);
  ModulesRun::EndRunFromDialog();
}

void MessageSaveMe::ButtonSaveMeClick() {
  if (tunTime >= totalTime) return;
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  if (!ModulesRun::HandleReborn() && Modules::mesNotEnoughKey) {
    Modules::mesNotEnoughKey->SetActive(true);
    ui::SetTrigger(Modules::mesNotEnoughKey.get(), "TriOpen");
    Boundary::Get().startBuyKeys(Modules::mesNotEnoughKey.get());
  }
  ui::SetTrigger(gameObject(), "TriClose");
  tunTime = 0;
  mesShow = false;
}

void MessageSaveMe::ReviveWithVideo() {
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  // The answer may come after the prompt is gone, so the callback holds a handle and tests it. The
  // countdown keeps running meanwhile.
  zv::Ref<MessageSaveMe> self(this);
  AdsLink::Get().RequestRewardBasedVideo(true, [self](bool rewarded) {
    if (self) self->CallReward(rewarded);
  });
}

namespace {
// The handle is taken by value so that the coroutine keeps its own copy across the wait.
zv::Routine ReviveAfterVideo(zv::Ref<MessageSaveMe> prompt) {
  co_await zv::WaitSeconds(0.2f);
  if (prompt) prompt->CallRewardDone();
}
}  // namespace

void MessageSaveMe::CallReward(bool rewarded) {
  if (!rewarded) return;
  StartCoroutine(ReviveAfterVideo(zv::Ref<MessageSaveMe>(this)));
}

void MessageSaveMe::CallRewardDone() {
  // The prompt may have run out or been dismissed while the video played.
  if (!mesShow) return;
  ModulesRun::RebornWithVideo();
  ui::SetTrigger(gameObject(), "TriClose");
  tunTime = 0;
  mesShow = false;
}

void MessageSaveMe::PanelOutsideClick() {
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  mesShow = false;
  gameObject()->SetActive(false);
  ModulesRun::EndRunFromDialog();
}
