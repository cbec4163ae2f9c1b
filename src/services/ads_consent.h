// AdsConsent: the advertising-consent dialog of the first launch. When the answer
// is already stored it is passed straight over; otherwise the start-up waits for
// a button. Either way the advertising controller is then enabled and `Intro`
// (the object that continues the start-up) is activated. The answer is stored
// as "consent" (1 yes, 0 no).
#pragma once
#include "widgets/ui_access.h"
#include "platform/object/component.h"
#include "platform/object/game_object.h"

#include "services/ads_controller.h"

class AdsConsent : public zv::ComponentT<AdsConsent> {
 public:
  zv::Ref<ADSController> AdsController;
  zv::Ref<zv::GameObject> Intro;
  zv::Ref<zv::GameObject> dialog;  // the dialog's own panel, shown only when asking
  ui::LabelRef textConsent, textYes, textNo, textPrivacy;

  void Awake() override;
  void clickYes();
  void clickNo();
  void OpenPrivacyPolicy();

 private:
  void Answer(int consent);
  void Continue();
};
