// Sharing and rating, and the game's three small dialogs around them.
//
// ShareAndRate::Share writes the game's icon as "Velkip.png" in the data folder
// and hands it, with a message and the store link on the line after it, to the
// desktop's mail composer (xdg-email); when that cannot be started, the folder
// opens in the file manager (xdg-open) instead. The message and link always go to
// the clipboard too, with a short "copied" notice, so sharing works with no mail
// client. shareGame shares the game's own line; the share dialog shares the
// player's best score once they have run, and the invite dialog an invitation.
// rateGame opens the store page: the desktop has no rating prompt of its own.
//
// MessageRate, MessageShareFB and MessageInviteFB are the rating, share and
// invite dialogs: a title, a note and one button in the current language. The
// rate button opens the store page and remembers that the player chose to rate
// (Modules::clickRate); the share and invite buttons close the dialog like the
// close button and then share the game, since on the desktop sharing the link
// is how friends are shown and invited.
#pragma once
#include <string>

#include "widgets/ui_access.h"
#include "platform/object/component.h"

class ShareAndRate : public zv::ComponentT<ShareAndRate> {
 public:
  std::string iTunesID;  // not used on the desktop
  // "storeListingLink" of the configuration: the store page address up to the application id.
  std::string storeListingLinkPrefixAndroid;
  static inline ShareAndRate* Instance = nullptr;

  ShareAndRate();
  void Awake() override;
  void OnDestroy() override;

  std::string StoreListingLink() const;
  // The shared texts, each with the store link on the line after it: the game's
  // own line; the best score (the game's own line until the first run is done);
  // the invitation with the game's description.
  std::string ShareMessage() const;
  std::string ScoreMessage() const;
  std::string InviteMessage() const;
  // Where shareGame writes the icon.
  static std::string SharedImagePath();
  void Share(const std::string& message);
  void shareGame();
  void rateGame();
  void shareGameScore() {}
};

// The look and behaviour the three dialogs share.
class MessageBoxBase {
 public:
  ui::LabelRef textTitle, textNote, textButton;

 protected:
  void ShowTexts(const std::vector<std::string>& title, const std::vector<std::string>& note,
                 const std::vector<std::string>& button);
  static void CloseBox(zv::GameObject* box);
};

class MessageRate : public zv::ComponentT<MessageRate>, public MessageBoxBase {
 public:
  MessageRate();
  void Update() override;
  void StartShowMessage();
  void ButtonRateClick();
  void ButtonCloseClick();
};

class MessageShareFB : public zv::ComponentT<MessageShareFB>, public MessageBoxBase {
 public:
  MessageShareFB();
  void Update() override;
  void StartShowMessage();
  void ButtonShareClick();
  void ButtonCloseClick();
};

class MessageInviteFB : public zv::ComponentT<MessageInviteFB>, public MessageBoxBase {
 public:
  MessageInviteFB();
  void Update() override;
  void StartShowMessage();
  void ButtonInviteClick();
  void ButtonCloseClick();
};
