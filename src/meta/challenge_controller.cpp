// The challenge dialog (see missions_controller.h): the word only, not the reward.
#include "localisation/all_languages.h"
#include "meta/daily_offers.h"
#include "meta/missions_content.h"
#include "platform/core/log.h"
#include "platform/ui/graphic.h"
#include "meta/missions_controller.h"
#include "state/modules.h"
#include "state/profile_codec.h"

// Runs the challenge dialog, where one button applies an offer, cancels the challenge in use or
// closes the dialog. Modules::dataChallengeUse holds the accepted challenge and is empty when
// there is none; Modules::dataChallengeNew holds the offer on show until it is accepted. The
// dialog keeps no mode of its own: the button's label and the visibility of textNoContent tell a
// press what to do, so the methods that change the data must keep both in step.
ChallengeController::ChallengeController() {
  Method("ButtonApplyCancelClick", &ChallengeController::ButtonApplyCancelClick);
  Method("ButtonCloseClick", &ChallengeController::ButtonCloseClick);
}

// Starts from the empty state, then fills in either a new offer or the challenge in use.
// GetValueChallenge does not set the Apply role when it finds an offer, so HandleFailLoad has to
// run first.
void ChallengeController::StartShowMessage(bool updateLanguages) {
  if (updateLanguages) UpdateLanguage();
  HandleFailLoad();
  if (Modules::dataChallengeUse.empty()) {
    GetValueChallenge();
    return;
  }
  Modules::autoGetChallenge = false;
  ui::SetLabelShown(textNoContent, false);
  if (parentContent) parentContent->SetActive(true);
  SetValueContent(Modules::dataChallengeUse);
  missions_dialog::SetRole(textApplyCancel, imageButApplyCancel, true, colorApply, colorCancel);
  Modules::ResetChallenge();
}

void ChallengeController::UpdateLanguage() {
  const std::string a = ui::FontA(), b = ui::FontB();
  ui::SetText(textTitle, ui::Lang(AllLanguages::menuChallenge), a);
  ui::SetText(textInfo, ui::Lang(AllLanguages::menuTitleChallenge), b);
  ui::SetText(textNote, ui::Lang(AllLanguages::menuNoteChallenge), b);
  ui::SetText(textNoContent, ui::Lang(AllLanguages::menuNoChallenge), a);
  // The label must match the current role, because ButtonApplyCancelClick reads it back to choose
  // its action.
  ui::SetText(textApplyCancel,
              ui::Lang(Modules::dataChallengeUse.empty() ? AllLanguages::menuApply : AllLanguages::menuCancel), a);
}

// Puts the dialog in its empty state: Apply role, the "no challenge" text shown and the content
// hidden.
void ChallengeController::HandleFailLoad() {
  missions_dialog::SetRole(textApplyCancel, imageButApplyCancel, false, colorApply, colorCancel);
  ui::SetLabelShown(textNoContent, true);
  if (parentContent) parentContent->SetActive(false);
}

void ChallengeController::SetValueContent(const std::string& dataString) {
  // The word is the third field of the list, index 2; a shorter list shows an empty text.
  const std::vector<std::string> f = profile_codec::SplitList(dataString);
  ui::SetText(textValueText, f.size() > 2 ? f[2] : std::string());
}

void ChallengeController::ButtonApplyCancelClick() {
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  // Cancelling clears and saves the challenge in use before the next offer is looked up, and the
  // dialog stays open.
  if (missions_dialog::IsCancelText(ui::GetText(textApplyCancel))) {
    missions_dialog::SetRole(textApplyCancel, imageButApplyCancel, false, colorApply, colorCancel);
    Modules::dataChallengeUse.clear();
    Modules::SaveDataChallenge();
    // A hidden "no challenge" text means an offer is on show, so the press accepts it. Otherwise
    // there is nothing to take and the press closes the dialog.
    GetValueChallenge();
  } else if (textNoContent && !textNoContent->gameObject()->activeSelf()) {
    GetNewChallenge();
  } else {
    ButtonCloseClick();
  }
}

void ChallengeController::ButtonCloseClick() {
  Modules::SaveDataChallenge();
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  ui::SetTrigger(messageBox.get(), "TriClose");
}

// Turns the offer on show into the challenge in use. The word is already displayed, so only the
// button's role changes.
void ChallengeController::GetNewChallenge() {
  // An offer that does not parse is refused before anything is saved.
  const std::string problem = MissionsContent::CheckChallengeCode(Modules::dataChallengeNew, MissionsContent::Letters());
  if (!problem.empty()) {
    zv::LogWarning("the challenge offer \"" + Modules::dataChallengeNew + "\" is refused: " + problem);
    return;
  }
  missions_dialog::SetRole(textApplyCancel, imageButApplyCancel, true, colorApply, colorCancel);
  Modules::dataChallengeUse = Modules::dataChallengeNew;
  Modules::SaveDataChallenge();
  // The taken offer is recorded because GetValueChallenge passes the last one taken to
  // DailyOffers::Next when it chooses another.
  DailyOffers::NoteTaken(DailyOffers::kChallengeTakenKey, Modules::dataChallengeUse);
  Modules::ResetChallenge();
  Modules::autoGetChallenge = false;
}

// Picks the next offer from the tables for the device's current time and shows it without
// accepting it; dataChallengeUse is left alone.
void ChallengeController::GetValueChallenge() {
  Modules::dataChallengeNew = DailyOffers::Next(DailyOffers::Challenges(DailyOffers::tables, zv::Device::Now()),
                                         DailyOffers::LastTaken(DailyOffers::kChallengeTakenKey));
  if (Modules::dataChallengeNew.empty()) {
    HandleFailLoad();  // today's offers are all taken: nothing stale stays on show
    return;
  }
  ui::SetLabelShown(textNoContent, false);
  if (parentContent) parentContent->SetActive(true);
  SetValueContent(Modules::dataChallengeNew);
}
