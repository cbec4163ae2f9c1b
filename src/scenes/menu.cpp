// The menu layer of the main page: title, key and hoverboard counters, the big
// play control and the page buttons (those of pages not in the game yet stay hidden).
// The page's animation controller (content/anim/main_page.controller.json) lets the
// play control breathe in the menu, slides the menu out on "TriPlay" and ends that
// transition by calling StartMainGame, slides the run screen in on "TriHud" and puts
// the menu back on "TriReset".
#include "meta/page_main_game.h"
#include "platform/anim/anim_content.h"
#include "platform/anim/animator.h"
#include "platform/core/log.h"
#include "scenes/game_scenes.h"
#include "scenes/ui_build.h"

namespace scenes {

void BuildMenu(PageMainGame& page, zv::Transform* ui) {
  (void)ui;
  // The menu and the run screen sit under the page's own object, where its
  // controller's clips reach them.
  std::shared_ptr<const zv::AnimatorController> controller;
  std::string error = zv::LoadControllerFile(zv::AnimContentDir() + "main_page.controller.json", controller);
  if (error.empty())
    page.gameObject()->AddComponent<zv::Animator>()->controller = controller;
  else
    zv::LogWarning("the main page switches without animation: " + error);
  zv::GameObject* menu = Stretched("ContainUIMenu", page.transform());
  page.containUIMenu = menu;
  zv::Transform* m = &menu->transform;

  // Narrow enough to stay clear of the round buttons in the columns either side.
  zv::GameObject* title = UIObject("Title", m, {0.5f, 1}, {0, -200}, {280, 90});
  AddLabel(title, "ZORVANE", 56)->color = colors::kCoin;

  // Counters top right: keys and hoverboards, each a pill with an icon.
  auto counter = [&](const char* name, const char* icon, float y, ui::LabelRef& text, ui::LabelRef& total,
                     PageMainGame::ObjectRef& anchor) {
    zv::GameObject* pill = UIObject(name, m, {1, 1}, {-16, y}, {150, 56}, {1, 1});
    AddPanel(pill, colors::kPanel);
    zv::GameObject* glyph = UIObject("Icon", &pill->transform, {0, 0.5f}, {30, 0}, {44, 44});
    AddIcon(glyph, icon);
    zv::Label* number = ChildLabel("Number", &pill->transform, "0", 30, zv::TextAlign::Right);
    number->gameObject()->GetComponent<zv::RectTransform>()->Stretch(56, 0, 14, 0);
    text = number;
    total = number;
    anchor = pill;
  };
  counter("PanelKeys", "key", -16, page.textKey, page.textTotalKeys, page.parentKey);
  counter("PanelSkis", "hoverboard", -80, page.textSkis, page.textTotalSkis, page.parentSkis);

  zv::GameObject* settings =
      IconButton("ButtonSetting", m, {0, 1}, {56, -56}, {kTouch + 8, kTouch + 8}, "settings", colors::kSecondary,
                 Bind(&page, &PageMainGame::ButtonSettingClick));
  settings->SetActive(false);  // the settings dialog comes with its own part

  zv::Label* tap = nullptr;
  TextButton("ButtonPlay", m, {0.5f, 0}, {0, 212}, {300, 84}, "TAP TO PLAY", colors::kGo,  // below the character
             Bind(&page, &PageMainGame::ClickPlayButton), &tap);
  tap->fontSize = 36;
  page.textTapToPlay = tap;

  // Two bottom rows under the play control: hero | top run | shop, then missions |
  // challenge, kept together in the middle of a wide window.
  zv::Label* caption = nullptr;
  TextButton("ButtonRanking", m, {0.5f, 0}, {0, 120}, {160, 72}, "TOP RUN", colors::kSecondary,
             Bind(&page, &PageMainGame::ButtonRankingClick), &caption);
  page.textButTopRun = caption;
  zv::GameObject* hero = TextButton("ButtonHero", m, {0, 0}, {84, 120}, {144, 72}, "HERO", colors::kSecondary,
                                    Bind(&page, &PageMainGame::ButtonHeroClick), &caption);
  hero->SetActive(false);
  page.textButHero = caption;
  zv::GameObject* shop = TextButton("ButtonShop", m, {1, 0}, {-84, 120}, {144, 72}, "SHOP", colors::kBuy,
                                    Bind(&page, &PageMainGame::ButtonShopClick), &caption);
  page.textButShop = caption;
  zv::GameObject* missions = TextButton("ButtonMissions", m, {0, 0}, {124, 40}, {224, 64}, "MISSIONS",
                                        colors::kSecondary, Bind(&page, &PageMainGame::ButtonMissionsClick), &caption);
  missions->SetActive(false);
  page.textButMission = caption;
  zv::GameObject* challenge =
      TextButton("ButtonChallenge", m, {1, 0}, {-124, 40}, {224, 64}, "CHALLENGE", colors::kSecondary,
                 Bind(&page, &PageMainGame::ButtonChallengeClick), &caption);
  challenge->SetActive(false);
  page.textButChallenge = caption;
  for (zv::GameObject* button : {hero, shop, missions, challenge}) KeepInColumn(button);
  // Free keys and hoverboards (a video after a cooldown): under the settings button,
  // clear of the banner strip at the top; shown once their dialogs are built.
  IconButton("ButtonGetKeys", m, {0, 1}, {56, -134}, {kTouch + 8, kTouch + 8}, "key", colors::kBuy,
             Bind(&page, &PageMainGame::ButtonKeyMenuClick))
      ->SetActive(false);
  IconButton("ButtonGetSkis", m, {0, 1}, {56, -212}, {kTouch + 8, kTouch + 8}, "hoverboard", colors::kBuy,
             Bind(&page, &PageMainGame::ButtonSkisMenuClick))
      ->SetActive(false);
}

}  // namespace scenes
