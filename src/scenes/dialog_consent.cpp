// The consent dialog of the first launch, over the loading screen: a question,
// yes and no, and the privacy-policy link.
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
  zv::Label* text = AddLabel(UIObject("TextConsent", p, {0.5f, 1}, {0, -130}, {370, 220}), "", 24);
  text->outline = 0;
  consent->textConsent = text;
  // The texts are set when the dialog shows, in the language of the profile loaded by then.
  struct Choice {
    const char* name;
    zv::Vec2 position, size;
    zv::Color color;
    void (AdsConsent::*press)();
    ui::LabelRef* caption;
  };
  const Choice choices[] = {
      {"ButtonConsentYes", {-95, 150}, {170, 76}, colors::kGo, &AdsConsent::clickYes, &consent->textYes},
      {"ButtonConsentNo", {95, 150}, {170, 76}, colors::kSecondary, &AdsConsent::clickNo, &consent->textNo},
      {"ButtonPrivacyPolicy", {0, 56}, {340, 60}, colors::kSecondary, &AdsConsent::OpenPrivacyPolicy,
       &consent->textPrivacy},
  };
  for (const Choice& c : choices) {
    zv::Label* caption = nullptr;
    TextButton(c.name, p, {0.5f, 0}, c.position, c.size, "", c.color, Bind(consent, c.press), &caption);
    *c.caption = caption;
  }
  root->SetActive(false);
  consent->dialog = root;
}

}  // namespace scenes
