// Sharing, rating and their dialogs (see share_and_rate.h).
#include "services/share_and_rate.h"

#include "art/icons.h"
#include "localisation/all_languages.h"
#include "localisation/share_texts.h"
#include "platform/core/log.h"
#include "platform/device/desktop.h"
#include "platform/render/renderer.h"
#include "platform/device/device.h"
#include "platform/ui/sprite.h"
#include "runflow/ads_link.h"
#include "runflow/back_key.h"
#include "services/message_setting_system.h"
#include "state/modules.h"

namespace {
void Click() { Modules::PlayAudioClipFree(Modules::audioButton, false); }

// Serves both rateGame and the rating dialog. With no live Instance the link is empty,
// IsSafeAddress refuses it, and the click ends as a logged warning instead of a null access.
void OpenStorePage() {
  std::string error;
  const std::string link = ShareAndRate::Instance ? ShareAndRate::Instance->StoreListingLink() : std::string();
  if (!setting_system::OpenAddress(link, error)) zv::LogWarning("the store page: " + error);
}

// The dialogs pass which message to build, not its text, so the text is made on the live Instance
// at the moment of the click. With no Instance nothing is built or shared.
void ShareNow(std::string (ShareAndRate::*message)() const) {
  if (ShareAndRate* share = ShareAndRate::Instance) share->Share((share->*message)());
}
}  // namespace

ShareAndRate::ShareAndRate() {
  Method("shareGame", &ShareAndRate::shareGame);
  Method("rateGame", &ShareAndRate::rateGame);
  Method("shareGameScore", &ShareAndRate::shareGameScore);
}

void ShareAndRate::Awake() {
  Instance = this;
  storeListingLinkPrefixAndroid = zv::Device::ConfigText(zv::Device::config(), "storeListingLink", "");
}

// Cleared only while it still points here: if a newer ShareAndRate has woken up and taken
// Instance, the end of the older one must not take it away.
void ShareAndRate::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

std::string ShareAndRate::StoreListingLink() const {
  return storeListingLinkPrefixAndroid + zv::Device::applicationIdentifier();
}

std::string ShareAndRate::ShareMessage() const {
  return share_texts::WithLink(ui::Lang(AllLanguages::shareMessage), StoreListingLink());
}

std::string ShareAndRate::ScoreMessage() const {
  if (Modules::gameGuide == "YES") return ShareMessage();  // no run yet: no score of theirs to tell
  const long long best = static_cast<long long>(Modules::totalScore);
  // This sentence has a number inside it, so it is composed for the language index instead of
  // being picked as a finished row through ui::Lang.
  return share_texts::WithLink(share_texts::ScoreSentence(Modules::indexLanguage, best), StoreListingLink());
}

std::string ShareAndRate::InviteMessage() const {
  return share_texts::WithLink(share_texts::Invitation(Modules::indexLanguage), StoreListingLink());
}

std::string ShareAndRate::SharedImagePath() { return zv::Device::dataFolder() + "/Velkip.png"; }

void ShareAndRate::shareGame() { Share(ShareMessage()); }

void ShareAndRate::Share(const std::string& message) {
  // The clipboard comes first, so that a failed picture or launch further down does not cost the
  // player the text. The notice appears only when the copy succeeded.
  if (zv::desktop::SetClipboardText(message)) ShowNotice(ui::Lang(AllLanguages::menuShareCopied));
  const zv::Sprite* icon = art::GetIcon("app_icon");
  const std::string path = SharedImagePath();
  // The null test must stay on the left, since the icon is dereferenced on the right. The picture
  // has to be on disk before the composer starts, because only its path is passed on.
  if (!icon || !zv::Renderer::WritePng(path, *icon)) {
    zv::LogWarning("the shared picture could not be written to " + path + "; the message is on the clipboard");
    return;
  }
  // The file manager is tried only when the composer did not start, and the warning needs both to
  // fail. LaunchDetached tells only whether a program started, so a composer that opens and is
  // then closed does not bring up the folder. The message is a single argument, so its line break
  // and quotes need no escaping.
  if (!setting_system::LaunchDetached({"xdg-email", "--body", message, "--attach", path}) &&
      !setting_system::LaunchDetached({"xdg-open", zv::Device::dataFolder()}))
    zv::LogWarning("neither a mail composer nor a file manager could be started; the message is on the clipboard");
}

