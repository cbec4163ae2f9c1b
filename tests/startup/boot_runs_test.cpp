// The game as a player meets it: booted through the loading scene, three runs in
// a row with Home and Play again between them.
#include "common/boot_fixture.h"

#include "meta/page_main_game.h"
#include "platform/object/engine.h"
#include "runflow/run_scene.h"
#include "state/modules.h"

namespace {

using zvtest::GameBootTest;

// Music off, as the settings button turns it off, so only effects are heard.
void MusicOff() {
  Modules::volumeBackground = 0;
  if (PageMainGame* page = RunScene::Page()) Modules::PlayAudioClipLoop(Modules::audioBackgrond, page->transform());
}

TEST_F(GameBootTest, ThreeRunsInARowWithHomeAndPlayAgain) {
  SkipGuide();
  ASSERT_EQ(Modules::statusGame, StatusGame::menu);
  for (int run = 0; run < 3; ++run) {
    SCOPED_TRACE("run " + std::to_string(run + 1));
    if (Modules::statusGame == StatusGame::menu) Play();
    for (int i = 0; i < 600 && Modules::statusGame != StatusGame::play; ++i) host.Frames(1);
    ASSERT_EQ(Modules::statusGame, StatusGame::play);
    MusicOff();
    TakeLoudFrames();
    ASSERT_TRUE(WaitForCrash());
    EXPECT_GT(TakeLoudFrames(), 0) << "no effect reached the sound device";
    ASSERT_TRUE(FinishRun(/*playAgain=*/run == 1));
  }
}

}  // namespace
