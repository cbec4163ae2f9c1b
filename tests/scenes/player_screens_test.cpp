// What a player meets on the main scene's screens, booted and played as the
// program does and drawn with the offscreen video driver: the menu's counters
// after a free reward, the mission banner beside the score to beat in windows
// of every shape, the revive prompt's title and keys in every language, and the
// house-ad banner, marked as an ad, opening the page of what it shows. Each
// leaves PNGs under build/screens/.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "common/boot_fixture.h"
#include "localisation/all_languages.h"
#include "meta/page_hero.h"
#include "meta/page_main_game.h"
#include "platform/device/device.h"
#include "platform/input/input.h"
#include "platform/render/renderer.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/label_text.h"
#include "platform/ui/widgets.h"
#include "platform/core/screen.h"
#include "platform/window/window.h"
#include "runflow/message_save_me.h"
#include "runner/hero_catalogue.h"
#include "runner/hero_controller.h"
#include "runner/skis_controller.h"
#include "services/house_ads.h"
#include "state/modules.h"

namespace {

// Window size in pixels; it is both the default window and the parameter of the banner test.
struct Shape {
  int w, h;
};
// Gives "540x960" for {540, 960}. The text ends up in screenshot file names and in gtest parameter
// names, so it has to stay free of spaces and punctuation.
std::string Name(const Shape& s) { return std::to_string(s.w) + "x" + std::to_string(s.h); }

// Two rectangles count as overlapping when they cross by more than half a unit on both axes, so
// shared edges and rounding pass. With a spanning x 0..100 and b starting at 99.6, the test 99.6 <
// 99.5 fails and they are apart; b starting at 99 would overlap if the y ranges cross too.
bool Overlap(const zv::Rect& a, const zv::Rect& b) {
  return a.min.x < b.max.x - 0.5f && b.min.x < a.max.x - 0.5f && a.min.y < b.max.y - 0.5f && b.min.y < a.max.y - 0.5f;
}

class PlayerScreens : public zvtest::GameBootTest {
 protected:
  zv::Window window;
  Shape shape{540, 960};
  PageMainGame* page = nullptr;

  // Virtual so that a derived fixture can pick another window. SetUp calls it rather than a
  // constructor, where the override would not be reached yet.
  virtual Shape WindowShape() const { return {540, 960}; }
  // The window opens first, since BeforeBoot takes the screen size from it and readies the
  // renderer. Without offscreen GL the test is skipped before the base SetUp has run, and TearDown
  // relies on that.
  void SetUp() override {
    shape = WindowShape();
    if (!window.Open(shape.w, shape.h, "player screens", true)) GTEST_SKIP() << "no offscreen GL";
    GameBootTest::SetUp();
    SkipGuide();
    page = MainPage();
    ASSERT_NE(page, nullptr);
    Wait(0.5);
  }
  void BeforeBoot() override {
    zv::Screen::width = window.width();
    zv::Screen::height = window.height();
    zv::Renderer::Get().EnsureSystem();
  }
  // A closed window means SetUp skipped before booting, so there is nothing to undo. Otherwise the
  // test's clock is taken out, so that it cannot leak into the next test, and the window closes
  // after the game that draws into it.
  void TearDown() override {
    if (!window.isOpen()) return;
    zv::Device::SetClock(nullptr);
    GameBootTest::TearDown();
    window.Close();
  }
  void Shot(const std::string& name) {
    std::filesystem::create_directories("build/screens");
    EXPECT_TRUE(zv::Renderer::Get().SaveScreenshot("build/screens/" + name + ".png"));
  }
  // Runs frames until the test holds, counting 60 to the second: 5 seconds allow at most 300
  // frames, and none run if it holds at once. The condition is asked again for the result, so it
  // must be cheap to repeat and free of side effects.
  bool WaitFor(const std::function<bool()>& test, double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60) && !test(); ++i) host.Frames(1);
    return test();
  }
  // Where an object is drawn, in canvas units.
  static zv::Rect OnCanvas(zv::GameObject* g) {
    zv::UIFrame f;
    EXPECT_TRUE(g && zv::ComputeUIFrame(g, f)) << (g ? g->name : "missing object");
    return f.canvas ? f.world() : zv::Rect{};
  }
  // Where an object is drawn, in window pixels (y up).
  static zv::Rect OnScreen(zv::GameObject* g) {
    // A missing object fails the test without stopping it, and the empty rectangle returned below
    // spares the callers a null canvas.
    zv::UIFrame f;
    EXPECT_TRUE(g && zv::ComputeUIFrame(g, f)) << (g ? g->name : "missing object");
    if (!f.canvas) return {};
    zv::Rect r = f.world();
    return {f.canvas->CanvasToScreen(r.min), f.canvas->CanvasToScreen(r.max)};
  }
  // Where a label's text is drawn (its ink, as built), in window pixels.
  static zv::Rect TextOnScreen(zv::Label* label) {
    zv::UIFrame f;
    EXPECT_TRUE(label && zv::ComputeUIFrame(label->gameObject(), f));
    if (!f.canvas) return {};
    // Places the image the label already has and builds none. After a change of text or language,
    // run a few frames before calling this, or the old image is measured.
    const zv::LabelQuad q = zv::PlaceLabelImage(*label, f, f.canvas->scaleFactor());
    EXPECT_FALSE(q.empty) << label->gameObject()->name << " draws its text";
    return {f.canvas->CanvasToScreen(q.rect.min), f.canvas->CanvasToScreen(q.rect.max)};
  }
  // Allows half a pixel beyond each window edge for rounding.
  bool Inside(const zv::Rect& r) const {
    const float e = 0.5f;
    return r.min.x >= -e && r.min.y >= -e && r.max.x <= shape.w + e && r.max.y <= shape.h + e;
  }
  // Takes window pixels with y up, as OnScreen returns them. The frame between down and up lets
  // the game see a press before its release; the wait afterwards gives the tapped page time to
  // open.
  void TapAt(zv::Vec2 screen) {
    zv::Input::PushPointerDown(screen);
    host.Frames(1);
    zv::Input::PushPointerUp(screen);
    Wait(0.5);
  }
  // Reports a missing child, or a null parent, as a failure and still returns null.
  zv::GameObject* Find(zv::GameObject* under, const char* name) {
    zv::GameObject* g = under ? Modules::GetChildGameObject(under, name) : nullptr;
    EXPECT_NE(g, nullptr) << name;
    return g;
  }
};

