// The house advertising network (see house_ads.h).
#include "services/house_ads.h"

#include "services/house_ad_stand.h"

#include <algorithm>
#include <cmath>

#include "art/icons.h"
#include "localisation/all_languages.h"
#include "meta/hero_pictures.h"
#include "platform/object/engine.h"
#include "platform/ui/graphic.h"
#include "platform/ui/label_measure.h"
#include "platform/time/time.h"
#include "runner/hero_catalogue.h"
#include "runner/hero_controller.h"
#include "runner/skis_controller.h"
#include "state/modules.h"

namespace {
// The network runs on one timer step. Load starts a slot's wait; Update counts it down, asks Fills
// whether the load succeeds, picks an item and reports the answer. Show then fills the widgets of
// HouseAdPages and raises a page, and Update runs the video and card countdowns until CloseVideo
// or CloseInterstitial takes the page down. The banner differs: its slot stays loaded and Update
// shows it by itself. Negative timers mean idle throughout, so a timer has to be set or cleared
// before an event is reported.
const std::string kNoText;

// The code of catalogue item `item` (characters first, then boards), "" when
// there is none; `hero` tells which catalogue it is in.
std::string ItemCode(int item, bool& hero, float* cost = nullptr) {
  // Items share one numbering: with 3 characters, item 4 is board 4 - 3 = 1. `cost` is written
  // only when the template carries its controller; otherwise the caller's starting value stays.
  const int heroes = static_cast<int>(HeroCatalogue::heroes.size());
  hero = item < heroes;
  if (item < 0) return "";
  if (hero) {
    // A catalogue entry may hold no template, so both the object and its controller are checked
    // before the code is read.
    const zv::GameObject* t = HeroCatalogue::heroes[static_cast<std::size_t>(item)].get();
    const auto* h = t ? t->GetComponent<HeroController>() : nullptr;
    if (h && cost) *cost = h->costHero;
    return h ? h->idHero : "";
  }
  const int board = item - heroes;
  if (board >= static_cast<int>(HeroCatalogue::boards.size())) return "";
  const zv::GameObject* t = HeroCatalogue::boards[static_cast<std::size_t>(board)].get();
  const auto* b = t ? t->GetComponent<SkisController>() : nullptr;
  if (b && cost) *cost = b->costSkis;
  return b ? b->idSkis : "";
}
}  // namespace

// Built on the first call and shared from then on, so the scene that fills in the references and
// the network that reads them work on the same object.
HouseAdPages& HouseAdPages::Get() {
  static HouseAdPages pages;
  return pages;
}

HouseAdSettings HouseAdSettings::FromConfig(const nlohmann::json& config) {
  HouseAdSettings s;
  auto ads = config.is_object() ? config.find("ads") : config.end();
  // A configuration that is not an object, or has no "ads" object, gives the defaults untouched.
  if (ads == config.end() || !ads->is_object()) return s;
  auto flag = ads->find("enabled");
  if (flag != ads->end() && flag->is_boolean()) s.enabled = flag->get<bool>();
  // Reads one number into `out` and pulls it into its range: a fillRate of 1.5 becomes 1. A
  // missing field, a text or a non-finite value leaves the default in place.
  auto number = [&](const char* field, float lo, float hi, float& out) {
    auto it = ads->find(field);
    if (it == ads->end() || !it->is_number()) return;
    double v = it->get<double>();
    if (std::isfinite(v)) out = static_cast<float>(std::clamp(v, double(lo), double(hi)));
  };
  number("loadSeconds", 0.0f, 30.0f, s.loadSeconds);
  number("fillRate", 0.0f, 1.0f, s.fillRate);
  // The lower bound of 1 also keeps the ring's division by videoSeconds in Update away from zero.
  number("videoSeconds", 1.0f, 60.0f, s.videoSeconds);
  number("interstitialCloseAfter", 0.0f, 30.0f, s.interstitialCloseAfter);
  return s;
}

void HouseAdNetwork::Report(AdFormat format, AdEvent event) {
  if (report) report(format, event);
}

// Decides one load. When ads are disabled it returns before drawing, so the seed does not advance.
bool HouseAdNetwork::Fills() {
  if (!settings.enabled) return false;
  seed_ = seed_ * 1664525u + 1013904223u;
  // The top 24 bits divided by 2^24 give a value from 0 up to, but not including, 1. A fill rate
  // of 1 therefore accepts every draw and a rate of 0 accepts none.
  return static_cast<float>(seed_ >> 8) / 16777216.0f < settings.fillRate;
}

