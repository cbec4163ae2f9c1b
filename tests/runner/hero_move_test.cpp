// The runner's motion: lane changes and the input queue, jumps, rolls, holds at the
// top, the sneaker ceiling test, the hoverbike ceiling test and the ground probe.
#include "runner_scene.h"

#include "platform/time/time.h"

using zv::Vec3;

// Drives the runner through its move methods, advances the game with Frames or Run, and then reads
// its state fields and its body. Lanes are numbered -1, 0 and 1, with the side lanes 5 units from
// the middle. A swipe made during another move waits in addMoreMove, which holds a single value: 1
// for left, 2 for right, 3 for up. Speed, power-ups and the tutorial are static fields of Modules,
// so loops over cases put back what they switched on before the next case.
TEST_F(RunnerTest, SwipesDuringALaneChangeQueueOnlyTheLater) {
  hero->MoveLeft(true);
  Frames(5);
  // The lane change must still be under way here, or the next swipes would run at once instead of
  // being queued.
  ASSERT_FALSE(hero->doneMoveLeftRight);
  hero->MoveLeft(true);  // would be skipped at the edge and stay queued
  hero->MoveRight(true);
  EXPECT_EQ(hero->addMoreMove, 2);
  Run(6.0);
  // The right swipe ran after arriving in lane -1: back in the middle lane.
  EXPECT_EQ(hero->numberLaneOld, 0);
  EXPECT_NEAR(Pos().x, 0.0f, 1e-4f);
  EXPECT_EQ(hero->addMoreMove, 0);
}

TEST_F(RunnerTest, QueuedSwipeStartsAsSoonAsTheLaneChangeEnds) {
  hero->MoveRight(true);
  Frames(3);
  hero->MoveUp(true);
  bool jumpedInLane1 = false;
  // The limit of 300 frames turns a lost swipe into a failed check instead of an endless loop.
  for (int i = 0; i < 300 && !jumpedInLane1; ++i) {
    Frames(1);
    if (hero->mesStartJump) jumpedInLane1 = hero->numberLaneOld == 1;
  }
  EXPECT_TRUE(jumpedInLane1);
}