// The device clock, moved by the test (game seconds do not move it).
long long clockNow = 0;
// The installed function reads clockNow at every call, so a test moves time by changing that
// variable and need not install the clock again.
void SetClock(long long seconds) {
  clockNow = seconds;
  zv::Device::SetClock([] { return zv::FromCalendarSeconds(clockNow); });
}

TEST_F(PlayerScreens, AFreeRewardShowsOnTheMenuCountersOnceItsDialogCloses) {
  // The pointer to the total and the pointer to the page's member are followed at each use, so the
  // loop compares live values rather than copies made here.
  struct Case {
    const char* button;
    const char* shot;
    int* total;
    ui::LabelRef PageMainGame::*counter;
  } cases[] = {{"ButtonGetKeys", "menu_after_free_keys", &Modules::totalKey, &PageMainGame::textKey},
               {"ButtonGetSkis", "menu_after_free_boards", &Modules::totalSkis, &PageMainGame::textSkis}};
  ASSERT_NE(HouseAdNetwork::Instance, nullptr);
  HouseAdNetwork::Instance->settings.fillRate = 1;
  // A one-second video leaves ample room in the five-second waits for its start and its end.
  HouseAdNetwork::Instance->settings.videoSeconds = 1;
  SetClock(zv::CalendarSeconds(zv::Device::Now()));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    const int before = *c.total;
    EXPECT_EQ(ui::GetText(page->*c.counter), std::to_string(before));
    clockNow += 3600;  // the cooldown has long run out
    Click(c.button);
    Wait(0.5);
    Click("ButtonViewAds");
    // Both states are awaited in turn: waiting for "none" alone could succeed before the video had
    // begun.
    ASSERT_TRUE(WaitFor([] { return HouseAdNetwork::Instance->Showing() == "video"; }, 5)) << "the video plays";
    ASSERT_TRUE(WaitFor([] { return HouseAdNetwork::Instance->Showing() == "none"; }, 5)) << "and ends";
    Wait(0.3);
    ASSERT_GT(*c.total, before) << "the video paid";
    Click("ButtonCloseReward");
    Wait(1.0);
    EXPECT_EQ(ui::GetText(page->*c.counter), std::to_string(*c.total)) << "the menu shows what the video paid";
    Shot(c.shot);
  }
  // Another start shows the same totals without floating them in again.
  Relaunch();
  // The pointer taken in SetUp belongs to the earlier launch, so the page is fetched again.
  page = MainPage();
  Wait(1.0);
  EXPECT_EQ(ui::GetText(page->textKey), std::to_string(Modules::totalKey));
  EXPECT_EQ(ui::GetText(page->textSkis), std::to_string(Modules::totalSkis));
}

class BannerShapes : public PlayerScreens, public ::testing::WithParamInterface<Shape> {
 protected:
  Shape WindowShape() const override { return GetParam(); }
};