void ShareAndRate::rateGame() { OpenStorePage(); }

// The language is looked up at the time of the call, so a box already filled keeps its texts until
// it is filled again.
void MessageBoxBase::ShowTexts(const std::vector<std::string>& title, const std::vector<std::string>& note,
                               const std::vector<std::string>& button) {
  ui::SetText(textTitle, ui::Lang(title), ui::FontA());
  ui::SetText(textNote, ui::Lang(note), ui::FontB());
  ui::SetText(textButton, ui::Lang(button), ui::FontA());
}

void MessageBoxBase::CloseBox(zv::GameObject* box) {
  Click();
  ui::SetTrigger(box, "TriClose");
  // With an animator the box stays active here, so that the close animation can play. Without one
  // the trigger moves nothing, so the box is hidden at once.
  if (!ui::HasAnimator(box)) box->SetActive(false);
}

MessageRate::MessageRate() {
  Method("StartShowMessage", &MessageRate::StartShowMessage);
  Method("ButtonRateClick", &MessageRate::ButtonRateClick);
  Method("ButtonCloseClick", &MessageRate::ButtonCloseClick);
}

void MessageRate::StartShowMessage() {
  ShowTexts(AllLanguages::menuRate, AllLanguages::menuNoteRate, AllLanguages::menuButtonRate);
}

// The choice is recorded even when the browser did not start, because OpenStorePage only logs a
// failure. clickRate must be set before SaveRateGame is called, or the save would run with the old
// value.
void MessageRate::ButtonRateClick() {
  OpenStorePage();
  Modules::clickRate = 1;
  Modules::SaveRateGame();
  CloseBox(gameObject());
}

void MessageRate::ButtonCloseClick() { CloseBox(gameObject()); }

// The back key takes the same path as the close button, so clickRate stays untouched.
void MessageRate::Update() {
  if (TakeBackKey()) ButtonCloseClick();
}

MessageShareFB::MessageShareFB() {
  Method("StartShowMessage", &MessageShareFB::StartShowMessage);
  Method("ButtonShareClick", &MessageShareFB::ButtonShareClick);
  Method("ButtonCloseClick", &MessageShareFB::ButtonCloseClick);
}

void MessageShareFB::StartShowMessage() {
  ShowTexts(AllLanguages::menuShare, AllLanguages::menuNoteShare, AllLanguages::menuButtonShare);
}

// The box is told to close before Share runs, so the copied notice and the mail composer come
// after it.
void MessageShareFB::ButtonShareClick() {
  CloseBox(gameObject());
  ShareNow(&ShareAndRate::ScoreMessage);
}

void MessageShareFB::ButtonCloseClick() { CloseBox(gameObject()); }

void MessageShareFB::Update() {
  if (TakeBackKey()) ButtonCloseClick();
}

MessageInviteFB::MessageInviteFB() {
  Method("StartShowMessage", &MessageInviteFB::StartShowMessage);
  Method("ButtonInviteClick", &MessageInviteFB::ButtonInviteClick);
  Method("ButtonCloseClick", &MessageInviteFB::ButtonCloseClick);
}

void MessageInviteFB::StartShowMessage() {
  ShowTexts(AllLanguages::menuInvite, AllLanguages::menuNoteInvite, AllLanguages::menuButtonInvite);
}

void MessageInviteFB::ButtonInviteClick() {
  CloseBox(gameObject());
  ShareNow(&ShareAndRate::InviteMessage);
}

void MessageInviteFB::ButtonCloseClick() { CloseBox(gameObject()); }

void MessageInviteFB::Update() {
  if (TakeBackKey()) ButtonCloseClick();
}
