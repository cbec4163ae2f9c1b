// The consent dialog (see ads_consent.h).
#include "services/ads_consent.h"

#include "localisation/all_languages.h"
#include "platform/core/log.h"
#include "platform/store/kv_store.h"
#include "services/ads_controller.h"
#include "services/message_setting_system.h"
#include "state/modules.h"

// On wake, before the loader starts: a stored answer leaves the start-up exactly
// as it is; without one the loader waits behind the dialog.
void AdsConsent::Awake() {
  // Tests that the key exists, not its value, so a stored 0 (no) also skips the dialog.
  if (zv::KeyValueStore::Main().HasKey("consent")) {
    Continue();
    return;
  }
  if (Intro) Intro->SetActive(false);
  ui::SetText(textConsent, ui::Lang(AllLanguages::adsConsentText), ui::FontA());
  ui::SetText(textYes, ui::Lang(AllLanguages::adsConsentYes), ui::FontA());
  ui::SetText(textNo, ui::Lang(AllLanguages::adsConsentNo), ui::FontA());
  ui::SetText(textPrivacy, ui::Lang(AllLanguages::menuPrivacyPolicy), ui::FontA());
  if (dialog) dialog->SetActive(true);
}

// Both the stored and the fresh answer end here. Advertising is enabled before Intro is activated,
// so the controller is switched on by the time the start-up goes on.
void AdsConsent::Continue() {
  if (dialog) dialog->SetActive(false);
  if (ADSController* ads = AdsController.get()) ads->SetEnabled(true);
  if (Intro) Intro->SetActive(true);
}

void AdsConsent::Answer(int consent) {
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  // Stored before Continue enables the controller, because ADSController::Start reads this key to
  // build its first requests.
  zv::KeyValueStore::Main().SetInt("consent", consent);
  zv::KeyValueStore::Main().Flush();
  if (ADSController* ads = AdsController.get()) ads->SetConsent(consent ? "1" : "0");
  Continue();
}

void AdsConsent::clickYes() { Answer(1); }
void AdsConsent::clickNo() { Answer(0); }

void AdsConsent::OpenPrivacyPolicy() {
  std::string error;
  // A failure is only logged; the dialog stays open and no answer is recorded.
  if (!setting_system::OpenAddress(setting_system::PrivacyPolicyAddress(), error)) zv::LogWarning(error);
}