int HouseAdNetwork::PickItem(int npa) {
  const int heroes = static_cast<int>(HeroCatalogue::heroes.size());
  const int total = heroes + static_cast<int>(HeroCatalogue::boards.size());
  if (total == 0) return 0;
  // Personalised: the next item the player has not unlocked yet. Otherwise a
  // plain rotation through the catalogue that knows nothing of the player.
  for (int step = 0; step < total; ++step) {
    // The modulo wraps the search: with 5 items and rotation_ 4, the steps try 4, 0, 1, 2, 3.
    int item = (rotation_ + step) % total;
    if (npa == 0) {
      const auto& unlocked = item < heroes ? Modules::listHeroUnlock : Modules::listSkisUnlock;
      const zv::GameObject* tpl =
          item < heroes ? HeroCatalogue::heroes[item].get() : HeroCatalogue::boards[item - heroes].get();
      const HeroController* h = tpl && item < heroes ? tpl->GetComponent<HeroController>() : nullptr;
      const SkisController* b = tpl && item >= heroes ? tpl->GetComponent<SkisController>() : nullptr;
      const std::string id = h ? h->idHero : (b ? b->idSkis : "");
      if (std::find(unlocked.begin(), unlocked.end(), id) != unlocked.end()) continue;
    }
    // The next search starts after the item chosen, not after the old start, so skipped items are
    // not offered twice in a row. The value may equal `total`; the modulo brings it back to 0.
    rotation_ = item + 1;
    return item;
  }
  // Reached only when each item is already unlocked: the rotation then goes on regardless of
  // ownership.
  return rotation_++ % total;
}

// Starts a load and drops the slot's earlier one. Nothing is answered here: even with loadSeconds
// 0 the event comes from the next Update, after the caller has returned. A new banner load also
// cancels an earlier Hide.
void HouseAdNetwork::Load(AdFormat format, const AdRequest& request) {
  Slot& s = slot(format);
  if (format == AdFormat::Banner) bannerHidden_ = false;
  s.loadLeft = settings.loadSeconds;
  s.loaded = false;
  s.npa = request.npa;
}

bool HouseAdNetwork::IsLoaded(AdFormat format) const { return slots_[static_cast<int>(format)].loaded; }

// "Name: Stella" → "Stella": the banner is too small for the card's label.
static std::string NameOnly(const std::string& line) {
  // The last colon of either kind wins. In "Name: Stella" the colon is at 4, cut becomes 5, and
  // skipping the space leaves 6, where "Stella" starts. The full-width colon takes three bytes in
  // UTF-8, hence the + 3.
  std::size_t colon = line.rfind(':');
  std::size_t wide = line.rfind("\xEF\xBC\x9A");  // the full-width colon of CJK texts
  std::size_t cut = colon == std::string::npos ? std::string::npos : colon + 1;
  if (wide != std::string::npos && (cut == std::string::npos || wide + 3 > cut)) cut = wide + 3;
  if (cut == std::string::npos) return line;
  while (cut < line.size() && line[cut] == ' ') ++cut;
  // A line with nothing after its colon is returned whole, so the banner does not lose its text.
  return cut < line.size() ? line.substr(cut) : line;
}

void HouseAdNetwork::Fill(int item, const ui::LabelRef& name, const ui::LabelRef& price, const ui::ImageRef& icon) {
  const int heroes = static_cast<int>(HeroCatalogue::heroes.size());
  const bool hero = item < heroes;
  const auto& cards = hero ? AllLanguages::heroInfoHero : AllLanguages::heroInfoHoverboard;
  const int card = hero ? item : item - heroes;
  // The card's first line is the name.
  const std::string& text = card >= 0 && card < static_cast<int>(cards.size()) ? ui::Lang(cards[card]) : kNoText;
  std::string line(text.begin(), std::find(text.begin(), text.end(), '\n'));
  // The banner is recognised by its icon widget, as the caller passes no flag for it.
  const bool banner = icon.get() == HouseAdPages::Get().bannerIcon.get();
  if (banner) line = NameOnly(line);
  ui::SetText(name, line, ui::FontA());
  float cost = 0;
  bool isHero = false;
  const std::string id = ItemCode(item, isHero, &cost);
  // The cast drops any fraction, and an item without a controller shows 0.
  ui::SetText(price, std::to_string(static_cast<long>(cost)));
  // The item itself turning on the stand, for the full-screen pages; the banner
  // shows the item's catalogue picture; without GL, a tinted symbol.
  const zv::Sprite* picture = nullptr;
  if (HouseAdStand* stand = HouseAdStand::Instance; stand && !banner && stand->Show(item))
    picture = stand->sprite.get();
  else if (!id.empty())
    picture = hero ? heropictures::Character(id) : heropictures::Board(id);
  if (picture) {
    ui::SetSprite(icon, picture);
    // White clears the tint that an earlier symbol may have left on the same icon.
    ui::SetImageColor(icon, zv::Color::Hex(0xFFFFFF));
    return;
  }
  ui::SetSprite(icon, art::GetIcon(hero ? "avatar" : "hoverboard"));
  static const zv::Color kTints[] = {zv::Color::Hex(0xFFC83D), zv::Color::Hex(0x38D6F5), zv::Color::Hex(0xFF4FA3),
                                     zv::Color::Hex(0x3CC46B), zv::Color::Hex(0xFF9A2E)};
  // The tint follows the item number, so an item keeps its colour: item 7 takes entry 7 % 5 = 2.
  ui::SetImageColor(icon, kTints[item % 5]);
}

