// The advertising controller (see ads_controller.h).
#include "services/ads_controller.h"

#include "platform/object/engine.h"
#include "platform/store/kv_store.h"

// Awake runs even while the controller waits, disabled, for the consent answer.
void ADSController::Awake() { zv::Engine::Get().DontDestroyOnLoad(gameObject()); }

void ADSController::OnEnable() {
  Instance = this;
  AdsLink::Install(this);
}

void ADSController::OnDestroy() {
  // Cleared only if it still points here, so a newer controller's registration survives the end of
  // an older one.
  if (Instance == this) Instance = nullptr;
  AdsLink::Install(nullptr);
  // The network outlives this controller, so it must not keep the callback.
  if (network) network->report = nullptr;
}

void ADSController::SetConsent(const std::string& answer) {
  // Anything but "1" counts as no: "yes" gives consent "0" and npa 1.
  consent = answer == "1" ? "1" : "0";
  adRequest.npa = consent == "1" ? 0 : 1;
}

void ADSController::Start() {
  // Must come before the loads below, since each one passes adRequest. A missing key counts as 1.
  SetConsent(std::to_string(zv::KeyValueStore::Main().GetInt("consent", 1)));
  if (!network) return;
  zv::Ref<ADSController> self(this);
  // The callback holds a handle, so an event arriving after the controller is destroyed is
  // dropped.
  network->report = [self](AdFormat format, AdEvent event) {
    if (ADSController* c = self.get()) c->Post(format, event);
  };
  RequestBanner();
  RequestInterstitial(false);
  // Loaded directly rather than through RequestRewardBasedVideo, which would replace callBack.
  network->Load(AdFormat::RewardedVideo, adRequest);
  rewardState = AdsState::Loading;
}

void ADSController::Post(AdFormat format, AdEvent event) {
  if (queued_ < static_cast<int>(queue_.size())) queue_[queued_++] = {format, event};
}

void ADSController::Update() {
  // Events posted while these are handled wait for the next frame.
  const int count = queued_;
  for (int i = 0; i < count; ++i) HandleEvent(queue_[i].format, queue_[i].event);
  // Moves the events that came in meanwhile to the front: with count 3 and queued_ 5, entries 3
  // and 4 go to 0 and 1, and 2 remain.
  for (int i = count; i < queued_; ++i) queue_[i - count] = queue_[i];
  queued_ -= count;
}

void ADSController::CallBack(bool rewarded) {
  if (!callBack) return;
  // A copy: the listener may place a new request, which replaces callBack.
  std::function<void(bool)> listener = callBack;
  // callBack stays set afterwards, so one request can report false on loading and true later on
  // the reward.
  listener(rewarded);
}

void ADSController::HandleEvent(AdFormat format, AdEvent event) {
  if (format == AdFormat::Interstitial) {
    if (event == AdEvent::Loaded) {
      interstitialState = AdsState::Loaded;
      if (interstitialAutoShow) ShowInterstitial();
    } else if (event == AdEvent::FailedToLoad) {
      interstitialState = AdsState::Error;
    }
  } else if (format == AdFormat::RewardedVideo) {
    if (event == AdEvent::Loaded) {
      rewardState = AdsState::Loaded;
      CallBack(false);
      // Read after the listener has run. If the listener asked for an immediate show, that show
      // has cleared the flag, and the video is not shown a second time.
      if (rewardVideoAutoShow) ShowRewardBasedVideo();
    } else if (event == AdEvent::FailedToLoad) {
      rewardState = AdsState::Error;
      // The player asked for a video and none comes: say so.
      if (rewardVideoAutoShow) ShowNoVideoNotice();
      CallBack(false);
    } else if (event == AdEvent::Rewarded) {
      CallBack(true);
    }
  }
}

void ADSController::RequestInterstitial(bool autoShow) {
  if (interstitialState == AdsState::Loaded && autoShow) {
    ShowInterstitial();
    return;
  }
  // No second load starts while one is running or an advert is ready.
  if (interstitialState != AdsState::Loading && network && !network->IsLoaded(AdFormat::Interstitial)) {
    network->Load(AdFormat::Interstitial, adRequest);
    interstitialState = AdsState::Loading;
  }
  // Recorded even when no load was started, so the latest request decides whether a load in
  // progress is shown on arrival.
  interstitialAutoShow = autoShow;
}

void ADSController::ShowInterstitial() {
  if (network && network->IsLoaded(AdFormat::Interstitial)) network->Show(AdFormat::Interstitial);
  interstitialAutoShow = false;
  // Reset even if nothing could be shown, so a later request does not rely on a used advert.
  interstitialState = AdsState::None;
}

void ADSController::RequestRewardBasedVideo(bool autoShow, std::function<void(bool)> done) {
  // Replaced before the early return, so the reward from a video shown at once reaches the new
  // listener.
  callBack = std::move(done);
  if (rewardState == AdsState::Loaded && autoShow) {
    ShowRewardBasedVideo();
    return;
  }
  if (rewardState != AdsState::Loading && network) {
    network->Load(AdFormat::RewardedVideo, adRequest);
    rewardState = AdsState::Loading;
  }
  rewardVideoAutoShow = autoShow;
}

void ADSController::ShowRewardBasedVideo() {
  if (network && network->IsLoaded(AdFormat::RewardedVideo)) network->Show(AdFormat::RewardedVideo);
  rewardState = AdsState::None;
  rewardVideoAutoShow = false;
}

void ADSController::RequestBanner() {
  if (network) network->Load(AdFormat::Banner, adRequest);
}

void ADSController::HideBanner() {
  if (network) network->Hide(AdFormat::Banner);
}

void ADSController::DestroyBanner() { HideBanner(); }

void ADSController::DestroyInterstitial() {
  if (network) network->Hide(AdFormat::Interstitial);
  // With the state at None, the next auto-show request cannot take the immediate path.
  interstitialState = AdsState::None;
}
