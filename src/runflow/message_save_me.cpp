// The revive prompt.
#include "runflow/message_save_me.h"

#include "localisation/all_languages.h"
#include "meta/reward_dialogs.h"
#include "platform/object/engine.h"
#include "platform/time/routine.h"
#include "runflow/ads_link.h"
#include "runflow/modules_run.h"

// mesShow links the prompt's exits: StartShowMessage sets it, and a timeout, a tap outside, the
// key button or a revive after a video clears it. FixedUpdate counts and CallRewardDone revives
// only while it is set, so once one exit is taken neither the countdown nor a late video acts on
// the run again.
MessageSaveMe::MessageSaveMe() {
  Method("ButtonSaveMeClick", &MessageSaveMe::ButtonSaveMeClick);
  Method("ReviveWithVideo", &MessageSaveMe::ReviveWithVideo);
  Method("PanelOutsideClick", &MessageSaveMe::PanelOutsideClick);
}

void MessageSaveMe::ChangeAllLanguage() {
  ui::SetText(textSaveMe, ui::Lang(AllLanguages::playSaveMe), ui::FontA());
  ui::SetText(textButUpVideo, ui::Lang(AllLanguages::menuUpVideo), ui::FontA());
}

void MessageSaveMe::StartShowMessage() {
  ChangeAllLanguage();
  ui::SetText(totalTextKey, std::to_string(Modules::totalKey), ui::FontA());
  ui::SetText(textKey, std::to_string(ModulesRun::ReviveCost()));
  ui::SetFill(iconCooldown, 1);
  // The countdown is kept in fixed steps, because FixedUpdate adds one to tunTime per call.
  totalTime = Modules::SecondsToTimePerFrame(timeCooldown);
  tunTime = 0;
  mesShow = true;
}

void MessageSaveMe::FixedUpdate() {
  if (!mesShow) return;
  if (tunTime < totalTime) {
    tunTime += 1;
    // Without the casts the integer division would give 0 and the icon would stay full. Step 30 of
    // 150 leaves a fill of 0.8; the last step leaves 0, and the run ends on the step after it.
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
  // HandleReborn takes no keys when it fails, and the dialog for buying keys opens instead. The
  // prompt closes in both cases.
  if (!ModulesRun::HandleReborn() && Modules::mesNotEnoughKey) {
    Modules::mesNotEnoughKey->SetActive(true);
    ui::SetTrigger(Modules::mesNotEnoughKey.get(), "TriOpen");
    if (auto* keys = Modules::mesNotEnoughKey->GetComponent<MessageBuyKeys>()) keys->StartShowMessage();
  }
  ui::SetTrigger(gameObject(), "TriClose");
  tunTime = 0;
  mesShow = false;
}

void MessageSaveMe::ReviveWithVideo() {
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  // The handle is tested when the video answers, as the prompt may be gone by then.
  zv::Ref<MessageSaveMe> self(this);
  AdsLink::Get().RequestRewardBasedVideo(true, [self](bool rewarded) {
    if (self) self->CallReward(rewarded);
  });
}

namespace {
zv::Routine ReviveAfterVideo(zv::Ref<MessageSaveMe> prompt) {
  co_await zv::WaitSeconds(0.2f);
  if (prompt) prompt->CallRewardDone();
}
}  // namespace

void MessageSaveMe::CallReward(bool rewarded) {
  // Without a reward the prompt stays as it is and its countdown goes on.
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
  // Cleared first, so that the countdown cannot end the same run a second time.
  mesShow = false;
  gameObject()->SetActive(false);
  ModulesRun::EndRunFromDialog();
}
