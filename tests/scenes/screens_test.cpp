// The main scene's screens drawn with the offscreen video driver: the menu, the
// run screen, the revive prompt, the pause dialog, the high-score page and the
// rankings page, each saved as a PNG under build/screens/ and checked for the
// look of a dialog over a darkened backdrop.
#include <gtest/gtest.h>

#include <filesystem>

#include "common/fixture.h"
#include "localisation/all_languages.h"
#include "meta/page_high_score.h"
#include "meta/page_main_game.h"
#include "platform/render/renderer.h"
#include "platform/store/kv_store.h"
#include "platform/window/window.h"
#include "runflow/message_save_me.h"
#include "runflow/modules_run.h"
#include "runflow/run_scene.h"
#include "scenes/game_scenes.h"
#include "state/modules.h"
#include "track/effects_content.h"

namespace {

class ScreensTest : public zvtest::EngineTest {
 protected:
  zv::Window window;
  PageMainGame* page = nullptr;
  void SetUp() override {
    EngineTest::SetUp();
    Modules::ResetForTests();
    RunScene::ResetForTests();
    zv::KeyValueStore::Main().DeleteAll();
    std::string error;
    ASSERT_TRUE(AllLanguages::loaded() || AllLanguages::Load(error)) << error;
    // The particle effects, as the loading scene hands them to the main scene.
    ASSERT_TRUE(EffectsContent::Load(error)) << error;
    if (!window.Open(540, 960, "screens", true)) GTEST_SKIP() << "no offscreen GL";
    zv::Renderer::Get().EnsureSystem();
    Modules::gameGuide = "NO";
    Modules::totalKey = 3;
    scenes::BuildMainScene(engine().activeScene());
    page = RunScene::Page();
    Frames(2);
  }
  void TearDown() override {
    Modules::ResetForTests();
    EngineTest::TearDown();
    window.Close();
  }
  // Saves the frame and returns the colour of the pixel at a fraction of the screen.
  std::array<int, 3> Shot(const std::string& name, float fx = 0.5f, float fy = 0.5f) {
    Frames(30);
    std::filesystem::create_directories("build/screens");
    EXPECT_TRUE(zv::Renderer::Get().SaveScreenshot("build/screens/" + name + ".png"));
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    EXPECT_TRUE(zv::Renderer::Get().ReadPixels(w, h, rgba));
    int x = static_cast<int>(fx * static_cast<float>(w)), y = static_cast<int>(fy * static_cast<float>(h));
    size_t i = (static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2]};
  }
  void StartRun() {
    page->ClickPlayGame(false);
    Run(1.8);  // the half-second play transition, then the runner's intro
  }
};

TEST_F(ScreensTest, MenuRunAndDialogs) {
  auto sky = Shot("menu", 0.12f, 0.42f);
  EXPECT_GT(sky[2], 150);  // the sky shows through the menu
  StartRun();
  ASSERT_EQ(Modules::statusGame, StatusGame::play);
  Modules::scorePlayer = 1234;
  Modules::coinPlayer = 56;
  Shot("hud");
  // A fatal crash opens the revive prompt, as the runner does after its delay.
  Modules::statusGame = StatusGame::over;
  page->mesSaveMeBox->SetActive(true);
  page->mesSaveMeBox->GetComponent<MessageSaveMe>()->StartShowMessage();
  auto backdrop = Shot("revive", 0.5f, 0.05f);
  EXPECT_LT(backdrop[2], sky[2]);  // darkened behind the dialog
  page->mesSaveMeBox->GetComponent<MessageSaveMe>()->ButtonSaveMeClick();
  Run(0.5);
  page->ButtonPauseGameClick();
  Shot("pause");
  page->mesPauseGame->SetActive(false);
  zv::Time::timeScale = 1;
  Modules::statusGame = StatusGame::over;
  Modules::bonusFirst = 1;
  Modules::scorePlayer = 4321;
  Modules::totalScore = 100;
  ModulesRun::HandleGameOver();
  Shot("highscore");
  page->containHighScore->transform.Find("MainCamera")->gameObject()->GetComponent<PageHighScore>()->TapToContinue();
  Shot("rankings");
}

// The new-high-score page mid celebration: magenta and cyan confetti (colours the
// page has nowhere else) fly over its background, drawn with the page itself.
TEST_F(ScreensTest, HighScoreCelebrationDrawsConfettiOverThePage) {
  Modules::statusGame = StatusGame::over;
  Modules::bonusFirst = 1;
  Modules::scorePlayer = 4321;
  Modules::totalScore = 100;
  ModulesRun::HandleGameOver();
  Shot("highscore_celebration");  // half a second in: counting, confetti in flight
  int w = 0, h = 0;
  std::vector<uint8_t> rgba;
  ASSERT_TRUE(zv::Renderer::Get().ReadPixels(w, h, rgba));
  int confetti = 0;
  for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
    const int r = rgba[i], g = rgba[i + 1], b = rgba[i + 2];
    const bool magenta = r > 170 && g < 140 && b > 110 && r > g + 60;
    const bool cyan = r < 140 && g > 150 && b > 180;
    if (magenta || cyan) ++confetti;
  }
  EXPECT_GT(confetti, 200);
}

}  // namespace
