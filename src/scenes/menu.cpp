// The menu layer of the main page: title, key and hoverboard counters, the big
// play control and the page buttons (those of pages not in the game yet stay hidden).
#include "meta/page_main_game.h"
#include "scenes/game_scenes.h"
#include "scenes/ui_build.h"

namespace scenes {

void BuildMenu(PageMainGame& page, zv::Transform* ui) {
  zv::GameObject* menu = Stretched("ContainUIMenu", ui);
  page.containUIMenu = menu;
  zv::Transform* m = &menu->transform;

  zv::GameObject* title = UIObject("Title", m, {0.5f, 1}, {0, -200}, {440, 90});
  AddLabel(title, "ZORVANE", 64)->color = colors::kCoin;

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
  TextButton("ButtonPlay", m, {0.5f, 0}, {0, 250}, {300, 96}, "TAP TO PLAY", colors::kGo,
             Bind(&page, &PageMainGame::ClickPlayButton), &tap);
  tap->fontSize = 36;
  page.textTapToPlay = tap;

  // Bottom row: rankings and shop (built), character, missions, challenge (their pages come later).
  zv::Label* caption = nullptr;
  zv::GameObject* rank = TextButton("ButtonRanking", m, {0.5f, 0}, {0, 120}, {200, 72}, "TOP RUN",
                                    colors::kSecondary, Bind(&page, &PageMainGame::ButtonRankingClick), &caption);
  (void)rank;
  page.textButTopRun = caption;
  TextButton("ButtonHero", m, {0, 0}, {90, 120}, {140, 72}, "HERO", colors::kSecondary,
             Bind(&page, &PageMainGame::ButtonHeroClick), &caption)
      ->SetActive(false);
  page.textButHero = caption;
  TextButton("ButtonShop", m, {1, 0}, {-76, 120}, {124, 72}, "SHOP", colors::kBuy,  // clear of TOP RUN
             Bind(&page, &PageMainGame::ButtonShopClick), &caption);
  page.textButShop = caption;
  TextButton("ButtonMissions", m, {0, 0}, {90, 40}, {140, 64}, "MISSIONS", colors::kSecondary,
             Bind(&page, &PageMainGame::ButtonMissionsClick), &caption)
      ->SetActive(false);
  page.textButMission = caption;
  TextButton("ButtonChallenge", m, {1, 0}, {-90, 40}, {140, 64}, "CHALLENGE", colors::kSecondary,
             Bind(&page, &PageMainGame::ButtonChallengeClick), &caption)
      ->SetActive(false);
  page.textButChallenge = caption;
  IconButton("ButtonGetKeys", m, {1, 1}, {-200, -44}, {kTouch, kTouch}, "key", colors::kBuy,
             Bind(&page, &PageMainGame::ButtonKeyMenuClick))
      ->SetActive(false);
  IconButton("ButtonGetSkis", m, {1, 1}, {-200, -108}, {kTouch, kTouch}, "hoverboard", colors::kBuy,
             Bind(&page, &PageMainGame::ButtonSkisMenuClick))
      ->SetActive(false);
}

}  // namespace scenes