TEST_P(BannerShapes, TheMissionBannerAndTheScoreToBeatKeepApart) {
  const std::string name = Name(GetParam());
  // Both dialogs are gone through before the run; the assertion after the loop checks that
  // missions are in use, as the mission panels looked for below need something to show.
  for (const char* dialog : {"ButtonMissions", "ButtonChallenge"}) {
    Click(dialog);
    Wait(0.5);
    Click("ButtonApplyCancel");
    Click("ButtonClose");
    Wait(0.5);
  }
  ASSERT_FALSE(Modules::dataMissionsUse.empty());
  // A rival above the player's best, so the score to beat shows as play begins.
  Modules::fbHighScore = {5000};
  Modules::fbNameEnemy = {"Ana"};
  Play();
  Wait(1.0);
  ASSERT_EQ(Modules::statusGame, StatusGame::play);
  zv::GameObject* hud = page->containUIPlay.get();
  // Parts already placed. Every new part is compared with those before it, so the six parts are
  // checked as 15 pairs without comparing any with itself.
  std::vector<std::pair<std::string, zv::Rect>> shown;
  for (const char* part : {"PanelHighScoreNow", "PanelMissions", "PanelChallenge", "ButtonPause", "TextScorePlay",
                           "PanelCoinPlay"}) {
    zv::GameObject* g = Find(hud, part);
    ASSERT_TRUE(g && g->activeInHierarchy()) << name << " " << part << " shows";
    const zv::Rect r = OnScreen(g);
    EXPECT_TRUE(Inside(r)) << name << " " << part << " inside the window";
    for (const auto& [other, rect] : shown) EXPECT_FALSE(Overlap(r, rect)) << name << " " << part << " over " << other;
    shown.emplace_back(part, r);
  }
  Shot("run_mission_banner_" + name);
}

// Three upright windows and two wide ones. The last argument names the cases by size, such as
// 1280x720, instead of by index, so sizes must not repeat.
INSTANTIATE_TEST_SUITE_P(Shapes, BannerShapes,
                         ::testing::Values(Shape{540, 960}, Shape{1080, 2340}, Shape{768, 1024}, Shape{1280, 720},
                                           Shape{1920, 1080}),
                         [](const ::testing::TestParamInfo<Shape>& info) { return Name(info.param); });

TEST_F(PlayerScreens, TheRevivePromptsTitleStaysClearOfItsKeysInEveryLanguage) {
  Modules::totalKey = 3;
  Play();
  ASSERT_TRUE(WaitForCrash());
  zv::GameObject* prompt = page->mesSaveMeBox.get();
  ASSERT_TRUE(WaitFor([&] { return prompt->activeSelf(); }, 5)) << "the revive prompt follows the crash";
  Wait(0.4);  // opened
  auto* title = Find(prompt, "TextSaveMe")->GetComponent<zv::Label>();
  // One crash serves all languages: the prompt stays open while its texts are switched under it.
  for (int language = 0; language < static_cast<int>(AllLanguages::listLangShort.size()); ++language) {
    SCOPED_TRACE(AllLanguages::listLangShort[static_cast<std::size_t>(language)]);
    Modules::indexLanguage = language;
    page->ChangeAllLanguage();
    // The prompt refreshes its own texts in a separate call after the page's.
    if (auto* revive = prompt->GetComponent<MessageSaveMe>()) revive->ChangeAllLanguage();
    // Lets the title's image be rebuilt in the new language before TextOnScreen measures it.
    host.Frames(2);
    const zv::Rect text = TextOnScreen(title);
    for (const char* icon : {"PanelTotalKey", "IconCooldown"}) {
      const zv::Rect r = OnScreen(Find(prompt, icon));
      EXPECT_FALSE(Overlap(text, r)) << icon << " over the title (" << text.min.x << ".." << text.max.x << " / "
                                     << r.min.x << ".." << r.max.x << ")";
    }
    EXPECT_TRUE(Inside(text));
    const std::string& code = AllLanguages::listLangShort[static_cast<std::size_t>(language)];
    if (code == "RU" || code == "SA") Shot("revive_" + code);
  }
}

