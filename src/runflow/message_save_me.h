// MessageSaveMe: the revive prompt. For three seconds it offers a revive paid with
// keys or one after a rewarded video; running out, or a tap outside, ends the run.
#pragma once
#include <string>

#include "widgets/ui_access.h"
#include "platform/object/component.h"

class MessageSaveMe : public zv::ComponentT<MessageSaveMe> {
 public:
  ui::ImageRef iconCooldown;
  ui::LabelRef textKey;
  ui::LabelRef totalTextKey;
  int timeCooldown = 3;
  bool mesShow = false;
  int totalTime = 0;
  int tunTime = 0;
  ui::LabelRef textSaveMe, textButUpVideo;
  // The keys owned (an icon and totalTextKey) stand after the title, on its line.
  zv::Ref<zv::GameObject> panelTotalKey;
  float titleRowWidth = 348;  // the room the title and the keys share

  MessageSaveMe();
  void FixedUpdate() override;
  void StartShowMessage();
  void ButtonSaveMeClick();
  void ReviveWithVideo();
  void CallReward(bool rewarded);
  void PanelOutsideClick();
  void ChangeAllLanguage();
  // Sizes and places the title and the keys owned from their measured widths: side
  // by side and centred, the title shrinking only when both do not fit. Texts are
  // measured once per language (the digits of the count share one width), so
  // opening the prompt in a run measures nothing.
  void LayOutTitleRow();

 public:
  // The revive 0.2 s after a completed video, while the prompt is still open.
  void CallRewardDone();

 private:
  std::string measuredTitle_, measuredFont_;
  float titleTextWidth_ = 0, digitWidth_ = 0;
};