void HouseAdNetwork::ShowBannerMark() {
  HouseAdPages& p = HouseAdPages::Get();
  // Noted before the early return below, so that Update sees the language as handled and does not
  // call Show again on each frame.
  bannerLanguage_ = Modules::indexLanguage;
  ui::SetText(p.bannerMark, ui::Lang(AllLanguages::adsSponsored), ui::FontA());
  zv::Label* mark = p.bannerMark.get();
  zv::GameObject* tag = p.bannerMarkTag.get();
  auto* rect = tag ? tag->GetComponent<zv::RectTransform>() : nullptr;
  auto* parent = tag && tag->transform.parent() ? tag->transform.parent()->gameObject()->GetComponent<zv::RectTransform>()
                                                : nullptr;
  if (!mark || !rect) return;
  // The tag is as wide as its mark ("AD", "ANZEIGE", "QUẢNG CÁO"), within the banner's text column.
  zv::Rect column;
  const float wanted = zv::OneLineTextWidth(*mark) + 10;
  // A text 30 wide asks for 40; in a column of 32 the tag gets 32. Without a usable parent width
  // the wanted width stands.
  rect->sizeDelta.x = parent && parent->WorldRect(column) && column.size().x > 0 ? std::min(column.size().x, wanted)
                                                                                 : wanted;
}

bool HouseAdNetwork::BannerItem(bool& board, std::string& code) const {
  const Slot& s = slots_[static_cast<int>(AdFormat::Banner)];
  if (!s.loaded) return false;
  bool hero = false;
  code = ItemCode(s.item, hero);
  board = !hero;
  return !code.empty();
}

void HouseAdNetwork::PauseGame(bool on) {
  // A second pause would save the stopped clock's 0 as the speed to return to, and the game would
  // stay frozen after the ad.
  if (on == paused_) return;
  paused_ = on;
  if (on) {
    savedTimeScale_ = zv::Time::timeScale;
    zv::Time::timeScale = 0;
  } else {
    zv::Time::timeScale = savedTimeScale_;
  }
}

void HouseAdNetwork::Show(AdFormat format) {
  Slot& s = slot(format);
  if (!s.loaded) return;
  HouseAdPages& p = HouseAdPages::Get();
  if (format == AdFormat::Banner) {
    // The banner's slot stays loaded, so Show can run again after a language change and BannerItem
    // can still name the item.
    Fill(s.item, p.bannerName, {}, p.bannerIcon);
    ShowBannerMark();
    if (p.banner) p.banner->SetActive(true);
    return;
  }
  zv::GameObject* page = format == AdFormat::RewardedVideo ? p.video.get() : p.interstitial.get();
  // A full-screen load is used up by one showing; the next Show does nothing until another Load
  // has succeeded.
  s.loaded = false;
  if (!page) {  // nothing to show it on: it closes at once, unwatched
    Report(format, AdEvent::Closed);
    return;
  }
  ui::SetText(format == AdFormat::RewardedVideo ? p.videoSponsored : p.cardSponsored,
              ui::Lang(AllLanguages::adsSponsored), ui::FontA());
  if (format == AdFormat::RewardedVideo) {
    ui::SetText(p.videoNote, ui::Lang(AllLanguages::adsRewardNote), ui::FontA());
    Fill(s.item, p.videoName, p.videoPrice, p.videoIcon);
    ui::SetFill(p.videoRing, 1);
    videoLeft_ = settings.videoSeconds;
  } else {
    Fill(s.item, p.cardName, p.cardPrice, p.cardIcon);
    cardWait_ = settings.interstitialCloseAfter;
    // With a wait of 0 the close button has to appear here, since Update reveals it only after
    // counting down a positive wait.
    if (p.cardClose) p.cardClose->SetActive(cardWait_ <= 0);
  }
  page->SetActive(true);
  // The game waits under a video (the revive prompt's countdown among it); a
  // card between runs leaves it as it is.
  if (format == AdFormat::RewardedVideo) PauseGame(true);
  // Reported once the page is up and the clock is set, so a handler that asks Showing or reads the
  // time scale sees the ad's state.
  Report(format, AdEvent::Opening);
  if (format == AdFormat::RewardedVideo) Report(format, AdEvent::Started);
}

