// The free-key and free-hoverboard dialogs of the main page. Each waits out a
// cooldown since its last reward (the start is stored under "GetKey" / "GetSkis"),
// then lets the player watch a rewarded video; a video watched to the end pays
// through Modules::RewardKeysSkis. Asking for the video restarts the cooldown at
// once, whatever becomes of the video.
//
// A clock that reads earlier than the stored start (a daylight-saving change, a trip
// across time zones, a clock set back) restarts the cooldown from now; the player's
// keys and hoverboards are left alone.
#pragma once
#include <string>
#include <vector>

#include "widgets/ui_access.h"
#include "platform/device/device.h"
#include "platform/object/component.h"

// Seconds from a to b on the calendar (negative when b is earlier).
long long SecondsBetween(const zv::LocalDateTime& a, const zv::LocalDateTime& b);

// What tells the two dialogs apart.
struct CooldownKind {
  const char* dateKey;     // the stored start: "GetKey" or "GetSkis"
  const char* rewardName;  // Modules::itemBonusViewAds while its video plays
  const std::vector<std::string>* title;
  const std::vector<std::string>* note;
};

template <class Self>
class CooldownDialog : public zv::ComponentT<Self> {
 public:
  int secondsCooldown = 15;
  ui::ImageRef runProgress;  // the waiting bar's fill
  ui::LabelRef textNumMenu;  // the menu's counter of what this dialog gives
  zv::Ref<zv::GameObject> messageBox;
  bool allowClick = false;
  ui::LabelRef textTitle, textInfo, textStatus;

  CooldownDialog();
  void ShowMessageBox();
  void UpdateTime();
  void ButtonCloseClick();
  void ButtonViewAdsClick();
  void CallReward(bool obj);

 private:
  static const CooldownKind& Kind() { return Self::kKind; }
};

class CooldownKey : public CooldownDialog<CooldownKey> {
 public:
  static const CooldownKind kKind;
};

class CooldownSkis : public CooldownDialog<CooldownSkis> {
 public:
  static const CooldownKind kKind;
};
