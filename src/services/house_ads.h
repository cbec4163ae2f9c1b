// HouseAdNetwork: the desktop's advertising network, made of the game's own
// catalogue. A rewarded video is a full-screen page of a character or board
// turning on its stand (HouseAdStand), with its name, price and a countdown
// ring: watched to the end it rewards, closed early it does not. An interstitial
// is a full-screen card of another item, closable after a short wait. The
// banner is a strip at the top of the menu.
// Loads take a configurable time and fail by a configurable fill rate, or always
// when "ads"."enabled" is false in content/config.json. While a video plays the
// game's clock stands still, as a phone pauses the game under an ad.
// The banner carries the ad mark of the player's language; a tap on it opens the
// page of what it shows (the scene binds that).
#pragma once
#include <cstdint>
#include <string>

#include "widgets/ui_access.h"
#include <nlohmann/json.hpp>
#include "services/ads_controller.h"

// The pages the main scene builds for the network.
struct HouseAdPages {
  zv::Ref<zv::GameObject> video, interstitial, banner;
  ui::LabelRef videoName, videoPrice, cardName, cardPrice, bannerName;
  ui::LabelRef videoSponsored, videoNote, cardSponsored;  // in the language of the moment they show
  ui::LabelRef bannerMark;                    // the banner's ad mark, on its tag
  zv::Ref<zv::GameObject> bannerMarkTag;      // sized to the mark's text
  ui::ImageRef videoIcon, videoRing, cardIcon, bannerIcon;
  zv::Ref<zv::GameObject> cardClose;  // shown once the card may be closed
  static HouseAdPages& Get();
};

struct HouseAdSettings {
  bool enabled = true;
  float loadSeconds = 0.5f;
  float fillRate = 0.9f;  // share of loads that succeed, 0 to 1
  float videoSeconds = 5.0f;
  float interstitialCloseAfter = 2.0f;
  // The "ads" object of the configuration; missing or wrong fields keep the defaults.
  static HouseAdSettings FromConfig(const nlohmann::json& config);
};

class HouseAdNetwork : public zv::ComponentT<HouseAdNetwork>, public AdNetwork {
 public:
  HouseAdSettings settings;
  static inline HouseAdNetwork* Instance = nullptr;  // the live network, for the page buttons

  void Awake() override { Instance = this; }
  void OnDestroy() override {
    if (Instance == this) Instance = nullptr;
  }

  void Load(AdFormat format, const AdRequest& request) override;
  bool IsLoaded(AdFormat format) const override;
  void Show(AdFormat format) override;
  void Hide(AdFormat format) override;
  void Update() override;

  // The page buttons.
  void CloseVideo();
  void CloseInterstitial();
  // What the banner shows: a character (board false) or a board, by its code;
  // false while no banner is loaded.
  bool BannerItem(bool& board, std::string& code) const;
  // Which full-screen ad is up: "video", "interstitial" or "none".
  std::string Showing() const;
  float videoLeft() const { return videoLeft_; }

 private:
  struct Slot {
    float loadLeft = -1;  // seconds until the load answers; < 0: not loading
    bool loaded = false;
    int npa = 0;
    int item = 0;  // what it shows: characters first, then boards
  };
  Slot slots_[3];
  float videoLeft_ = -1, cardWait_ = -1;
  float savedTimeScale_ = 1;
  bool paused_ = false;
  bool bannerHidden_ = false;
  int bannerLanguage_ = -1;  // the language the banner's texts are in
  uint32_t seed_ = 12345;  // its own draws: the game's random sequence stays as it is
  int rotation_ = 0;

  Slot& slot(AdFormat f) { return slots_[static_cast<int>(f)]; }
  bool Fills();
  int PickItem(int npa);
  void Fill(int item, const ui::LabelRef& name, const ui::LabelRef& price, const ui::ImageRef& icon);
  void ShowBannerMark();
  void PauseGame(bool on);
  void Report(AdFormat format, AdEvent event);
};