TEST_F(PlayerScreens, TheBoardTabShowsTheChosenCharacterNotTheOneLookedAt) {
  const std::string chosen = Modules::codeHeroUse;
  Click("ButtonHero");
  Wait(0.5);
  zv::Transform* cam = page->containHeroConstruct->transform.Find("MainCamera");
  ASSERT_NE(cam, nullptr);
  auto* heroes = cam->gameObject()->GetComponent<PageConstructHero>();
  ASSERT_NE(heroes, nullptr);
  // Looks up the model anew at each call, because the page may put another one on the stand.
  // "none" stands for no model or one without a controller, and matches no expected character.
  auto onStand = [&] {
    const auto* h = heroes->heroChooseShow ? heroes->heroChooseShow->GetComponent<HeroController>() : nullptr;
    return h ? h->idHero : std::string("none");
  };
  Click("ButtonNext");  // the next character: not owned on a fresh profile
  Wait(0.3);
  const std::string lookedAt = onStand();
  // The two must differ, or the check on the board tab would pass whichever character it showed.
  ASSERT_NE(lookedAt, chosen);
  ASSERT_EQ(std::count(Modules::listHeroUnlock.begin(), Modules::listHeroUnlock.end(), lookedAt), 0);
  Click("ButtonBuySkis");
  Wait(0.5);
  EXPECT_EQ(onStand(), chosen) << "the board is tried on the character the player runs with";
  Click("ButtonNext");  // the next board
  Wait(0.5);
  EXPECT_EQ(onStand(), chosen);
  // Compares pointers: the character must carry the catalogue's own entry for the selected board,
  // not merely one like it.
  EXPECT_EQ(heroes->heroChooseShow->GetComponent<HeroController>()->mySkis.get(),
            HeroCatalogue::FindBoard(heroes->codeSkisChoose));
  Shot("hero_board_tab");
  // Back on the characters tab, the one looked at before is shown again.
  Click("ButtonBuyHero");
  Wait(0.3);
  EXPECT_EQ(onStand(), lookedAt);
}

TEST_F(PlayerScreens, TheHouseAdBannerIsMarkedAsAnAdAndOpensThePageOfWhatItShows) {
  zv::GameObject* banner = HouseAdPages::Get().banner.get();
  ASSERT_NE(banner, nullptr);
  ASSERT_TRUE(WaitFor([&] { return banner->activeInHierarchy(); }, 10)) << "the banner shows on the menu";
  auto* mark = HouseAdPages::Get().bannerMark.get();
  auto* name = HouseAdPages::Get().bannerName.get();
  ASSERT_TRUE(mark && name);
  for (int language = 0; language < static_cast<int>(AllLanguages::listLangShort.size()); ++language) {
    const std::string& code = AllLanguages::listLangShort[static_cast<std::size_t>(language)];
    SCOPED_TRACE(code);
    Modules::indexLanguage = language;
    page->ChangeAllLanguage();
    host.Frames(3);
    EXPECT_EQ(mark->text, AllLanguages::adsSponsored[static_cast<std::size_t>(language)]);
    const zv::Rect box = OnScreen(banner), tag = OnScreen(Find(banner, "TagAd"));
    const zv::Rect markText = TextOnScreen(mark), nameText = TextOnScreen(name);
    for (const zv::Rect& r : {tag, markText, nameText})
      EXPECT_TRUE(r.min.x >= box.min.x - 0.5f && r.max.x <= box.max.x + 0.5f && r.min.y >= box.min.y - 0.5f &&
                  r.max.y <= box.max.y + 0.5f)
          << "inside the banner";
    // The mark is held to its tag in width; its height is checked against the whole banner above.
    EXPECT_TRUE(markText.min.x >= tag.min.x - 0.5f && markText.max.x <= tag.max.x + 0.5f) << "the mark fits its tag";
    EXPECT_FALSE(Overlap(tag, nameText)) << "the tag and the name keep apart";
    if (code == "EN" || code == "RU" || code == "SA") Shot("menu_house_ad_banner_" + code);
  }
  Modules::indexLanguage = 0;
  page->ChangeAllLanguage();
  host.Frames(3);
  bool board = false;
  std::string advertised;
  // Read before the tap, so the page that opens is compared with the item on show when the banner
  // was pressed.
  ASSERT_TRUE(HouseAdNetwork::Instance->BannerItem(board, advertised));
  TapAt(OnScreen(banner).center());
  ASSERT_TRUE(page->containHeroConstruct->activeSelf()) << "a tap on the banner opens the character page";
  zv::Transform* cam = page->containHeroConstruct->transform.Find("MainCamera");
  auto* heroes = cam ? cam->gameObject()->GetComponent<PageConstructHero>() : nullptr;
  ASSERT_NE(heroes, nullptr);
  Wait(0.5);
  // The board flag selects both the code and the panel to check: true means the board's, false the
  // character's.
  EXPECT_EQ(board ? heroes->codeSkisChoose : heroes->codeHeroChoose, advertised);
  EXPECT_EQ((board ? heroes->panelBuySkis : heroes->panelBuyHero)->activeSelf(), true) << "on the item's tab";
  Shot("hero_page_from_banner");
}

}  // namespace
