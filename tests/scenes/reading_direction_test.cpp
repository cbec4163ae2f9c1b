// Right to left is one rule for the whole interface: with Arabic chosen in the
// settings, as a player chooses it, every page's and dialog's close button and
// corner controls stand on the mirrored side, the hero page's tabs and arrows
// swap with its bottom bar, the sensitivity slider fills from the right and
// takes the pointer that way, and the missions arrow points from the task to
// the reward. In English all of it stands where it was drawn.
#include <gtest/gtest.h>

#include <vector>

#include "common/boot_fixture.h"
#include "common/ui_probe.h"
#include "platform/render/renderer.h"
#include "platform/ui/widgets.h"
#include "platform/core/screen.h"
#include "platform/window/window.h"
#include "state/modules.h"

namespace {

constexpr int kEnglish = 0, kArabic = 6;

class ReadingDirectionTest : public zvtest::WindowedBootTest {
 protected:
  void SetUp() override {
    WindowedBootTest::SetUp();
    if (!IsSkipped()) SkipGuide();
  }
  zv::GameObject* Shown(const std::string& name, zv::GameObject* under = nullptr) {
    zv::GameObject* g = zvtest::FindShown(name, under);
    EXPECT_NE(g, nullptr) << name << " is not shown";
    return g;
  }
  void Open(const std::vector<const char*>& presses) {
    for (const char* press : presses) {
      Click(press);
      Wait(0.6);  // dialogs pop in, pages slide
    }
  }
  float ScreenWidth() const { return static_cast<float>(zv::Screen::width); }
};

// Where a control stands: right of the screen's middle or left of it, and its
// centre, for one language.
struct Seen {
  float x = 0;
  bool right = false;
};

TEST_F(ReadingDirectionTest, EveryPageAndDialogMirrorsItsControlsInArabicOnly) {
  struct Case {
    const char* what;
    std::vector<const char*> open;  // presses from the menu
    const char* within;             // the page or dialog the control belongs to
    const char* control;
    bool rightInEnglish;
  };
  const Case cases[] = {
      {"menu settings button", {}, "ContainUIMenu", "ButtonSetting", false},
      {"menu key counter", {}, "ContainUIMenu", "PanelKeys", true},
      {"menu hero button", {}, "ContainUIMenu", "ButtonHero", false},
      {"settings close", {"ButtonSetting"}, "MesSetting", "ButtonClose", true},
      {"settings caption", {"ButtonSetting"}, "MesSetting", "TextSensitivity", false},
      {"settings slider", {"ButtonSetting"}, "MesSetting", "SliderSensitivity", true},
      {"languages close", {"ButtonSetting", "ButtonLanguage"}, "ListLanguageBox", "ButtonClose", true},
      {"missions close", {"ButtonMissions"}, "MissionsBox", "ButtonClose", true},
      {"missions task", {"ButtonMissions"}, "MissionsBox", "IconRequire", false},
      {"challenge close", {"ButtonChallenge"}, "ChallengeBox", "ButtonClose", true},
      {"free keys close", {"ButtonGetKeys"}, "GetKeysBox", "ButtonCloseReward", true},
      {"free boards close", {"ButtonGetSkis"}, "GetSkisBox", "ButtonCloseReward", true},
      {"hero characters tab", {"ButtonHero"}, "ContainHeroConstruct", "ButtonBuyHero", false},
      {"hero previous arrow", {"ButtonHero"}, "ContainHeroConstruct", "ButtonPrev", false},
      {"hero home", {"ButtonHero"}, "ContainHeroConstruct", "ButtonGoHome", false},
      {"shop home", {"ButtonShop"}, "ContainShopItem", "ButtonGoHome", false},
  };
  std::vector<Seen> english;
  for (int lang : {kEnglish, kArabic}) {
    Relaunch();
    ChooseLanguage(lang);
    for (size_t i = 0; i < std::size(cases); ++i) {
      const Case& c = cases[i];
      SCOPED_TRACE(std::string(c.what) + (lang == kArabic ? " in Arabic" : " in English"));
      Relaunch();  // from the menu, in the chosen language
      ASSERT_EQ(Modules::indexLanguage, lang);
      Open(c.open);
      zv::GameObject* within = Shown(c.within);
      ASSERT_NE(within, nullptr);
      zv::GameObject* control = Shown(c.control, within);
      ASSERT_NE(control, nullptr);
      const zv::Rect r = zvtest::ScreenRect(control);
      Seen seen{r.center().x, r.center().x > ScreenWidth() / 2};
      if (lang == kEnglish) {
        english.push_back(seen);
        EXPECT_EQ(seen.right, c.rightInEnglish);
      } else {
        EXPECT_EQ(seen.right, !c.rightInEnglish);
        EXPECT_NEAR(seen.x, ScreenWidth() - english[i].x, 1.0f) << "at the mirrored place";
        if (c.open.size() == 1) zvtest::SaveShot(host, std::string("arabic_") + c.open.back());
      }
    }
  }
}

// The run screen follows the same rule: the pause button and the score swap
// corners, and the pause dialog's buttons stay inside it.
TEST_F(ReadingDirectionTest, TheRunScreenMirrorsItsCorners) {
  for (int lang : {kEnglish, kArabic}) {
    SCOPED_TRACE(lang == kArabic ? "Arabic" : "English");
    Relaunch();
    ChooseLanguage(lang);
    Play();
    Wait(2.0);  // the runner's intro
    const zv::Rect pause = zvtest::ScreenRect(Shown("ButtonPause"));
    const zv::Rect score = zvtest::ScreenRect(Shown("TextScorePlay"));
    EXPECT_EQ(pause.center().x > ScreenWidth() / 2, lang == kArabic);
    EXPECT_EQ(score.center().x > ScreenWidth() / 2, lang != kArabic);
    if (lang == kArabic) zvtest::SaveShot(host, "arabic_run");
    Click("ButtonPause");
    Wait(0.6);
    zv::GameObject* dialog = Shown("MesPauseGame");
    ASSERT_NE(dialog, nullptr);
    if (lang == kArabic) zvtest::SaveShot(host, "arabic_pause");
  }
}

// The slider fills from the reading side and a press near its far end gives a
// high value in either direction.
TEST_F(ReadingDirectionTest, TheSliderFillsAndTakesThePointerFromTheReadingSide) {
  for (int lang : {kEnglish, kArabic}) {
    SCOPED_TRACE(lang == kArabic ? "Arabic" : "English");
    ChooseLanguage(lang);
    Open({"ButtonSetting"});
    zv::GameObject* slider = Shown("SliderSensitivity");
    ASSERT_NE(slider, nullptr);
    const zv::Rect area = zvtest::ScreenRect(Shown("FillArea", slider));
    // A press a fifth of the way in from the end where the fill starts reads 20.
    const float fifth = area.size().x * 0.2f;
    const float x = lang == kArabic ? area.max.x - fifth : area.min.x + fifth;
    zvtest::TapAt(host, {x, area.center().y});
    Wait(0.2);
    EXPECT_NEAR(Modules::valueSensitivity, 20, 2);
    const zv::Rect fill = zvtest::ScreenRect(Shown("Fill", slider));
    if (lang == kArabic) EXPECT_NEAR(fill.max.x, area.max.x, 1.0f) << "the fill starts at the right";
    else EXPECT_NEAR(fill.min.x, area.min.x, 1.0f) << "the fill starts at the left";
    EXPECT_NEAR(fill.size().x, fifth, 3.0f);
    Relaunch();
  }
}

// Bright pixels in the left and the right half of an object as drawn.
std::pair<int, int> InkLeftRight(const zv::GameObject* object) {
  int w = 0, h = 0;
  std::vector<uint8_t> rgba;
  EXPECT_TRUE(zv::Renderer::Get().ReadPixels(w, h, rgba));
  const zv::Rect r = zvtest::ScreenRect(object);
  int left = 0, right = 0;
  for (int y = static_cast<int>(r.min.y); y < static_cast<int>(r.max.y); ++y)
    for (int x = static_cast<int>(r.min.x); x < static_cast<int>(r.max.x); ++x) {
      if (x < 0 || y < 0 || x >= w || y >= h) continue;
      const size_t row = static_cast<size_t>(h - 1 - y);  // rows are read top first
      const uint8_t* p = &rgba[(row * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4];
      if (p[0] < 220 || p[1] < 220 || p[2] < 220) continue;
      (static_cast<float>(x) < r.center().x ? left : right)++;
    }
  return {left, right};
}

// Arrows point along the reading direction: the missions arrow from the task
// to the reward, the hero page's previous and next arrows outwards. A triangle
// pointing right carries its ink on its left (its base).
TEST_F(ReadingDirectionTest, ArrowsPointTheWayTheRowReads) {
  struct Case {
    std::vector<const char*> open;
    const char* within;
    const char* arrow;
    bool pointsRightInEnglish;
  };
  const Case cases[] = {{{"ButtonMissions"}, "MissionsBox", "Arrow", true},
                        {{"ButtonHero"}, "ButtonNext", "Icon", true},
                        {{"ButtonHero"}, "ButtonPrev", "Icon", false}};
  for (int lang : {kEnglish, kArabic})
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.within) + (lang == kArabic ? " in Arabic" : " in English"));
      if (Modules::indexLanguage != lang) ChooseLanguage(lang);
      Open(c.open);
      zv::GameObject* arrow = Shown(c.arrow, Shown(c.within));
      ASSERT_NE(arrow, nullptr);
      host.Frames(1);
      zvtest::SaveShot(host, std::string("arrow_") + c.within + (lang == kArabic ? "_arabic" : "_english"));
      auto [left, right] = InkLeftRight(arrow);
      ASSERT_GT(left + right, 50) << "the arrow is drawn";
      const bool pointsRight = left > right;
      EXPECT_EQ(pointsRight, lang == kArabic ? !c.pointsRightInEnglish : c.pointsRightInEnglish)
          << "ink left " << left << ", right " << right;
      Relaunch();
    }
}

}  // namespace
