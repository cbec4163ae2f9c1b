// ADSController: the game's one gateway to an advertising network. It keeps one
// banner, one interstitial and one rewarded video in play and calls the one
// pending rewarded-video listener back with the outcome (true: watched to the end).
// The network sits behind AdNetwork; its events are queued and handled in the
// controller's Update, so a listener is never called inside the request that
// caused it. The player's consent answer travels with every load as "npa"
// (1: non-personalised).
#pragma once
#include <array>
#include <functional>
#include <string>

#include "platform/object/component.h"
#include "runflow/ads_link.h"

enum class AdsState { None = 0, Created = 1, Loading = 2, Loaded = 3, Error = 4 };
enum class AdFormat { Banner, Interstitial, RewardedVideo };
enum class AdEvent { Loaded, FailedToLoad, Opening, Started, Rewarded, Closed, LeftApplication };

struct AdRequest {
  int npa = 0;  // 1: show nothing drawn from the player's own choices
};

// What the controller needs of a network. Load answers later, with an event.
class AdNetwork {
 public:
  virtual ~AdNetwork() = default;
  virtual void Load(AdFormat format, const AdRequest& request) = 0;
  virtual bool IsLoaded(AdFormat format) const = 0;
  virtual void Show(AdFormat format) = 0;  // a loaded banner shows itself
  virtual void Hide(AdFormat format) = 0;
  // Set by the controller: where the network reports its events.
  std::function<void(AdFormat, AdEvent)> report;
};

class ADSController : public zv::ComponentT<ADSController>, public AdsLink {
 public:
  AdNetwork* network = nullptr;  // set by the scene; outlives the controller
  std::string consent = "1";     // "1" or "0", the stored answer
  AdRequest adRequest;
  bool interstitialAutoShow = false;
  AdsState interstitialState = AdsState::None;
  bool rewardVideoAutoShow = false;
  AdsState rewardState = AdsState::None;
  std::function<void(bool)> callBack;  // the pending listener; a new request replaces it

  static inline ADSController* Instance = nullptr;

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // The consent answer ("1" yes, anything else no) and the request built from it.
  void SetConsent(const std::string& answer);

  void RequestInterstitial(bool autoShow);
  void ShowInterstitial() override;
  void RequestRewardBasedVideo(bool autoShow, std::function<void(bool)> done) override;
  void ShowRewardBasedVideo();
  void RequestBanner();
  void ShowBanner() {}
  void HideBanner();
  void DestroyBanner();
  void DestroyInterstitial();
  void PreloadInterstitial() override { RequestInterstitial(false); }

  // Queues a network event for the next Update (no allocation; a full queue drops it).
  void Post(AdFormat format, AdEvent event);
  void HandleEvent(AdFormat format, AdEvent event);

 private:
  struct Pending {
    AdFormat format;
    AdEvent event;
  };
  std::array<Pending, 32> queue_{};
  int queued_ = 0;
  void CallBack(bool rewarded);
};
