// The consent dialog of the first launch, over the loading screen, which it
// covers: a question, yes and no, and the privacy-policy link.
#include "widgets/ui_access.h"
#include "scenes/game_scenes.h"
#include "scenes/ui_build.h"
#include "services/ads_consent.h"

namespace scenes {

void BuildConsentDialog(zv::Transform* ui, ADSController* ads, zv::GameObject* intro) {
  zv::GameObject* holder = ui->gameObject();
  AdsConsent* consent = holder->AddComponent<AdsConsent>();
  consent->AdsController = ads;
  consent->Intro = intro;

  // Opaque, backdrop and panel: the loading screen waits behind it for the
  // answer, and its title and empty bar would show through the text.
  zv::GameObject* root = Stretched("AdsConsent", ui);
  Stretched("Backdrop", &root->transform)->AddComponent<zv::Image>()->color = colors::kOutline;
  zv::GameObject* panel = UIObject("Panel", &root->transform, {0.5f, 0.5f}, {0, 0}, {420, 440});
  zv::Color opaque = colors::kPanel;
  opaque.a = 1;
  AddPanel(panel, opaque);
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
