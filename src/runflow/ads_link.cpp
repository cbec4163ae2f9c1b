// The advertising controller in use and its desktop implementation.
#include "runflow/ads_link.h"

#include <algorithm>

#include "localisation/all_languages.h"
#include "widgets/ui_access.h"
#include "platform/object/engine.h"
#include "platform/ui/canvas.h"
#include "platform/ui/label_measure.h"
#include "widgets/generic_components.h"

namespace {
AdsLink* installed = nullptr;
}  // namespace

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

namespace {
// The box grows to hold the text at its own size (three lines in German, Spanish
// or Portuguese), so a long notice is neither shrunk nor spilt; the text keeps
// its margins inside the box.
void FitNoticeToText(zv::GameObject& notice, zv::Transform& text, const zv::Label* label) {
  auto* box = notice.GetComponent<zv::RectTransform>();
  auto* inside = text.gameObject()->GetComponent<zv::RectTransform>();
  if (!box || !inside || !label) return;
  constexpr float kShortest = 64;  // one line's box
  constexpr float kSlack = 6;      // hinting at the screen's size may wrap a little later
  const float width = box->sizeDelta.x + inside->sizeDelta.x;
  const float ink = zv::WrappedTextHeight(*label, width - kSlack);
  box->sizeDelta.y = std::max(kShortest, ink + kSlack - inside->sizeDelta.y);
}
}  // namespace

void ShowNoVideoNotice() { ShowNotice(ui::Lang(AllLanguages::menuNoVideo)); }

void ShowNotice(const std::string& message) {
  if (zv::GameObject* notice = DesktopAds::Instance().noticeNoVideo.get()) {
    if (zv::Transform* text = notice->transform.Find("Text")) {
      ui::LabelRef label = ui::LabelOf(text->gameObject());
      ui::SetText(label, message, ui::FontA());
      FitNoticeToText(*notice, *text, label.get());
    }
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
