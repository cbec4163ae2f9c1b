// The advertising controller as the run flow and the pages see it: preload and
// show an interstitial, and show a rewarded video that reports whether it was
// watched to the end. The ad network itself is not part of this program, so the
// default implementation is the desktop one: it counts interstitial requests and
// answers every video request with "no video available" (shown to the player for
// two seconds on the scene's notice label) and an unrewarded result.
#pragma once
#include <functional>
#include <string>

#include "platform/object/game_object.h"

class AdsLink {
 public:
  virtual ~AdsLink() = default;
  virtual void PreloadInterstitial() = 0;
  virtual void ShowInterstitial() = 0;
  // done(true) once a video was watched to the end, done(false) when none could be shown.
  virtual void RequestRewardBasedVideo(bool autoShow, std::function<void(bool)> done) = 0;

  // The controller in use: the desktop one unless another was installed.
  static AdsLink& Get();
  static void Install(AdsLink* controller);  // nullptr: back to the desktop one
};

// Tells the player for two seconds that no video is available (on the notice
// the scene handed to DesktopAds).
void ShowNoVideoNotice();
// The same notice with another short text (a copied message, a setting refused).
void ShowNotice(const std::string& text);

class DesktopAds : public AdsLink {
 public:
  int interstitialsPreloaded = 0;
  int interstitialsShown = 0;
  int videosRequested = 0;
  // The notice that tells the player there is no video (set by the scene); its
  // "Text" child shows the table's menuNoVideo in the current language.
  zv::Ref<zv::GameObject> noticeNoVideo;

  void PreloadInterstitial() override { ++interstitialsPreloaded; }
  void ShowInterstitial() override { ++interstitialsShown; }
  void RequestRewardBasedVideo(bool autoShow, std::function<void(bool)> done) override;

  static DesktopAds& Instance();
  void ResetForTests();
};
