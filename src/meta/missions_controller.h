// The main page's missions and challenge dialogs. Each shows the active code (the
// mission: the pickup to collect, how many, the reward; the challenge: the word),
// lets the player drop it, or shows the day's offer (meta/daily_offers.h) and adopts it.
#pragma once
#include <string>

#include "widgets/ui_access.h"
#include "platform/object/component.h"

class MissionsController : public zv::ComponentT<MissionsController> {
 public:
  zv::Ref<zv::GameObject> messageBox, parentContent;
  ui::ImageRef iconRequire, iconResult;
  ui::LabelRef numRequire, numResult;
  ui::ImageRef imageButApplyCancel;
  zv::Color colorApply{0.235f, 0.769f, 0.42f, 1}, colorCancel{0.353f, 0.431f, 0.549f, 1};
  ui::LabelRef textTitle, textInfo, textNote, textNoContent, textApplyCancel;

  MissionsController();
  void StartShowMessage(bool updateLanguages);
  void UpdateLanguage();
  void HandleFailLoad();
  void SetValueContent(const std::string& dataString);
  void ButtonApplyCancelClick();
  void ButtonCloseClick();
  void GetNewMissions();
  // Puts the day's next offer into dataMissionsNew and shows it (nothing when
  // today's offers are all taken).
  void GetValueMissions();
};

class ChallengeController : public zv::ComponentT<ChallengeController> {
 public:
  zv::Ref<zv::GameObject> messageBox, parentContent;
  ui::LabelRef textValueText;
  ui::ImageRef imageButApplyCancel;
  zv::Color colorApply{0.235f, 0.769f, 0.42f, 1}, colorCancel{0.353f, 0.431f, 0.549f, 1};
  ui::LabelRef textTitle, textInfo, textNote, textNoContent, textApplyCancel;

  ChallengeController();
  void StartShowMessage(bool updateLanguages);
  void UpdateLanguage();
  void HandleFailLoad();
  void SetValueContent(const std::string& dataString);
  void ButtonApplyCancelClick();
  void ButtonCloseClick();
  void GetNewChallenge();
  void GetValueChallenge();
};

namespace missions_dialog {
// True when the text is the cancel text of any language.
bool IsCancelText(const std::string& text);
// The apply/cancel button in one of its two roles.
void SetRole(const ui::LabelRef& caption, const ui::ImageRef& image, bool cancel, zv::Color apply, zv::Color cancelColor);
}  // namespace missions_dialog
