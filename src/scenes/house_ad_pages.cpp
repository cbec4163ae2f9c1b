// The house network's pages: the rewarded-video page, the interstitial card and
// the banner strip at the top of the menu, and the turning stand the two pages
// show their item on. They start hidden; the network fills and shows them. A tap
// on the banner opens the character page at the item it shows.
#include "art/layers.h"
#include "meta/page_hero.h"
#include "meta/page_main_game.h"
#include "widgets/page_switch.h"
#include "widgets/ui_access.h"
#include "scenes/game_scenes.h"
#include "scenes/ui_build.h"
#include "platform/object/engine.h"
#include "services/house_ad_stand.h"
#include "services/house_ads.h"

namespace scenes {

namespace {

void CloseVideo() {
  if (HouseAdNetwork* n = HouseAdNetwork::Instance) n->CloseVideo();
}
void CloseCard() {
  if (HouseAdNetwork* n = HouseAdNetwork::Instance) n->CloseInterstitial();
}

// A full-screen page with the item's icon, name and price; returns the page.
zv::GameObject* AdPage(const char* name, zv::Transform* ui, zv::Color back, ui::LabelRef& itemName,
                       ui::LabelRef& price, ui::ImageRef& icon, ui::LabelRef& sponsored) {
  zv::GameObject* page = Stretched(name, ui);
  Stretched("Background", &page->transform)->AddComponent<zv::Image>()->color = back;  // takes every tap
  zv::Transform* p = &page->transform;
  zv::Label* mark = AddLabel(UIObject("TextSponsored", p, {0, 1}, {90, -40}, {160, 40}), "", 24);
  mark->color = colors::kCoin;
  sponsored = mark;
  zv::GameObject* stand = UIObject("Stand", p, {0.5f, 0.5f}, {0, 90}, {260, 260});
  AddPanel(stand, colors::kRim);
  icon = AddIcon(UIObject("Icon", &stand->transform, {0.5f, 0.5f}, {0, 0}, {244, 244}), "avatar");
  itemName = AddLabel(UIObject("TextName", p, {0.5f, 0.5f}, {0, -80}, {440, 60}), "", 40);
  zv::GameObject* cost = UIObject("Price", p, {0.5f, 0.5f}, {0, -150}, {220, 56});
  AddPanel(cost, colors::kPanel);
  AddIcon(UIObject("Icon", &cost->transform, {0, 0.5f}, {32, 0}, {40, 40}), "coin");
  price = ChildLabel("TextPrice", &cost->transform, "", 30);
  page->SetActive(false);
  return page;
}

}  // namespace

void BuildHouseAdPages(zv::Transform* ui) {
  HouseAdPages& pages = HouseAdPages::Get();
  pages = HouseAdPages{};
  zv::GameObject* video = AdPage("HouseAdVideo", ui, zv::Color::Hex(0x0E1A30), pages.videoName, pages.videoPrice,
                                 pages.videoIcon, pages.videoSponsored);
  zv::Transform* v = &video->transform;
  zv::GameObject* ring = UIObject("Countdown", v, {1, 1}, {-60, -60}, {72, 72});
  zv::Image* fill = AddCountdownRing(ring);
  pages.videoRing = fill;
  IconButton("ButtonCloseVideo", v, {1, 1}, {-60, -60}, {48, 48}, "close", colors::kSecondary, CloseVideo);
  pages.videoNote = AddLabel(UIObject("TextNote", v, {0.5f, 0}, {0, 120}, {440, 50}), "", 24);
  pages.video = video;

  zv::GameObject* card = AdPage("HouseAdInterstitial", ui, zv::Color::Hex(0x2A1F4A), pages.cardName,
                                pages.cardPrice, pages.cardIcon, pages.cardSponsored);
  pages.cardClose =
      IconButton("ButtonCloseInterstitial", &card->transform, {1, 1}, {-60, -60}, {64, 64}, "close", colors::kSecondary,
                 CloseCard);
  pages.interstitial = card;
}

void BuildHouseAdStand(zv::Scene& scene) {
  // Far to the side of the track, beyond the far plane of every other camera.
  zv::GameObject* root = scene.CreateGameObject("HouseAdStand");
  root->transform.localPosition = {4000, 0, 0};
  HouseAdStand* stand = root->AddComponent<HouseAdStand>();
  stand->turntable = scene.CreateGameObject("Turntable", &root->transform);
  zv::GameObject* eye = scene.CreateGameObject("StandCamera", &root->transform);
  eye->transform.localPosition = {0, 0.35f, -5.0f};
  eye->transform.SetLocalEulerAngles({4, 0, 0});
  zv::Camera* camera = eye->AddComponent<zv::Camera>();
  camera->fieldOfView = 34;
  camera->narrowestAspect = 1;
  camera->farClipPlane = 30;
  camera->clearFlags = zv::CameraClear::SolidColor;
  camera->backgroundColor = zv::Color::Hex(0x16284A);
  camera->cullingMask = art::Layers::Mask("WQJ-Hero");
  camera->targetTexture = stand->picture.get();
  camera->depth = -10;  // before the world camera
  camera->SetEnabled(false);
  stand->camera = camera;
}

void BuildHouseAdBanner(PageMainGame& page) {
  HouseAdPages& pages = HouseAdPages::Get();
  // Between the settings button and the counters, above the title; both change
  // sides in a right-to-left language, and so does the banner. It reads as an ad:
  // the item's picture, a tag with the ad mark over the item's name; a tap opens
  // the item's page.
  zv::GameObject* banner = UIObject("HouseAdBanner", &page.containUIMenu->transform, {0.5f, 1}, {-37, -8},
                                    {200, kTouch}, {0.5f, 1});
  AddPanel(banner, colors::kPanel);
  zv::Ref<PageMainGame> main(&page);
  banner->AddComponent<zv::Button>()->AddListener([main] {
    HouseAdNetwork* network = HouseAdNetwork::Instance;
    bool board = false;
    std::string code;
    if (!main || !network || !network->BannerItem(board, code)) return;
    main->ButtonHeroClick();
    zv::GameObject* heroPage = main->containHeroConstruct.get();
    zv::GameObject* cam = heroPage && heroPage->activeSelf() ? ui::PageObject(heroPage) : nullptr;
    if (auto* hero = cam ? cam->GetComponent<PageConstructHero>() : nullptr) hero->ShowItem(board, code);
  });
  zv::Transform* b = &banner->transform;
  pages.bannerIcon = AddIcon(UIObject("Icon", b, {0, 0.5f}, {32, 0}, {48, 48}), "avatar");
  // The text column right of the picture: the tag on top, the name under it.
  zv::GameObject* column = UIObject("Text", b, {0, 0}, {0, 0}, {0, 0});
  column->GetComponent<zv::RectTransform>()->Stretch(62, 4, 8, 4);
  zv::GameObject* tag = UIObject("TagAd", &column->transform, {0, 1}, {0, 0}, {30, 20}, {0, 1});
  zv::Image* tagBack = tag->AddComponent<zv::Image>();
  tagBack->color = colors::kCoin;
  tagBack->raycastTarget = false;
  zv::Label* mark = ChildLabel("TextAd", &tag->transform, "AD", 13, zv::TextAlign::Center, false);
  mark->color = colors::kOutline;
  mark->bold = true;
  pages.bannerMark = mark;
  pages.bannerMarkTag = tag;
  zv::GameObject* nameBox = UIObject("TextName", &column->transform, {0, 0}, {0, 0}, {0, 0});
  nameBox->GetComponent<zv::RectTransform>()->Stretch(0, 0, 0, 22);
  pages.bannerName = AddLabel(nameBox, "", 20, zv::TextAlign::Left);
  banner->SetActive(false);
  pages.banner = banner;
}

}  // namespace scenes
