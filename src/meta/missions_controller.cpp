// The missions dialog (see missions_controller.h) and the helpers both dialogs share.
#include "meta/missions_controller.h"

#include "localisation/all_languages.h"
#include "meta/daily_offers.h"
#include "meta/missions_content.h"
#include "platform/core/log.h"
#include "platform/ui/graphic.h"
#include "state/modules.h"
#include "state/profile_codec.h"

namespace missions_dialog {

// Every language's cancel text counts, so the answer holds even when the caption was written
// before the language changed. ButtonApplyCancelClick reads the button's role this way, as the
// dialog keeps no separate flag for it.
bool IsCancelText(const std::string& text) {
  for (const std::string& t : AllLanguages::menuCancel)
    if (t == text) return true;
  return false;
}

// The caption is also the button's state, because IsCancelText reads it back on the next click.
// Changing the caption anywhere else changes what that click does.
void SetRole(const ui::LabelRef& caption, const ui::ImageRef& image, bool cancel, zv::Color apply, zv::Color cancelColor) {
  ui::SetText(caption, ui::Lang(cancel ? AllLanguages::menuCancel : AllLanguages::menuApply));
  ui::SetImageColor(image, cancel ? cancelColor : apply);
}

}  // namespace missions_dialog

namespace {
// An index past the end gives an empty string, so a code with too few fields never reads outside
// the list.
std::string Field(const std::vector<std::string>& f, size_t i) { return i < f.size() ? f[i] : std::string(); }
}  // namespace

MissionsController::MissionsController() {
  Method("ButtonApplyCancelClick", &MissionsController::ButtonApplyCancelClick);
  Method("ButtonCloseClick", &MissionsController::ButtonCloseClick);
}

// The dialog is first put into its empty state, with the apply role. An active code then switches
// it to the cancel role, while GetValueMissions keeps apply and shows content only if an offer is
// left.
void MissionsController::StartShowMessage(bool updateLanguages) {
  if (updateLanguages) UpdateLanguage();
  HandleFailLoad();
  if (Modules::dataMissionsUse.empty()) {
    GetValueMissions();
    return;
  }
  Modules::autoGetMissions = false;
  ui::SetLabelShown(textNoContent, false);
  if (parentContent) parentContent->SetActive(true);
  SetValueContent(Modules::dataMissionsUse);
  missions_dialog::SetRole(textApplyCancel, imageButApplyCancel, true, colorApply, colorCancel);
  Modules::ResetMissions();
}

void MissionsController::UpdateLanguage() {
  const std::string a = ui::FontA(), b = ui::FontB();
  ui::SetText(textTitle, ui::Lang(AllLanguages::menuMissions), a);
  ui::SetText(textInfo, ui::Lang(AllLanguages::menuTitleMissions), b);
  ui::SetText(textNote, ui::Lang(AllLanguages::menuNoteMissions), b);
  ui::SetText(textNoContent, ui::Lang(AllLanguages::menuNoMissions), a);
  // The caption follows dataMissionsUse, so a change of language keeps the button's role.
  ui::SetText(textApplyCancel,
              ui::Lang(Modules::dataMissionsUse.empty() ? AllLanguages::menuApply : AllLanguages::menuCancel), a);
}

// An apply caption together with a visible textNoContent is the combination that makes
// ButtonApplyCancelClick close the dialog.
void MissionsController::HandleFailLoad() {
  missions_dialog::SetRole(textApplyCancel, imageButApplyCancel, false, colorApply, colorCancel);
  ui::SetLabelShown(textNoContent, true);
  // Nothing stale stays on show while there is nothing to offer.
  if (parentContent) parentContent->SetActive(false);
}

// Fields 2 to 5 are the kind index, the count, the reward index and the amount. With 1, 20, 0 and
// 500 it shows the icon of kind 1, "x20", bonus icon 0 and "x500". An index out of range leaves
// the previous sprite in place.
void MissionsController::SetValueContent(const std::string& dataString) {
  const std::vector<std::string> f = profile_codec::SplitList(dataString);
  const int kind = Modules::IntParseFast(Field(f, 2)), reward = Modules::IntParseFast(Field(f, 4));
  if (kind >= 0 && kind < static_cast<int>(Modules::listMissions.size()))
    ui::SetSprite(iconRequire, Modules::listMissions[kind].icon);
  ui::SetText(numRequire, "x" + Field(f, 3));
  if (reward >= 0 && reward < static_cast<int>(Modules::listIconBonus.size()))
    ui::SetSprite(iconResult, Modules::listIconBonus[reward]);
  ui::SetText(numResult, "x" + Field(f, 5));
}

void MissionsController::ButtonApplyCancelClick() {
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  if (missions_dialog::IsCancelText(ui::GetText(textApplyCancel))) {
    missions_dialog::SetRole(textApplyCancel, imageButApplyCancel, false, colorApply, colorCancel);
    // The empty code is saved before the next offer is looked up. GetValueMissions fills only
    // dataMissionsNew, so the new offer is not adopted until another click.
    Modules::dataMissionsUse.clear();
    Modules::SaveDataMissions();
    GetValueMissions();
  } else if (textNoContent && !textNoContent->gameObject()->activeSelf()) {
    GetNewMissions();
  } else {
    // Reached while the no-content text is up, and also when textNoContent is not set.
    ButtonCloseClick();
  }
}

void MissionsController::ButtonCloseClick() {
  Modules::SaveDataMissions();
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  ui::SetTrigger(messageBox.get(), "TriClose");
}

// A refused offer leaves the active code and the button's apply role as they were.
void MissionsController::GetNewMissions() {
  // An offer that does not parse is refused before anything is saved.
  const std::string problem = MissionsContent::CheckMissionCode(Modules::dataMissionsNew, Modules::listMissions.size());
  if (!problem.empty()) {
    zv::LogWarning("the mission offer \"" + Modules::dataMissionsNew + "\" is refused: " + problem);
    return;
  }
  missions_dialog::SetRole(textApplyCancel, imageButApplyCancel, true, colorApply, colorCancel);
  Modules::dataMissionsUse = Modules::dataMissionsNew;
  Modules::SaveDataMissions();
  // This is the record that GetValueMissions reads back through LastTaken when it asks for the
  // next offer.
  DailyOffers::NoteTaken(DailyOffers::kMissionTakenKey, Modules::dataMissionsUse);
  Modules::ResetMissions();
  Modules::autoGetMissions = false;
}

// The button's role is not touched here, so a caller must have set it to apply first, as both
// callers do.
void MissionsController::GetValueMissions() {
  Modules::dataMissionsNew = DailyOffers::Next(DailyOffers::Missions(DailyOffers::tables, zv::Device::Now()),
                                         DailyOffers::LastTaken(DailyOffers::kMissionTakenKey));
  if (Modules::dataMissionsNew.empty()) {
    HandleFailLoad();  // today's offers are all taken: nothing stale stays on show
    return;
  }
  ui::SetLabelShown(textNoContent, false);
  if (parentContent) parentContent->SetActive(true);
  SetValueContent(Modules::dataMissionsNew);
}
