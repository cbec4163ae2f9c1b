// The run operations: revive costs, what a revive keeps and clears, the ends of a
// run and what each banks, the interstitial cadence and the track position.
#include <gtest/gtest.h>

#include "meta/page_achievement.h"
#include "meta/page_high_score.h"
#include "meta/page_open_mystery_box.h"
#include "common/flow_fixture.h"
#include "runflow/modules_run.h"
#include "state/save_load_data.h"

namespace {

using zvtest::FlowTest;

// One revive attempt: expectedCost is read before the attempt, keysAfter and the status after it.
// A row with revived false must leave the game over and the keys as they were.
struct ReviveStep {
  bool video;
  int keysBefore;
  int expectedCost;
  bool revived;
  int keysAfter;
};

// The rows depend on their order, because the price follows the number of revives already made in
// the run: 1, 2, 4, 8. The refused row does not count as a revive, so the row after it still costs
// 8.
TEST_F(FlowTest, ReviveCostsDoubleAndAVideoReviveRaisesTheNextCost) {
  const ReviveStep steps[] = {
      {false, 10, 1, true, 9},  // first revive: 1 key
      {false, 9, 2, true, 7},   // second: 2
      {true, 7, 4, true, 7},    // a video revive spends nothing...
      {false, 7, 8, false, 7},  // ...but the next paid one costs 8: refused with 7 keys
      {false, 8, 8, true, 0},   // exactly enough keys leaves none
  };
  // This puts timeSaveMe back to 0, which makes the first row cost 1.
  ModulesRun::ResetGame();
  for (const ReviveStep& s : steps) {
    SCOPED_TRACE(s.expectedCost);
    // A revived row leaves the state at play, so every row has to start from a lost run again.
    Modules::statusGame = StatusGame::over;
    Modules::totalKey = s.keysBefore;
    EXPECT_EQ(ModulesRun::ReviveCost(), s.expectedCost);
    // The video revive gives no result here, so the flag stays true for that row and the status
    // check below proves that the runner came back.
    bool revived = true;
    if (s.video)
      ModulesRun::RebornWithVideo();
    else
      revived = ModulesRun::HandleReborn();
    EXPECT_EQ(revived, s.revived);
    EXPECT_EQ(Modules::totalKey, s.keysAfter);
    EXPECT_EQ(Modules::statusGame, s.revived ? StatusGame::play : StatusGame::over);
  }
}

// With timeSaveMe at 2 the price is 4, one more than the keys owned. Each value set here differs
// from what a successful revive would leave, so a partly done revive would show.
TEST_F(FlowTest, ThreeKeysAtCostFourIsRefusedWithNothingChanged) {
  ModulesRun::ResetGame();
  Modules::statusGame = StatusGame::over;
  Modules::timeSaveMe = 2;
  Modules::totalKey = 3;
  // A successful revive sets the distance to 2, so 0 surviving shows that this step was not
  // reached.
  Modules::distanceEnemy = 0;
  Modules::useMagnet = true;
  EXPECT_FALSE(ModulesRun::HandleReborn());
  EXPECT_EQ(Modules::totalKey, 3);
  EXPECT_EQ(Modules::timeSaveMe, 2);
  EXPECT_EQ(Modules::statusGame, StatusGame::over);
  EXPECT_EQ(Modules::distanceEnemy, 0);
  EXPECT_TRUE(Modules::useMagnet);
  // A paid revive saves the key count at once; a refused one must not write the entry at all.
  EXPECT_FALSE(zv::KeyValueStore::Main().HasKey("SaveKey"));
}

// Totals earned in the run are given values that a reset would change, and every power-up is
// switched on, so the test separates what a revive carries over from what it ends.
TEST_F(FlowTest, AReviveKeepsTheRunsTotalsAndClearsPowerUps) {
  ModulesRun::ResetGame();
  Modules::statusGame = StatusGame::over;
  // The first revive costs 1, so 5 keys become 4, the text expected in the store at the end.
  Modules::totalKey = 5;
  Modules::scorePlayer = 1234;
  Modules::coinPlayer = 56;
  Modules::xPointPlayer = 3;
  Modules::totalMysteryBox = 2;
  Modules::speedAddMoreUse = 2.5f;
  Modules::useSkis = Modules::usePower = Modules::useMagnet = Modules::useRocket = true;
  Modules::useJumper = Modules::useXPoint = Modules::useCable = Modules::useBonus = true;
  Modules::runGameOverEffect = Modules::getPointFirst = true;
  zv::GameObject* crack = Create("CrackGlass");
  Modules::panelCrackGlass = crack;
  ASSERT_TRUE(ModulesRun::HandleReborn());
  EXPECT_EQ(Modules::scorePlayer, 1234);
  EXPECT_EQ(Modules::coinPlayer, 56);
  EXPECT_EQ(Modules::xPointPlayer, 3);
  EXPECT_EQ(Modules::totalMysteryBox, 2);
  EXPECT_EQ(Modules::distanceEnemy, 2);
  EXPECT_EQ(Modules::speedAddMoreUse, 1.0f);
  for (bool flag : {Modules::useSkis, Modules::usePower, Modules::useMagnet, Modules::useRocket, Modules::useJumper,
                    Modules::useXPoint, Modules::useCable, Modules::useBonus})
    EXPECT_FALSE(flag);
  EXPECT_FALSE(Modules::runGameOverEffect);
  EXPECT_FALSE(Modules::getPointFirst);
  EXPECT_FALSE(crack->activeSelf());
  // The key count was saved at once.
  EXPECT_EQ(SaveLoadData::LoadData("SaveKey", true), "4");
}

// Stand-alone page objects replace the built scene here. Modules points at them, so the end of a
// run can switch pages and the tests can read the outcome from which object is active.
class EndOfRunTest : public FlowTest {
 protected:
  zv::Ref<zv::GameObject> mainGame, highScore, openBox, achievement, bonusBox;
  PageHighScore* high = nullptr;
  PageOpenMysteryBox* boxes = nullptr;
  PageAchievement* ranks = nullptr;
  // The base setup runs first, and the pages must exist before Modules is pointed at them. The
  // bonus box starts hidden so that finding it active means the bonus was shown.
  void SetUp() override {
    FlowTest::SetUp();
    mainGame = Create("MainGame");
    Modules::containMainGame = mainGame;
    high = MakePage<PageHighScore>("HighScore", highScore);
    boxes = MakePage<PageOpenMysteryBox>("OpenBox", openBox);
    ranks = MakePage<PageAchievement>("Achievement", achievement);
    Modules::containHighScore = highScore;
    Modules::containOpenBox = openBox;
    Modules::containAchievement = achievement;
    bonusBox = Create("BonusFirstBox");
    bonusBox->SetActive(false);
    Modules::bonusFirstBox = bonusBox;
  }
  // The main game is looked at first, so any other name also proves that the main game was hidden.
  // An empty string means that no page is showing.
  std::string ShownPage() const {
    for (const auto* c : {&mainGame, &highScore, &openBox, &achievement})
      if ((*c)->activeSelf()) return (*c)->name;
    return "";
  }
};

// The score of the run, the best score before it and the boxes collected go in; the page shown and
// the best score afterwards come out.
struct GameOverCase {
  float score;
  float best;
  int boxes;
  const char* page;
  float bestAfter;
};

// A score above the best wins over everything, then unopened boxes decide, and the achievement
// page is what remains. Each row also banks 25 coins on top of 100, giving 125 whichever page is
// chosen.
TEST_F(EndOfRunTest, GameOverBanksAndChoosesThePage) {
  const GameOverCase cases[] = {
      {5000, 5000, 0, "Achievement", 5000},  // equal score is not a new best
      {5001, 5000, 0, "HighScore", 5001},
      {5001, 5000, 2, "HighScore", 5001},    // a new best comes before the boxes
      {100, 5000, 1, "OpenBox", 5000},
      {100, 5000, 0, "Achievement", 5000},
  };
  for (const GameOverCase& c : cases) {
    SCOPED_TRACE(c.page);
    // The previous row left its page open, and ShownPage would report that one if it stayed
    // active.
    for (const auto* p : {&highScore, &openBox, &achievement}) (*p)->SetActive(false);
    mainGame->SetActive(true);
    // Marking the bonus as already given makes the end of the run go straight to the game over
    // instead of stopping at the bonus dialog.
    Modules::bonusFirst = 1;
    Modules::totalCoin = 100;
    Modules::coinPlayer = 25;
    Modules::scorePlayer = c.score;
    Modules::totalScore = c.best;
    Modules::totalMysteryBox = c.boxes;
    Modules::statusGame = StatusGame::over;
    ModulesRun::EndRunFromDialog();
    EXPECT_EQ(ShownPage(), c.page);
    EXPECT_EQ(Modules::totalCoin, 125);
    EXPECT_EQ(Modules::totalScore, c.bestAfter);
    EXPECT_EQ(Modules::statusGame, StatusGame::over);
    EXPECT_FALSE(bonusBox->activeSelf());
  }
}

// The coins show the order of the steps: 10 plus the bonus of 5000 is 5010, and the run's 7 coins
// come only with the game over, giving 5017. The later end of a run adds 7 again, for 5024, with
// no second bonus.
TEST_F(EndOfRunTest, TheFirstGameOverEverGrantsTheBonusOnceThenEndsNormally) {
  Modules::totalCoin = 10;
  Modules::coinPlayer = 7;
  Modules::scorePlayer = 10;
  // The best score is far above the run's 10, so the game over leads to the achievement page and
  // not to the high score page.
  Modules::totalScore = 5000;
  Modules::listSkisUnlock = {"001"};
  ModulesRun::EndRunFromDialog();
  EXPECT_EQ(Modules::totalCoin, 5010);  // the run's coins follow with the game over
  EXPECT_EQ(Modules::listSkisUnlock, (std::vector<std::string>{"001", "002"}));
  EXPECT_EQ(Modules::bonusFirst, 1);
  EXPECT_TRUE(bonusBox->activeSelf());
  EXPECT_EQ(ShownPage(), "MainGame");
  // Closing the dialog runs the game over.
  ModulesRun::HandleGameOver();
  EXPECT_EQ(Modules::totalCoin, 5017);
  EXPECT_EQ(ShownPage(), "Achievement");
  // A later end of a run skips the bonus; an unlocked board is not added twice.
  bonusBox->SetActive(false);
  achievement->SetActive(false);
  mainGame->SetActive(true);
  ModulesRun::EndRunFromDialog();
  EXPECT_FALSE(bonusBox->activeSelf());
  EXPECT_EQ(Modules::totalCoin, 5024);
  Modules::listSkisUnlock = {"001", "002"};
  // Calling the bonus directly goes past the check of bonusFirst, so the grant itself has to
  // notice that the board is already in the list.
  ModulesRun::ShowBonusFirst();
  EXPECT_EQ(Modules::listSkisUnlock.size(), 2u);
}

// The count of shown ads rises at the second, fourth and sixth call and stays put in between, so
// six ends of a run give three. The calls share one running count, which is why they are checked
// in sequence.
TEST_F(FlowTest, TheInterstitialIsRequestedAtEverySecondEndOfARun) {
  const int expectedShown[] = {0, 1, 1, 2, 2, 3};
  for (int i = 0; i < 6; ++i) {
    ModulesRun::CheckShowAds();
    EXPECT_EQ(DesktopAds::Instance().interstitialsShown, expectedShown[i]) << "end of run " << i + 1;
  }
}

// Everything a reset must restore is first moved away from its fresh value: the guide's parts are
// hidden and the arrow turned, the run's numbers are raised and an old boost button is left in
// place.
TEST_F(FlowTest, ResetGameStartsAFreshRunAndShowsTheGuideAgain) {
  zv::GameObject* guide = Create("Guide");
  zv::GameObject* text = Create("TextGuide", &guide->transform);
  zv::GameObject* arrow = Create("ArrowGuide", &guide->transform);
  text->SetActive(false);
  arrow->SetActive(false);
  // The quarter turn stands for a guide step already shown; the reset has to bring the arrow back
  // to no rotation.
  arrow->transform.SetLocalEulerAngles({0, 0, 90});
  Modules::panelGameGuide = guide;
  zv::GameObject* buttons = Create("Buttons");
  Create("Boost", &buttons->transform);
  Modules::containButtonBuy = buttons;
  Modules::gameGuide = "YES";
  Modules::stepGuide = 2;
  Modules::timeSaveMe = 3;
  Modules::scorePlayer = 99;
  Modules::distanceEnemy = 2;
  Modules::statusGame = StatusGame::over;
  ModulesRun::ResetGame();
  EXPECT_EQ(Modules::statusGame, StatusGame::menu);
  EXPECT_EQ(Modules::timeSaveMe, 0);
  EXPECT_EQ(Modules::scorePlayer, 0);
  EXPECT_EQ(Modules::distanceEnemy, 1);
  EXPECT_EQ(Modules::speedGame, 0.78f);
  EXPECT_EQ(Modules::stepGuide, 0);
  EXPECT_TRUE(text->activeSelf());
  EXPECT_TRUE(arrow->activeSelf());
  EXPECT_EQ(arrow->transform.localRotation, zv::Quat::Identity());
  // The button only has to be gone once a frame has run, whereas the values above are checked as
  // soon as ResetGame returns.
  Frames(1);
  EXPECT_EQ(buttons->transform.childCount(), 0u);
}

}  // namespace
