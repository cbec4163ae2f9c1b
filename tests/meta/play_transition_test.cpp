// The main page's play transition: a tap on play slides the menu out over half a
// second before the runner's intro starts; a run started automatically by a page
// reset (another page's play button) goes into the intro at once and never shows
// the menu; the run screen is shown when play begins.
#include <gtest/gtest.h>

#include "meta/flow_fixture.h"
#include "meta/page_main_game.h"
#include "platform/input/input.h"
#include "scenes/game_scenes.h"

namespace {

class PlayTransitionTest : public zvtest::MainPageTest {};

struct StartCase {
  const char* what;
  bool autoStart;  // through a page reset with autoTapPlay, as the other pages' play buttons do
};

TEST_F(PlayTransitionTest, TheMenuLeavesBeforeTheIntroAndTheRunScreenComesAfter) {
  const StartCase cases[] = {{"tap on play", false}, {"auto-start after a reset", true}, {"tap again", false}};
  for (const StartCase& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.autoStart) {
      Modules::autoTapPlay = true;
      page->ResetGame();
    } else {
      page->ResetGame();
      Frames(1);
      page->ClickPlayGame(false);
    }
    if (c.autoStart) {
      for (int frame = 0; frame < 36; ++frame) {
        EXPECT_EQ(Modules::statusGame, StatusGame::start) << "frame " << frame;
        EXPECT_FALSE(page->containUIMenu->activeSelf()) << "frame " << frame;
        Frames(1);
      }
    } else {
      Run(0.25);
      EXPECT_EQ(Modules::statusGame, StatusGame::menu) << "the transition is still running";
      EXPECT_TRUE(page->containUIMenu->activeSelf());
      Run(0.35);
    }
    EXPECT_EQ(Modules::statusGame, StatusGame::start) << "the intro follows the transition";
    EXPECT_FALSE(page->containUIMenu->activeSelf());
    EXPECT_FALSE(page->containUIPlay->activeSelf());
    Run(1.2);
    EXPECT_EQ(Modules::statusGame, StatusGame::play);
    EXPECT_TRUE(page->containUIPlay->activeSelf());
    Modules::statusGame = StatusGame::over;
  }
}

}  // namespace
