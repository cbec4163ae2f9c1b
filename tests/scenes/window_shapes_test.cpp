// The game booted as the program boots it, drawn with the offscreen video driver
// in windows of other shapes than the default: landscape desktops and monitors, a tablet, a tall phone. The
// menu's parts and the settings dialog must lie inside the window without
// overlapping, taps where they are drawn must reach them, and the run screen's
// corners hold the pause button, the score and the boost buttons. Each shape
// leaves PNGs under build/screens/.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/boot_fixture.h"
#include "meta/page_main_game.h"
#include "platform/input/input.h"
#include "platform/render/renderer.h"
#include "platform/ui/canvas.h"
#include "platform/ui/widgets.h"
#include "platform/core/screen.h"
#include "platform/window/window.h"
#include "scenes/ui_build.h"
#include "state/modules.h"

namespace {

struct Shape {
  int w, h;
};

std::string Name(const Shape& s) { return std::to_string(s.w) + "x" + std::to_string(s.h); }

class WindowShapesTest : public zvtest::GameBootTest, public ::testing::WithParamInterface<Shape> {
 protected:
  zv::Window window;
  PageMainGame* page = nullptr;
  void SetUp() override {
    if (!window.Open(GetParam().w, GetParam().h, "shapes", true)) GTEST_SKIP() << "no offscreen GL";
    ASSERT_EQ(window.width(), GetParam().w);
    ASSERT_EQ(window.height(), GetParam().h);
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
  void TearDown() override {
    GameBootTest::TearDown();
    window.Close();
  }
  // Where an object is drawn, in window pixels, and its size in canvas units.
  zv::Rect OnScreen(zv::GameObject* g, zv::Vec2* canvasSize = nullptr) {
    zv::UIFrame f;
    EXPECT_TRUE(g && zv::ComputeUIFrame(g, f)) << (g ? g->name : "missing object");
    if (!f.canvas) return {};
    zv::Rect r = f.world();
    if (canvasSize) *canvasSize = r.size();
    return {f.canvas->CanvasToScreen(r.min), f.canvas->CanvasToScreen(r.max)};
  }
  bool Inside(const zv::Rect& r) const {
    const float w = static_cast<float>(GetParam().w), h = static_cast<float>(GetParam().h), e = 0.5f;
    return r.min.x >= -e && r.min.y >= -e && r.max.x <= w + e && r.max.y <= h + e;
  }
  zv::GameObject* Child(zv::GameObject* under, const char* name) {
    zv::Transform* t = under ? under->transform.Find(name) : nullptr;
    EXPECT_NE(t, nullptr) << name;
    return t ? t->gameObject() : nullptr;
  }
  void TapAt(zv::Vec2 screen) {
    zv::Input::PushPointerDown(screen);
    host.Frames(1);
    zv::Input::PushPointerUp(screen);
    Wait(0.5);
  }
  void Save(const std::string& what) {
    std::filesystem::create_directories("build/screens");
    EXPECT_TRUE(zv::Renderer::Get().SaveScreenshot("build/screens/" + what + "_" + Name(GetParam()) + ".png"));
  }
  // The colour drawn at a window point (y up).
  std::array<int, 3> PixelAt(zv::Vec2 p) {
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    EXPECT_TRUE(zv::Renderer::Get().ReadPixels(w, h, rgba));
    int x = static_cast<int>(p.x), yFromTop = h - 1 - static_cast<int>(p.y);
    size_t i = (static_cast<size_t>(yFromTop) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2]};
  }
};

bool Overlap(const zv::Rect& a, const zv::Rect& b) {
  return a.min.x < b.max.x - 0.5f && b.min.x < a.max.x - 0.5f && a.min.y < b.max.y - 0.5f && b.min.y < a.max.y - 0.5f;
}

TEST_P(WindowShapesTest, MenuPartsLieInsideTheWindowApartAndAnswerTaps) {
  zv::GameObject* menu = page->containUIMenu.get();
  ASSERT_NE(menu, nullptr);
  // In Arabic the page mirrors: its parts must still keep apart.
  for (const auto& [language, index] : {std::pair{"ar", 6}, std::pair{"en", 0}}) {
  const std::string shape = Name(GetParam()) + " " + language;
  Modules::indexLanguage = index;
  page->ChangeAllLanguage();
  Wait(0.5);
  std::vector<std::pair<std::string, zv::Rect>> shown;
  for (const char* name : {"ButtonSetting", "PanelKeys", "PanelSkis", "Title", "ButtonPlay", "ButtonRanking",
                           "ButtonHero", "ButtonShop", "ButtonMissions", "ButtonChallenge", "ButtonGetKeys",
                           "ButtonGetSkis", "ButtonRate", "ButtonShare", "ButtonInvite", "HouseAdBanner"}) {
    zv::Transform* found = menu->transform.Find(name);
    zv::GameObject* g = found ? found->gameObject() : nullptr;
    if (!g || !g->activeInHierarchy()) continue;
    zv::Vec2 units;
    zv::Rect r = OnScreen(g, &units);
    EXPECT_TRUE(Inside(r)) << shape << " " << name << " inside the window";
    if (g->GetComponent<zv::Button>()) {
      EXPECT_GE(units.x, scenes::kTouch - 0.5f) << shape << " " << name;
      EXPECT_GE(units.y, scenes::kTouch - 0.5f) << shape << " " << name;
    }
    for (const auto& [other, rect] : shown) EXPECT_FALSE(Overlap(r, rect)) << shape << " " << name << " over " << other;
    shown.emplace_back(name, r);
  }
  ASSERT_GE(shown.size(), 14u) << "the menu shows its parts";
  Save(std::string("fit_menu_") + language);
  }
  const std::string shape = Name(GetParam());
  // The play control is drawn where its rectangle says: its green beside its caption.
  zv::Rect play = OnScreen(Child(menu, "ButtonPlay"));
  auto green = PixelAt({play.min.x + 0.1f * play.size().x, play.center().y});
  EXPECT_GT(green[1], green[0] + 30) << shape << " play control drawn at its place";
  EXPECT_GT(green[1], green[2] + 30) << shape;

  // A tap where the settings button is drawn opens the settings dialog.
  TapAt(OnScreen(Child(menu, "ButtonSetting")).center());
  zv::GameObject* dialog = page->mesSetting.get();
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(dialog->activeSelf()) << shape << " the tap opened the settings";
  Save("fit_settings");
  zv::Rect backdrop = OnScreen(Child(dialog, "Backdrop"));
  EXPECT_NEAR(backdrop.min.x, 0, 0.5f) << shape << " the backdrop covers the window";
  EXPECT_NEAR(backdrop.min.y, 0, 0.5f) << shape;
  EXPECT_NEAR(backdrop.max.x, GetParam().w, 0.5f) << shape;
  EXPECT_NEAR(backdrop.max.y, GetParam().h, 0.5f) << shape;
  zv::GameObject* panel = Child(dialog, "Panel");
  zv::Rect panelRect = OnScreen(panel);
  EXPECT_TRUE(Inside(panelRect)) << shape << " the settings panel lies inside the window";
  EXPECT_NEAR(panelRect.center().x, GetParam().w / 2.0f, 1) << shape << " centred";
  EXPECT_NEAR(panelRect.center().y, GetParam().h / 2.0f, 1) << shape;
  for (const char* name : {"ButtonClose", "ButtonLanguage", "ButtonVolumeBG", "ButtonVolumeAT", "ButtonReducedEffect",
                           "SliderSensitivity", "ButtonCurvedWorld", "ButtonPrivacyPolicy", "ButtonQuitGame"}) {
    zv::Vec2 units;
    zv::Rect r = OnScreen(Child(panel, name), &units);
    EXPECT_TRUE(Inside(r)) << shape << " " << name << " inside the window";
    EXPECT_GE(units.y, scenes::kTouch - 0.5f) << shape << " " << name;
  }
  // And a tap on its close button closes it again.
  TapAt(OnScreen(Child(panel, "ButtonClose")).center());
  EXPECT_FALSE(dialog->activeSelf()) << shape << " the close button answered";
}

TEST_P(WindowShapesTest, RunScreenKeepsItsCorners) {
  const std::string shape = Name(GetParam());
  Play();
  Wait(2.0);  // the runner's intro and the run screen sliding in
  ASSERT_EQ(Modules::statusGame, StatusGame::play);
  Save("fit_hud");
  zv::GameObject* hud = page->containUIPlay.get();
  ASSERT_NE(hud, nullptr);
  const float w = static_cast<float>(GetParam().w), h = static_cast<float>(GetParam().h);
  // Corner parts sit within a fifth of the shorter side of their corner.
  const float reach = 0.2f * std::min(w, h);
  zv::Rect pause = OnScreen(Child(hud, "ButtonPause"));
  zv::Rect score = OnScreen(Child(hud, "TextScorePlay"));
  zv::Rect boosts = OnScreen(Child(hud, "ContainButtonBuy"));
  for (const zv::Rect& r : {pause, score, boosts})
    EXPECT_TRUE(Inside(r)) << shape << " " << r.min.x << "," << r.min.y << " " << r.max.x << "," << r.max.y;
  EXPECT_LT(pause.min.x, reach) << shape << " pause at the left";
  EXPECT_GT(pause.max.y, h - reach) << shape << " pause at the top";
  EXPECT_GT(score.max.x, w - reach) << shape << " score at the right";
  EXPECT_GT(score.max.y, h - reach) << shape << " score at the top";
  EXPECT_LT(boosts.min.x, reach) << shape << " boosts at the left";
  EXPECT_LT(boosts.min.y, reach) << shape << " boosts at the bottom";
  EXPECT_FALSE(Overlap(pause, score)) << shape;
}

INSTANTIATE_TEST_SUITE_P(Shapes, WindowShapesTest,
                         ::testing::Values(Shape{1280, 720}, Shape{1920, 1080}, Shape{1000, 800}, Shape{768, 1024},
                                           Shape{540, 960}, Shape{1080, 2340}),
                         [](const ::testing::TestParamInfo<Shape>& info) { return Name(info.param); });

}  // namespace
