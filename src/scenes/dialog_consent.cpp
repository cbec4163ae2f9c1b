// The consent dialog of the first launch, over the loading screen: a question,
// yes and no, and the privacy-policy link.
#include "localisation/all_languages.h"
#include "meta/ui_access.h"
#include "scenes/game_scenes.h"
#include "scenes/ui_build.h"
#include "services/ads_consent.h"

namespace scenes {

void BuildConsentDialog(zv::Transform* ui, ADSController* ads, zv::GameObject* intro) {
  zv::GameObject* holder = ui->gameObject();
  AdsConsent* consent = holder->AddComponent<AdsConsent>();
  consent->AdsController = ads;
  consent->Intro = intro;

  zv::GameObject* root = Stretched("AdsConsent", ui);
  Stretched("Backdrop", &root->transform)->AddComponent<zv::Image>()->color = colors::kBackdrop;
  zv::GameObject* panel = UIObject("Panel", &root->transform, {0.5f, 0.5f}, {0, 0}, {420, 440});
  AddPanel(panel, colors::kPanel);
  zv::Transform* p = &panel->transform;
  zv::Label* text = AddLabel(UIObject("TextConsent", p, {0.5f, 1}, {0, -130}, {370, 220}),
                             ui::Lang(AllLanguages::adsConsentText), 24);
  text->outline = 0;
  TextButton("ButtonConsentYes", p, {0.5f, 0}, {-95, 150}, {170, 76}, ui::Lang(AllLanguages::adsConsentYes),
             colors::kGo, Bind(consent, &AdsConsent::clickYes));
  TextButton("ButtonConsentNo", p, {0.5f, 0}, {95, 150}, {170, 76}, ui::Lang(AllLanguages::adsConsentNo),
             colors::kSecondary, Bind(consent, &AdsConsent::clickNo));
  TextButton("ButtonPrivacyPolicy", p, {0.5f, 0}, {0, 56}, {340, 60}, ui::Lang(AllLanguages::menuPrivacyPolicy),
             colors::kSecondary, Bind(consent, &AdsConsent::OpenPrivacyPolicy));
  root->SetActive(false);
  consent->dialog = root;
}

}  // namespace scenes
