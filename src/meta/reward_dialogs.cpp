// MessageBuyKeys and MessageBonusFirst.
#include "meta/reward_dialogs.h"

#include "meta/page_main_game.h"
#include "runflow/modules_run.h"

// Closes the two dialogs shown when a run is lost and passes the player's choice on to ModulesRun.
// Each button hides its dialog before the run continues or ends.
MessageBuyKeys::MessageBuyKeys() {
  Method("ButtonApply", &MessageBuyKeys::ButtonApply);
  Method("ButtonCancel", &MessageBuyKeys::ButtonCancel);
}

void MessageBuyKeys::StartShowMessage() {
  // Without a main page there are no counters to fill, and the call does nothing.
  if (PageMainGame* page = MainPage()) {
    page->UpdateNeedKeys(ModulesRun::ReviveCost());
    page->UpdateKeys();
  }
}

// Every button clicks before it acts.
void MessageBuyKeys::ButtonApply() {
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  gameObject()->SetActive(false);
  // A revive that is turned down ends the run just as cancelling does, so the player is not left
  // without a dialog in a stopped run.
  if (!ModulesRun::HandleReborn()) ModulesRun::EndRunFromDialog();
}

void MessageBuyKeys::ButtonCancel() {
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  gameObject()->SetActive(false);
  ModulesRun::EndRunFromDialog();
}

MessageBonusFirst::MessageBonusFirst() { Method("ButtonCloseBox", &MessageBonusFirst::ButtonCloseBox); }

void MessageBonusFirst::ButtonCloseBox() {
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  gameObject()->SetActive(false);
  ModulesRun::HandleGameOver();
}
