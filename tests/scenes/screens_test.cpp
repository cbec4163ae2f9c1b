// The main scene's screens drawn with the offscreen video driver, the game booted
// and played as the program does: the menu, the run screen, the revive prompt
// after a real crash, the pause dialog, the high-score page and the rankings
// page, each saved as a PNG under build/screens/ and checked for the look of a
// dialog over a darkened backdrop.
#include <gtest/gtest.h>

#include <filesystem>

#include "common/boot_fixture.h"
#include "meta/page_main_game.h"
#include "platform/render/renderer.h"
#include "platform/core/screen.h"
#include "platform/window/window.h"
#include "state/modules.h"

namespace {

class ScreensTest : public zvtest::GameBootTest {
 protected:
  zv::Window window;
  void SetUp() override {
    if (!window.Open(540, 960, "screens", true)) GTEST_SKIP() << "no offscreen GL";
    GameBootTest::SetUp();
    SkipGuide();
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
  // Saves the frame and returns the colour of the pixel at a fraction of the screen.
  std::array<int, 3> Shot(const std::string& name, float fx = 0.5f, float fy = 0.5f) {
    Wait(0.5);
    std::filesystem::create_directories("build/screens");
    EXPECT_TRUE(zv::Renderer::Get().SaveScreenshot("build/screens/" + name + ".png"));
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    EXPECT_TRUE(zv::Renderer::Get().ReadPixels(w, h, rgba));
    int x = static_cast<int>(fx * static_cast<float>(w)), y = static_cast<int>(fy * static_cast<float>(h));
    size_t i = (static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2]};
  }
  bool WaitFor(const std::function<bool()>& test, double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60) && !test(); ++i) host.Frames(1);
    return test();
  }
  bool ReviveUp() { return MainPage()->mesSaveMeBox->activeSelf(); }
  // Magenta and cyan confetti pixels (colours the high-score page has nowhere else).
  static int ConfettiPixels() {
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    EXPECT_TRUE(zv::Renderer::Get().ReadPixels(w, h, rgba));
    int confetti = 0;
    for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
      const int r = rgba[i], g = rgba[i + 1], b = rgba[i + 2];
      const bool magenta = r > 170 && g < 140 && b > 110 && r > g + 60;
      const bool cyan = r < 140 && g > 150 && b > 180;
      if (magenta || cyan) ++confetti;
    }
    return confetti;
  }
};

TEST_F(ScreensTest, MenuRunDialogsAndTheEndOfARun) {
  auto sky = Shot("menu", 0.45f, 0.13f);
  EXPECT_GT(sky[2], 150);  // the sky shows through the menu
  Modules::totalKey = 3;   // enough to revive with a key
  Play();
  Wait(1.8);  // the runner's intro
  Shot("hud");
  ASSERT_TRUE(WaitForCrash());
  ASSERT_TRUE(WaitFor([&] { return ReviveUp(); }, 5)) << "the revive prompt follows the crash";
  auto backdrop = Shot("revive", 0.5f, 0.05f);
  EXPECT_LT(backdrop[2], sky[2]);  // darkened behind the dialog
  Click("ButtonSaveMe");
  ASSERT_TRUE(WaitFor([] { return Modules::statusGame == StatusGame::play; }, 5)) << "revived";
  Wait(0.5);
  Click("ButtonPause");
  Shot("pause");
  Click("ButtonResume");
  Wait(3.5);  // the count back into the run
  // A score well past the profile's best, so the run ends on the high-score page.
  Modules::scorePlayer = 4321;
  ASSERT_TRUE(WaitForCrash());
  std::set<std::string> shot;
  const bool home = FinishRun(false, [&](const std::string& page) {
    if (page == "ContainHighScore" && shot.insert(page).second) {
      Shot("highscore_celebration");  // half a second in: counting, confetti in flight
      EXPECT_GT(ConfettiPixels(), 200) << "confetti flies over the high-score page";
      Shot("highscore");
    }
    if (page == "ContainAchievement" && shot.insert(page).second) Shot("rankings");
  });
  EXPECT_TRUE(home);
  EXPECT_EQ(shot, (std::set<std::string>{"ContainHighScore", "ContainAchievement"}));
}

}  // namespace
