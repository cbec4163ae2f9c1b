// AnalyticsManager: the start-up link to an install-attribution service. The
// desktop has no such service, so Init only checks the key and every report does
// nothing. The key (API_KEY, 32 upper-case letters and digits) is a secret of
// whoever publishes the game: it is read from $ZORVANE_ATTRIBUTION_KEY, or from
// "attributionKey" of the configuration, and never shipped, logged or shown.
#pragma once
#include <string>

#include "platform/object/component.h"

class AnalyticsManager : public zv::ComponentT<AnalyticsManager> {
 public:
  std::string API_KEY;
  static inline AnalyticsManager* Instance = nullptr;
  bool connected = false;  // true once an attribution client accepted the key

  // The event names; no report sends them on the desktop.
  static constexpr const char* skipTutorials = "skip_tutorials";
  static constexpr const char* firstInteraction = "first_interaction";
  static constexpr const char* selectedPlayer = "selected_player";
  static constexpr const char* checkRank = "check_ranking";
  static constexpr const char* checkAchv = "check_achv";
  static constexpr const char* usesGameServices = "game_services";
  static constexpr const char* socialShare = "social_share";
  static constexpr const char* levelStart = "level_start_";
  static constexpr const char* levelComplete = "level_complete_";
  static constexpr const char* levelFail = "level_fail_";
  static constexpr const char* levelRepeat = "level_repeat_";
  static constexpr const char* interstitialAd = "interstitial_ad";
  static constexpr const char* rewarded = "rewarded";
  static constexpr const char* rewardedShown = "rewarded_finished";
  static constexpr const char* rewardedFail = "rewarded_fail";

  void Start() override;
  void OnDestroy() override;

  // Takes the key (see the top of this file) and would connect the client.
  void Init();
  // 32 characters, each an upper-case letter or a digit.
  static bool IsWellFormedKey(const std::string& key);

  void ReportLevelStart(int) {}
  void ReportLevelComplete(int) {}
  void ReportSkipTutorials() {}
  void ReportLevelFail(int, int) {}
  void ReportSocialShare(const std::string&) {}
  void ReportRewardedAd() {}
  void ReportRewardedAdFinished() {}
  void ReportRewardedAdFail() {}
  void ReportInterstitialAd() {}
  void ReportSelectedPlayer(const std::string&) {}
  void ReportFinishedGame() {}
};
