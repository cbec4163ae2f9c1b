// The advertising controller in use and its desktop implementation.
#include "runflow/ads_link.h"

#include "localisation/all_languages.h"
#include "meta/ui_access.h"
#include "platform/object/engine.h"
#include "startup/generic_components.h"

namespace {
AdsLink* installed = nullptr;
}

AdsLink& AdsLink::Get() { return installed ? *installed : DesktopAds::Instance(); }
void AdsLink::Install(AdsLink* controller) { installed = controller; }

DesktopAds& DesktopAds::Instance() {
  static DesktopAds ads;
  return ads;
}

void DesktopAds::ResetForTests() {
  interstitialsPreloaded = interstitialsShown = videosRequested = 0;
  noticeNoVideo.reset();
}

void ShowNoVideoNotice() { ShowNotice(ui::Lang(AllLanguages::menuNoVideo)); }

void ShowNotice(const std::string& message) {
  if (zv::GameObject* notice = DesktopAds::Instance().noticeNoVideo.get()) {
    if (zv::Transform* text = notice->transform.Find("Text"))
      ui::SetText(ui::LabelOf(text->gameObject()), message, ui::FontA());
    notice->SetActive(true);
    notice->transform.SetAsLastSibling();  // over a dialog opened after it
    if (auto* hide = notice->GetComponent<DisableMe>()) {
      hide->CancelInvoke("DisableObjects");
      hide->Invoke("DisableObjects", 2.0f);
    }
  }
}

void DesktopAds::RequestRewardBasedVideo(bool, std::function<void(bool)> done) {
  ++videosRequested;
  // Tell the player, then answer like a network with nothing to show.
  ShowNoVideoNotice();
  if (done) done(false);
}
