// The revive prompt in the built main scene: its price, the countdown, a tap
// outside, too few keys, the video button and the first-loss bonus.
#include <gtest/gtest.h>

#include "meta/page_main_game.h"
#include "meta/reward_dialogs.h"
#include "platform/input/input.h"
#include "platform/ui/graphic.h"
#include "common/flow_fixture.h"
#include "runflow/message_save_me.h"
#include "runflow/modules_run.h"
#include "scenes/game_scenes.h"

namespace {

// Takes the revive prompt through its outcomes: paid for, run out, dismissed, too few keys, and a
// video asked for. Each test sets keys and flags in Modules, calls Crash(), calls the button
// handlers directly and lets engine time pass. It then reads the result from Modules and from
// which page objects are active.
class SaveMeTest : public zvtest::FlowTest {
 protected:
  PageMainGame* page = nullptr;
  MessageSaveMe* prompt = nullptr;
  void SetUp() override {
    FlowTest::SetUp();
    zv::Input::EnsureSystem();
    Modules::gameGuide = "NO";
    scenes::BuildMainScene(engine().activeScene());
    page = MainPage();
    prompt = page->mesSaveMeBox->GetComponent<MessageSaveMe>();
    Frames(2);
  }
  // A fatal crash: the state is over and the prompt opens as the runner opens it.
  void Crash() {
    Modules::statusGame = StatusGame::over;
    page->mesSaveMeBox->SetActive(true);
    prompt->StartShowMessage();
  }
  // Reads the object's own flag, whatever its parents' state; an empty reference counts as closed.
  bool Open(const PageMainGame::ObjectRef& o) const { return o && o->activeSelf(); }
};

TEST_F(SaveMeTest, ThePromptShowsTheDoublingPriceAndTheKeysOwned) {
  Modules::totalKey = 5;
  Crash();
  EXPECT_EQ(prompt->textKey->text, "1");
  EXPECT_EQ(prompt->totalTextKey->text, "5");
  // Fits 150 steps of 0.02 s, or 3 seconds: the run-out test finds the prompt open at 2.9 s and
  // closed by 3.1 s.
  EXPECT_EQ(prompt->totalTime, 150);
  prompt->ButtonSaveMeClick();
  EXPECT_EQ(Modules::statusGame, StatusGame::play);
  Run(0.5);
  EXPECT_FALSE(Open(page->mesSaveMeBox));  // shrunk out
  Crash();
  // A second crash in the same run: the price went from 1 to 2, and the first revive took one key,
  // 5 - 1 = 4.
  EXPECT_EQ(prompt->textKey->text, "2");
  EXPECT_EQ(prompt->totalTextKey->text, "4");
}

TEST_F(SaveMeTest, RunningOutShowsTheFirstLossBonusOnceThenTheEndOfRunPages) {
  Modules::totalKey = 0;
  Crash();
  Run(2.9);
  EXPECT_TRUE(Open(page->mesSaveMeBox));
  EXPECT_GT(prompt->iconCooldown->fillAmount, 0.0f);
  Run(0.2);
  EXPECT_FALSE(Open(page->mesSaveMeBox));
  EXPECT_TRUE(Open(page->bonusFirstBox));
  // This flag keeps the bonus from showing again; other tests set it to 1 beforehand to go
  // straight to the end-of-run pages.
  EXPECT_EQ(Modules::bonusFirst, 1);
  page->bonusFirstBox->GetComponent<MessageBonusFirst>()->ButtonCloseBox();
  EXPECT_TRUE(Open(page->containAchievement));
  // The next run's crash goes straight to the pages.
  page->ResetGame();
  Crash();
  Run(3.2);
  EXPECT_FALSE(Open(page->bonusFirstBox));
  EXPECT_TRUE(Open(page->containAchievement));
}

TEST_F(SaveMeTest, ATapOutsideEndsTheRunAtOnce) {
  Modules::bonusFirst = 1;
  Crash();
  Run(0.5);
  prompt->PanelOutsideClick();
  EXPECT_FALSE(Open(page->mesSaveMeBox));
  EXPECT_TRUE(Open(page->containAchievement));
  EXPECT_EQ(Modules::statusGame, StatusGame::over);
}

TEST_F(SaveMeTest, TooFewKeysOpensTheKeysNeededDialogAndSpendsNothing) {
  Modules::bonusFirst = 1;
  Modules::totalKey = 1;
  Modules::timeSaveMe = 1;  // costs 2
  Crash();
  prompt->ButtonSaveMeClick();
  EXPECT_EQ(Modules::totalKey, 1);
  ASSERT_TRUE(Open(page->mesNotEnoughKey));
  // The leading space keeps a price such as 12 from passing as 2.
  EXPECT_NE(page->textNeedKeys->text.find(" 2"), std::string::npos);
  EXPECT_EQ(page->textTotalKeySave->text, "1");
  // The time is stopped: a press after it is ignored.
  Run(4);
  // Four seconds outlast the whole countdown, so one still running would have ended the run by
  // now.
  EXPECT_TRUE(Open(page->mesNotEnoughKey));
  page->mesNotEnoughKey->GetComponent<MessageBuyKeys>()->ButtonApply();
  EXPECT_FALSE(Open(page->mesNotEnoughKey));
  EXPECT_TRUE(Open(page->containAchievement));
}

TEST_F(SaveMeTest, WithoutAVideoTheCountdownRunsOutAndThePlayerIsTold) {
  Modules::bonusFirst = 1;
  Crash();
  prompt->ReviveWithVideo();
  EXPECT_EQ(DesktopAds::Instance().videosRequested, 1);
  EXPECT_TRUE(DesktopAds::Instance().noticeNoVideo->activeSelf());
  // The failed request leaves the prompt up, so the countdown is what ends the run.
  EXPECT_TRUE(prompt->mesShow);
  Run(3.2);
  EXPECT_EQ(Modules::statusGame, StatusGame::over);
  EXPECT_TRUE(Open(page->containAchievement));
}

}  // namespace
