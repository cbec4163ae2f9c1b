// The track stream: laying, variants and restore lists, recycling, the score
// label, the speed ramp, scene changes, the bonus road and the saved position.
#include <cmath>

#include "platform/time/time.h"
#include "track_fixture.h"

namespace zvtest {
namespace {

// Checks the track stream by building small scenes from hand-made templates, running frames and
// reading back the codes of the shown segments. Most tests follow one order: make the templates,
// build the pool over them, create the controller, then call ResetTerrain to lay the first
// segments. Play state, speed and tutorial flag are shared through Modules, so a test sets them
// itself before it runs frames. Short lengths and round speeds let the expected counts be worked
// out by hand.
TEST_F(TrackTest, ScoreLabelIsZeroPaddedToSevenDigitsAndRoundsHalfToEven) {
  // Ties go to the even digit, so 2.5 gives 2 but 3.5 gives 4. Seven digits is a minimum width:
  // the eight-digit score is kept whole.
  struct Case {
    float score;
    const char* text;
  } cases[] = {{5, "0000005"}, {2.5f, "0000002"}, {3.5f, "0000004"}, {12345678, "12345678"}, {0, "0000000"}};
  // Shared by all cases, so each call must replace the old text; the final 0 would otherwise still
  // carry the digits of 12345678.
  std::string out;
  for (const Case& c : cases) {
    FormatScoreLabel(c.score, out);
    EXPECT_EQ(out, c.text) << c.score;
  }
}

TEST_F(TrackTest, LaysSegmentsEndToEndAndRecyclesOnePerFrame) {
  for (const char* c : {"A", "B", "C", "D", "E", "F"}) Template(c, 10.0f);
  Pool({{"A", "B", "C", "D", "E", "F"}});
  TerrainController* t = Controller(4);
  t->ResetTerrain();
  EXPECT_EQ(ShownCodes(*t), (std::vector<std::string>{"A", "B", "C", "D"}));
  Modules::statusGame = StatusGame::play;
  Modules::speedGame = 1.0f;
  int recycled = 0;
  std::string oldest = "A";
  for (int frame = 0; frame < 600; ++frame) {
    Frames(1);
    ASSERT_EQ(t->listShowTerrain.size(), 4u);
    std::string now = SegmentInfo(t->listShowTerrain[0].get())->codeTerrain;
    // Neighbouring segments have different codes, so a recycled segment shows up as a new code at
    // the rear.
    if (now != oldest) ++recycled;
    oldest = now;
    // Shown segments touch end to end, rearmost first, all active.
    for (size_t i = 0; i + 1 < t->listShowTerrain.size(); ++i) {
      zv::GameObject* a = t->listShowTerrain[i].get();
      zv::GameObject* b = t->listShowTerrain[i + 1].get();
      ASSERT_TRUE(a->activeSelf());
      EXPECT_NEAR(b->transform.position().z - a->transform.position().z, 10.0f, 1e-3f);
    }
  }
  // 600 frames at 30 units/s move 300 units: 30 segments of 10 recycled, one per frame at most.
  EXPECT_NEAR(recycled, 30, 1);
  EXPECT_GT(Modules::scorePlayer, 0.0f);
  EXPECT_EQ(t->textScoreNow.size(), 7u);
}

TEST_F(TrackTest, RecyclingTakesAtMostOneSegmentPerFrameEvenWhenSeveralHavePassed) {
  for (const char* c : {"A", "B", "C", "D", "E", "F"}) Template(c, 5.0f);
  Pool({{"A", "B", "C", "D", "E", "F"}});
  TerrainController* t = Controller(4);
  t->ResetTerrain();
  Modules::statusGame = StatusGame::play;
  Modules::speedGame = 1.0f;
  // 3000 units per second over 60 frames is 50 units, ten lengths of 5. Only A may go in this
  // frame, which leaves B as the rearmost.
  t->numEditSpeed = 3000.0f;  // 50 units in one frame: several segments are past at once
  Frames(1);
  EXPECT_EQ(SegmentInfo(t->listShowTerrain[0].get())->codeTerrain, "B");
}

TEST_F(TrackTest, VariantsReplaceTheBaseAndRestoreListsAreConsumed) {
  // A chance of 100 takes the luck out of the choice: A gives way to V whenever V is free.
  Template("A", 10, true, {"V"}, 100);
  for (const char* c : {"B", "C", "D", "E", "V"}) Template(c);
  Pool({{"A", "B", "C", "D", "E", "V"}});
  TerrainController* t = Controller(4);
  // percentRan 100: the inactive V outside the shown window is laid instead of A.
  t->ResetTerrain();
  EXPECT_EQ(ShownCodes(*t), (std::vector<std::string>{"V", "B", "C", "D"}));
  EXPECT_EQ(t->runCodeTerrain, 4) << "the list position follows the base list";

  // Each row restores from a list of codes separated by semicolons, and laying one segment uses up
  // the first code whether or not it fits. In the second row A is laid despite its 100 percent
  // chance of a variant, so a saved code overrides the roll.
  struct Case {
    const char* saved;
    const char* firstLaid;
    const char* left;
  } cases[] = {
      {"V;B;C;D", "V", "B;C;D"},  // the saved variant is laid again
      {"A;B;C;D", "A", "B;C;D"},  // the base code itself: no variant
      {"X;B", "A", "B"},          // neither base nor variant: base laid, code dropped
  };
  for (const Case& c : cases) {
    t->listCodeTerrain = c.saved;
    // V has to be inactive again before the next row, because a variant that is still shown cannot
    // be laid. Putting runCodeTerrain back to 0 makes A the base segment each time.
    for (auto& s : t->listShowTerrain) s->SetActive(false);
    t->listShowTerrain.clear();
    t->runCodeTerrain = 0;
    t->AddNewTerrain(false);
    EXPECT_EQ(ShownCodes(*t)[0], c.firstLaid) << c.saved;
    EXPECT_EQ(t->listCodeTerrain, c.left) << c.saved;
  }
}

TEST_F(TrackTest, VariantOnScreenIsNotTakenAgain) {
  Template("A", 10, true, {"V"}, 100);
  for (const char* c : {"B", "C", "D", "E", "V"}) Template(c);
  // V is itself due second in the list. Had it been used in place of A, the same segment would be
  // needed at two places in the window.
  Pool({{"A", "V", "B", "C", "D", "E"}});  // V sits inside the shown window
  TerrainController* t = Controller(4);
  t->ResetTerrain();
  EXPECT_EQ(ShownCodes(*t), (std::vector<std::string>{"A", "V", "B", "C"}));
}

TEST_F(TrackTest, SpeedRampTicksPausesOutsidePlayAndEndsAboveTheMaximum) {
  for (const char* c : {"A", "B", "C", "D", "E"}) Template(c);
  Pool({{"A", "B", "C", "D", "E"}});
  TerrainController* t = Controller(4);
  t->timeChangeSpeed = 1.0f;
  t->stepSpeedMove = 0.3f;
  Modules::speedGame = 0.78f;
  Modules::statusGame = StatusGame::menu;
  t->ResetTerrain();
  // The ramp keeps ticking in the menu without changing the speed, so it carries on in play
  // without being started again.
  Run(2.5, 0.02);
  EXPECT_FLOAT_EQ(Modules::speedGame, 0.78f) << "the ramp waits outside play";
  EXPECT_TRUE(t->IsInvoking("UpdateSpeedMap"));
  Modules::statusGame = StatusGame::play;
  Run(1.0, 0.02);
  EXPECT_NEAR(Modules::speedGame, 1.08f, 1e-4f);
  // Ticks are 1 second apart and add 0.3 each. The first second of play gives 0.78 + 0.3 = 1.08,
  // and these two give 1.38 and 1.68. The tick after that sets the speed back to the maximum and
  // stops the ramp.
  Run(2.0, 0.02);
  EXPECT_NEAR(Modules::speedGame, 1.68f, 1e-4f) << "may pass the maximum by less than a step";
  Run(1.0, 0.02);
  EXPECT_FLOAT_EQ(Modules::speedGame, Modules::maxSpeedGame);
  EXPECT_FALSE(t->IsInvoking("UpdateSpeedMap")) << "the ramp has ended";
}

TEST_F(TrackTest, SetNewSceneAtAPositionPastTheEndStartsAtCodeZeroOfAnotherScene) {
  std::vector<std::string> a, b;
  for (int i = 0; i < 30; ++i) {
    Template("A" + std::to_string(i));
    Template("B" + std::to_string(i));
    a.push_back("A" + std::to_string(i));
    b.push_back("B" + std::to_string(i));
  }
  Pool({a, b});
  TerrainController* t = Controller(4);
  // With only two scenes and scene 0 running, scene 1 is the one other choice, so the result does
  // not depend on chance.
  t->listIndexScenesNormal = {0, 1};
  t->indexScenesNow = 0;
  // Each scene has 30 codes, so position 40 does not exist in the new one and laying starts again
  // from its first code.
  t->runCodeTerrain = 40;
  t->SetNewScene(-1);
  EXPECT_EQ(t->indexScenesNow, 1);
  EXPECT_EQ(ShownCodes(*t), (std::vector<std::string>{"B0", "B1", "B2", "B3"}));
}

TEST_F(TrackTest, TutorialRepeatsTheFirstCodesAndCountsNoScore) {
  for (const char* c : {"A", "B", "C", "D", "E", "F"}) Template(c, 10.0f);
  Pool({{"A", "B", "C", "D", "E", "F"}});
  TerrainController* t = Controller(4);
  Modules::gameGuide = "YES";
  t->ResetTerrain();
  Modules::statusGame = StatusGame::play;
  Modules::speedGame = 1.0f;
  // Five seconds at 30 units per second pass about 15 segments, far more than the six in the list,
  // so E and F would turn up if the first four did not repeat.
  Run(5.0);
  for (const std::string& code : ShownCodes(*t)) EXPECT_TRUE(code >= "A" && code <= "D") << code;
  EXPECT_FLOAT_EQ(Modules::scorePlayer, 0.0f);
}

TEST_F(TrackTest, BonusRoadPreviewFlipsForwardAndRunsOut) {
  for (const char* c : {"N0", "N1", "N2", "N3", "N4", "N5"}) Template(c, 10.0f);
  for (const char* c : {"R0", "R1", "R2", "R3", "R4", "R5", "R6"}) Template(c, 10.0f);
  Pool({{"N0", "N1", "N2", "N3", "N4", "N5"}, {"R0", "R1", "R2", "R3", "R4", "R5", "R6"}});
  TerrainController* t = Controller(4);
  t->listIndexScenesNormal = {0};
  t->listIndexScenesBonus = {1};
  int banners = 0;
  // Counts only messages of type 2, so a message of another type does not disturb the check for a
  // single banner.
  zvtest::Calls().showMessageBonusRoad = [&](int type) { banners += type == 2; };
  t->ResetTerrain();
  Modules::statusGame = StatusGame::bonusEffect;
  Modules::useBonus = true;
  Modules::runAffterDownBonus = true;
  Modules::speedGame = 1.1f;
  t->SetBonusScene();
  // The preview is laid from the road's last code backwards, and after the flip the same road
  // starts at R0.
  EXPECT_EQ(ShownCodes(*t), (std::vector<std::string>{"R6", "R5", "R4", "R3", "R2"}));
  EXPECT_FLOAT_EQ(Modules::speedGame, 0.0f);
  // The position saved while a bonus road is shown is all zeros.
  PointRunTerrain p = t->GetPointRunTerrain();
  EXPECT_EQ(std::make_tuple(p.x, p.y, p.z, p.w), std::make_tuple(0.f, 0.f, 0.f, 0.f));
  // Stops at the flip, so the checks below see the state right after it. The limit of 600 frames
  // turns a preview that never ends into a failed assertion.
  for (int i = 0; i < 600 && !Modules::startBonusRoad; ++i) Frames(1);
  ASSERT_TRUE(Modules::startBonusRoad);
  EXPECT_EQ(banners, 1);
  EXPECT_FLOAT_EQ(Modules::speedGame, 1.1f) << "the run's speed comes back, not the preview's";
  EXPECT_EQ(ShownCodes(*t), (std::vector<std::string>{"R0", "R1", "R2", "R3", "R4"}));
  // Only the flip's own frame counts, as laying is forward again by then.
  EXPECT_LE(Modules::scorePlayer, 30.0f * 10.5f / 60.0f + 1e-3f) << "no score during the preview";
  Modules::statusGame = StatusGame::play;
  // The road is 7 segments of 10 units, which 10 seconds at this speed leave far behind.
  Run(10.0);
  EXPECT_LT(t->listShowTerrain.size(), 5u) << "after the road's last code nothing more is laid";
}

TEST_F(TrackTest, SavedPositionFollowsMenuSupport) {
  Template("A", 10, true);
  Template("B", 10, false);
  Template("C", 10, true);
  Template("D", 10, true);
  Template("E", 10, false);
  Template("F", 10, false);
  Pool({{"A", "B", "C", "D", "E", "F"}});
  TerrainController* t = Controller(2);
  t->listIndexScenesNormal = {0};
  // A fixed value that is easy to recognise in w: it appears only in the row where both shown
  // segments support the menu.
  zvtest::Calls().groundNear = [] { return 1.5f; };
  struct Case {
    int start;            // list position of the oldest shown segment
    PointRunTerrain want;
    const char* codes;
  } cases[] = {
      {2, {0, 2, 0, 1.5f}, "C;D"},  // both support the menu: the oldest's z
      {0, {0, 0, 0, 0}, "A;B"},     // the second does not: position only
      {4, {0, 3, 0, 0}, ""},        // the oldest does not: the nearest earlier one that does
  };
  for (const Case& c : cases) {
    // ResetTerrain starts laying from this position, so with two segments shown, start 2 gives C
    // and D. Start 4 gives E and F, neither of which supports the menu, so the saved position
    // falls back to D at 3.
    Modules::indexRunTerrain = c.start;
    t->ResetTerrain();
    PointRunTerrain p = t->GetPointRunTerrain();
    EXPECT_EQ(std::make_tuple(p.x, p.y, p.z, p.w), std::make_tuple(c.want.x, c.want.y, c.want.z, c.want.w)) << c.start;
    EXPECT_EQ(t->listCodeTerrain, c.codes) << c.start;
  }
}

TEST_F(TrackTest, CrashPushBackRecedesTheTrackOnce) {
  for (const char* c : {"A", "B", "C", "D", "E"}) Template(c, 10.0f);
  Pool({{"A", "B", "C", "D", "E"}});
  TerrainController* t = Controller(4);
  t->ResetTerrain();
  float z0 = t->listShowTerrain[0]->transform.position().z;
  Modules::statusGame = StatusGame::over;
  Frames(30);
  EXPECT_TRUE(Modules::runGameOverEffect);
  // Half a second has passed since the crash, and the exact total of 3.25 shows that the push does
  // not keep adding up frame after frame.
  EXPECT_NEAR(t->listShowTerrain[0]->transform.position().z - z0, 3.25f, 1e-3f);
}

TEST_F(TrackTest, PassingEffectIsRateLimited) {
  for (const char* c : {"A", "B", "C", "D", "E"}) Template(c);
  Pool({{"A", "B", "C", "D", "E"}});
  TerrainController* t = Controller(4);
  zv::GameObject* effect = Create("Effect", &templates_->transform);
  zv::GameObject* container = Create("Container");
  t->effectAvatar = effect;
  t->containEffectAvatar = container;
  Run(1.0);
  // Both calls come in the same frame, and the second must leave no further child in the
  // container.
  t->CreateEffectAvatar(nullptr, "x");
  t->CreateEffectAvatar(nullptr, "x");
  EXPECT_EQ(container->transform.childCount(), 1u);
  Run(1.1);
  EXPECT_EQ(container->transform.childCount(), 0u) << "an effect lives 1 s";
}

}  // namespace
}  // namespace zvtest