TEST_F(RunnerTest, LeftSwipeInTheLeftmostLane) {
  struct Case {
    const char* what;
    const char* guide;
    bool rocket;
    bool moves;
  } cases[] = {{"plain", "NO", false, true}, {"tutorial", "YES", false, false}, {"jetpack", "NO", true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    hero->ReStart();
    // Both lane numbers and the x position have to agree for the runner to stand properly in the
    // left lane.
    hero->numberLaneOld = hero->numberLaneNew = -1;
    heroObject->transform.SetPosition(Vec3(-5, Pos().y, 0));
    Modules::gameGuide = c.guide;
    Modules::useRocket = c.rocket;
    Modules::stepGuide = 1;  // the tutorial step that does not match a left swipe
    hero->MoveLeft(false);
    EXPECT_EQ(hero->mesStartMove, c.moves);
    if (c.moves) {
      // The plain swipe really starts a move towards -2, one step beyond the leftmost lane.
      EXPECT_EQ(hero->numberLaneNew, -2);
    }
    Modules::useRocket = false;
    hero->mesStartMove = false;
    hero->doneMoveLeftRight = true;
  }
  // A queued left swipe at the edge is not executed and stays queued.
  Modules::gameGuide = "NO";
  hero->ReStart();
  hero->numberLaneOld = hero->numberLaneNew = -1;
  // The same swipe taken from the queue is treated differently from the direct one in the plain
  // case above.
  hero->addMoreMove = 1;
  hero->AutoControlLast();
  EXPECT_FALSE(hero->mesStartMove);
  EXPECT_EQ(hero->addMoreMove, 1);
}

TEST_F(RunnerTest, JumpRefusedWhileAirborneAllowedWhileRollingOrFallingOffALedge) {
  hero->MoveUp(false);
  Frames(10);
  ASSERT_TRUE(hero->mesStartJump);
  float target = hero->maxHeightJump;
  hero->MoveUp(true);
  EXPECT_EQ(hero->addMoreMove, 3);
  // An unchanged target shows that the refused jump was not aimed again from the height already
  // reached.
  EXPECT_FLOAT_EQ(hero->maxHeightJump, target);
  // Without this the queued jump would start after landing, and the check below could see a second
  // jump.
  hero->addMoreMove = 0;
  Run(6.0);
  ASSERT_TRUE(hero->doneJumpHero);

  // Rolling: the jump starts at once and ends the roll.
  hero->MoveDown(false);
  ASSERT_TRUE(hero->isDown);
  hero->MoveUp(false);
  EXPECT_TRUE(hero->mesStartJump);
  EXPECT_FALSE(hero->isDown);
  Run(6.0);
  ASSERT_TRUE(hero->doneJumpHero);

  // Falling off a ledge: not a jump, so a jump is allowed.
  heroObject->transform.SetPosition(Vec3(0, 8, 0));
  // The fall is set up by hand, with no jump started, which is what separates it from the refused
  // case above.
  hero->checkFalling = true;
  hero->SetAniFalling();
  Frames(5);
  ASSERT_GT(Pos().y, 1.0f);
  hero->MoveUp(false);
  EXPECT_TRUE(hero->mesStartJump);
}

TEST_F(RunnerTest, RollInMidJumpCancelsTheJumpWithADownwardKick) {
  // A speed other than 1 makes the factor visible in the kick: 20 * 1.2 = 24, times numSpeedAct.
  Modules::speedGame = 1.2f;
  hero->MoveUp(false);
  Frames(10);
  ASSERT_TRUE(hero->mesStartJump);
  hero->MoveDown(false);
  EXPECT_FALSE(hero->mesStartJump);
  EXPECT_TRUE(hero->doneJumpHero);
  EXPECT_TRUE(Body()->useGravity);
  // Read before another frame runs, so gravity has not yet changed the velocity.
  EXPECT_NEAR(Body()->velocity().y, -20.0f * 1.2f * hero->numSpeedAct, 1e-4f);
  EXPECT_FLOAT_EQ(hero->myCollider->transform.localScale.y, hero->originScaleY * 0.5f);
  // Halving the offset along with the scale shrinks the collider towards the runner's origin
  // instead of towards its own centre.
  EXPECT_FLOAT_EQ(hero->myCollider->transform.localPosition.y, hero->originPointY * 0.5f);
  EXPECT_EQ(hero->mesAniRunNow, TypeAniRun::downNormal);
  // The roll ends with its clip; the collider is whole again.
  Run(1.5);
  EXPECT_FALSE(hero->isDown);
  EXPECT_FLOAT_EQ(hero->myCollider->transform.localScale.y, hero->originScaleY);
}

TEST_F(RunnerTest, HoldAtTheTopOfAJump) {
  struct Case {
    const char* what;
    bool power, jumper;
    float hold;
  } cases[] = {{"normal", false, false, 0.2f}, {"sneakers", true, false, 0.5f}, {"trampoline", false, true, 2.2f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Modules::usePower = c.power;
    Modules::useJumper = c.jumper;
    hero->JumpHero();
    // -1 means not seen yet; the loop stops when the fall begins or after 30 seconds of frames.
    float top = -1, fall = -1;
    for (int i = 0; i < 60 * 30 && fall < 0; ++i) {
      Frames(1);
      if (top < 0 && Pos().y >= hero->maxHeightJump - 1e-4f) top = zv::Time::time;
      if (top >= 0 && hero->checkFalling) fall = zv::Time::time;
    }
    ASSERT_GE(top, 0);
    ASSERT_GE(fall, 0);
    // Both times are sampled once a frame, hence the tolerance of one and a half frames, 0.025 s.
    EXPECT_NEAR(fall - top, c.hold, 1.5f / 60.0f);
    Modules::usePower = Modules::useJumper = false;
    Run(6.0);
  }
}

TEST_F(RunnerTest, SneakerJumpNeedsHeadRoom) {
  Modules::usePower = true;
  struct Case {
    const char* what;
    float roofBottom;  // < 0: no roof
    float height;
  } cases[] = {{"open sky", -1, 7.0f}, {"high roof", 12.0f, 7.0f}, {"low roof", 9.0f, 5.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    zv::GameObject* roof = nullptr;
    // The slab is 1 thick and placed by its centre, so half a unit is added: an underside at 9
    // needs a centre at 9.5.
    if (c.roofBottom > 0) roof = Ground(0, c.roofBottom + 0.5f, 0, 30, 1, 30);
    Frames(2);
    float y0 = Pos().y;
    hero->JumpHero();
    // JumpHero sets the target height at once, so the climb need not be played. The lines below
    // break the jump off by hand.
    EXPECT_NEAR(hero->maxHeightJump - y0, c.height, 1e-4f);
    hero->mesStartJump = false;
    hero->doneJumpHero = true;
    hero->SetRigibodyNormal();
    if (roof) zv::Destroy(roof);
    Run(2.0);
  }
}

TEST_F(RunnerTest, HoverbikeCeilingTest) {
  struct Case {
    const char* what;
    int layer;  // < 0: nothing overhead
    // The first two rows start from the opposite of the expected value, so the test has to change
    // it. The last row stays false where open sky gives true: the object is not taken for open
    // sky.
    bool before, after;
  } cases[] = {{"open sky", -1, false, true},
               {"roof", art::Layers::kTerrain, true, false},
               {"default-layer object", art::Layers::kDefault, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    zv::GameObject* roof = nullptr;
    if (c.layer >= 0) {
      roof = Ground(0, 12, 0, 30, 1, 30);
      roof->layer = c.layer;
    }
    Frames(2);
    Modules::allowUseHoverbike = c.before;
    Run(0.55);  // the first test runs 0.5 s after the restart's schedule
    hero->CheckCeintBlock();
    EXPECT_EQ(Modules::allowUseHoverbike, c.after);
    if (roof) zv::Destroy(roof);
    Frames(2);
  }
}

TEST_F(RunnerTest, GroundNearTheMiddleLane) {
  struct Case {
    const char* what;
    bool block, neverDestroy;
    // The block is 3 high and centred at 1.5, so its top is at 3. That height counts only with
    // neverDestroy set; otherwise the ground at 0 is returned.
    float ground;
  } cases[] = {{"plain ground", false, false, 0.0f}, {"obstacle on top", true, false, 0.0f},
               {"run-onto roof", true, true, 3.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    zv::GameObject* b = nullptr;
    if (c.block) {
      BarrierFacts f;
      f.neverDestroy = c.neverDestroy;
      b = Obstacle(Vec3(0, 1.5f, 0), Vec3(3, 3, 3), f);
    }
    // The runner waits in the right lane, 10 up, while the result must describe the middle lane.
    heroObject->transform.SetPosition(Vec3(5, 10, 0));
    // No frame runs between the move and the query, so physics has to be given the new positions
    // explicitly.
    zv::Physics::SyncTransforms();
    EXPECT_NEAR(hero->GetGroundNear(), c.ground, 1e-3f);
    if (b) zv::Destroy(b);
    heroObject->transform.SetPosition(Vec3(0, 0.05f, 0));
    Frames(2);
  }
}

TEST_F(RunnerTest, FirstRunTutorialStepsInOrder) {
  Modules::gameGuide = "YES";
  Modules::stepGuide = 0;
  zv::GameObject* panel = Create("Guide");
  zv::GameObject* arrow = Create("ArrowGuide", &panel->transform);
  Modules::panelGameGuide = panel;
  hero->MoveRight(false);  // does not match step 0: carried out, no advance
  EXPECT_EQ(Modules::stepGuide, 0);
  // Lets the move finish, so the next swipe is carried out directly instead of being queued.
  Run(4.0);
  hero->MoveLeft(false);
  EXPECT_EQ(Modules::stepGuide, 1);
  // The arrow already points for the step that now waits: 180 degrees for step 1, and later 90 for
  // step 3.
  EXPECT_NEAR(arrow->transform.localEulerAngles().z, 180.0f, 1e-3f);
  Run(4.0);
  hero->MoveRight(false);
  EXPECT_EQ(Modules::stepGuide, 2);
  Run(4.0);
  hero->MoveUp(false);
  EXPECT_EQ(Modules::stepGuide, 3);
  EXPECT_NEAR(arrow->transform.localEulerAngles().z, 90.0f, 1e-3f);
  Run(4.0);
  hero->MoveDown(false);
  EXPECT_EQ(Modules::gameGuide, "NO");
  EXPECT_FALSE(arrow->activeSelf());
  // The arrow disappears at once, but the panel closes after a delay that must be over within 1.1
  // s.
  Run(1.1);
  EXPECT_FALSE(panel->activeSelf());
}

TEST_F(RunnerTest, RestartPutsTheRunnerInTheMiddleLaneWithAKick) {
  // Leaving the middle lane first makes the return to it observable.
  hero->MoveRight(false);
  Run(3.0);
  ASSERT_EQ(hero->numberLaneOld, 1);
  Modules::speedGame = 1.0f;
  hero->ReStart();
  EXPECT_FLOAT_EQ(Pos().x, 0);
  EXPECT_EQ(hero->numberLaneOld, 0);
  EXPECT_NEAR(Body()->velocity().y, -7.0f * 1.0f * hero->numSpeedAct, 1e-4f);
  EXPECT_EQ(hero->mesAniRunNow, TypeAniRun::runNormal);
  // The restart must also schedule the repeated ceiling test again.
  EXPECT_TRUE(hero->IsInvoking("CheckCeintBlock"));
}

TEST_F(RunnerTest, LeavingThePlayableSpaceEndsTheRun) {
  bool over = false;
  zvtest::Calls().handleGameOver = [&] { over = true; };
  // 11 is well outside the side lanes at 5, and one frame must be enough to notice it.
  heroObject->transform.SetPosition(Vec3(11, 1, 0));
  Frames(1);
  EXPECT_TRUE(over);
  EXPECT_EQ(Modules::statusGame, StatusGame::over);
}