void HouseAdNetwork::Hide(AdFormat format) {
  HouseAdPages& p = HouseAdPages::Get();
  if (format == AdFormat::Banner) {
    bannerHidden_ = true;
    if (p.banner) p.banner->SetActive(false);
  }
  // Goes through the close button's path, so Closed is reported, and a card whose wait is still
  // running stays up.
  if (format == AdFormat::Interstitial && p.interstitial && p.interstitial->activeSelf()) CloseInterstitial();
}

void HouseAdNetwork::CloseVideo() {
  HouseAdPages& p = HouseAdPages::Get();
  if (videoLeft_ < 0) return;
  // Cleared before Closed is reported, so a second call, even from the handler, stops at the check
  // above and cannot report twice.
  videoLeft_ = -1;
  if (p.video) p.video->SetActive(false);
  PauseGame(false);
  Report(AdFormat::RewardedVideo, AdEvent::Closed);
}

void HouseAdNetwork::CloseInterstitial() {
  HouseAdPages& p = HouseAdPages::Get();
  if (cardWait_ > 0) return;  // not closable yet
  cardWait_ = -1;
  if (p.interstitial) p.interstitial->SetActive(false);
  Report(AdFormat::Interstitial, AdEvent::Closed);
}

std::string HouseAdNetwork::Showing() const {
  const HouseAdPages& p = HouseAdPages::Get();
  if (p.video && p.video->activeSelf()) return "video";
  if (p.interstitial && p.interstitial->activeSelf()) return "interstitial";
  return "none";
}

void HouseAdNetwork::Update() {
  // Unscaled time, because PauseGame sets the scale to 0 and a scaled countdown would never end
  // the video.
  const float dt = zv::Time::unscaledDeltaTime;
  for (int f = 0; f < 3; ++f) {
    Slot& s = slots_[f];
    // The condition also does the counting: with 0.5 seconds and frames of 0.2 it leaves 0.3, then
    // 0.1, then -0.1, and the load answers on the third frame.
    if (s.loadLeft < 0 || (s.loadLeft -= dt) > 0) continue;
    // Set idle before the report, so a handler that calls Load again starts a fresh wait that
    // nothing here overwrites.
    s.loadLeft = -1;
    s.loaded = Fills();
    if (s.loaded) s.item = PickItem(s.npa);
    // The slot index doubles as the AdFormat value, and the banner check below relies on Banner
    // being 0.
    const AdFormat format = static_cast<AdFormat>(f);
    Report(format, s.loaded ? AdEvent::Loaded : AdEvent::FailedToLoad);
  }
  HouseAdPages& p = HouseAdPages::Get();
  // A banner shows once it is loaded and the menu that holds it is built.
  if (slots_[0].loaded && !bannerHidden_ && p.banner && !p.banner->activeSelf()) Show(AdFormat::Banner);
  // A language changed while it shows: its name and mark follow.
  if (p.banner && p.banner->activeSelf() && bannerLanguage_ != Modules::indexLanguage) Show(AdFormat::Banner);
  if (videoLeft_ >= 0) {
    videoLeft_ -= dt;
    // The ring shows the share left: 2 of 5 seconds gives 0.4. The last frame usually overshoots,
    // hence the floor at 0.
    ui::SetFill(p.videoRing, std::max(0.0f, videoLeft_) / settings.videoSeconds);
    if (videoLeft_ <= 0) {
      // CloseVideo ignores a negative timer. A frame that takes 0.01 down to -0.006 would
      // otherwise leave the page up and the game paused.
      videoLeft_ = 0;
      // Watched to the end: the reward, then the page closes.
      Report(AdFormat::RewardedVideo, AdEvent::Rewarded);
      CloseVideo();
    }
  }
  if (cardWait_ > 0 && (cardWait_ -= dt) <= 0) {
    // Zero means closable, the state CloseInterstitial lets through.
    cardWait_ = 0;
    if (p.cardClose) p.cardClose->SetActive(true);
  }
}
