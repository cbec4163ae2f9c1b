// Contacts: classification by the last contact point and the obstacle, stumbles
// with the bounce-back, catches, crashes, the hoverboard taking a hit.
#include "runner_scene.h"

using zv::Vec3;

namespace {
// A contact with `other` at a point given in the runner collider's local space.
zv::Collision ContactAt(HeroController* hero, zv::GameObject* other, Vec3 local) {
  zv::Collision c;
  c.gameObject = other;
  c.collider = other->GetComponent<zv::Collider>();
  zv::ContactPoint first;
  first.point = hero->myCollider->transform.TransformPoint(Vec3(0, 0.5f, 0));  // ignored: not the last
  zv::ContactPoint last;
  last.point = hero->myCollider->transform.TransformPoint(local);
  c.contacts = {first, last};
  return c;
}
}  // namespace

// Each row feeds one made-up contact to the runner and reads only the resulting type. The same
// kind of side contact gives right for an obstacle in the other lane but front for one in the
// runner's own lane, and a wall flag or barrier type can override the plain geometry.
TEST_F(RunnerTest, ContactClassification) {
  BarrierFacts plain, neverFall, wallL, wallR, slow, always;
  neverFall.typeBarrier = TypeBarrier::neverFall;
  wallL.isWallLeft = true;
  wallR.isWallRight = true;
  slow.typeBarrier = TypeBarrier::slowSpeed;
  always.typeBarrier = TypeBarrier::alwaysFall;
  // The obstacle field is its position and height its size along y; local is the contact point in
  // the runner collider's own space, where positive x is right and positive z is ahead.
  struct Case {
    const char* what;
    Vec3 obstacle;
    float height;
    BarrierFacts facts;
    Vec3 local;
    TypeCollider expected;
  } cases[] = {
      {"under the runner on a low box", {0, -0.5f, 2}, 1, plain, {0, -0.5f, 0.3f}, TypeCollider::bottom},
      {"low in front of a tall box", {0, 3, 3}, 6, plain, {0, -0.45f, 0.5f}, TypeCollider::front},
      {"low on a tall run-onto box", {0, 3, 3}, 6, neverFall, {0, -0.45f, 0.5f}, TypeCollider::bottom},
      {"side, other lane", {5, 1, 0}, 2, plain, {0.5f, 0, 0}, TypeCollider::right},
      {"side, own lane", {0.5f, 1, 2}, 2, plain, {-0.5f, 0, 0}, TypeCollider::front},
      {"head-on", {0, 1, 3}, 2, plain, {0, 0, 0.5f}, TypeCollider::front},
      {"head-on run-onto in own lane", {0, 1, 3}, 2, neverFall, {0, 0, 0.5f}, TypeCollider::bottom},
      {"head-on run-onto in next lane", {5, 1, 3}, 2, neverFall, {0, 0, 0.5f}, TypeCollider::front},
      {"behind the runner", {0, 1, -3}, 2, plain, {0, 0, -0.5f}, TypeCollider::bottom},
      {"left wall head-on", {0, 1, 3}, 2, wallL, {0, 0, 0.5f}, TypeCollider::left},
      {"right wall below", {0, -0.5f, 0}, 1, wallR, {0, -0.5f, 0}, TypeCollider::right},
      {"always-fall side", {5, 1, 0}, 2, always, {0.5f, 0, 0}, TypeCollider::front},
      {"always-fall left wall", {5, 1, 0}, 2, [&] { BarrierFacts f = always; f.isWallLeft = true; return f; }(),
       {0.5f, 0, 0}, TypeCollider::left},
      {"slow-down", {0, 1, 3}, 2, slow, {0, 0, 0.5f}, TypeCollider::slower},
  };
  // Flying power-ups stop every reaction after the classification.
  Modules::useJumper = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    zv::GameObject* o = Obstacle(c.obstacle, Vec3(2, c.height, 2), c.facts);
    hero->OnCollisionEnter(ContactAt(hero, o, c.local));
    EXPECT_EQ(hero->typeCollider, c.expected);
    // The old obstacle is removed and a frame passes before the next row, so that boxes do not
    // pile up around the runner.
    zv::Destroy(o);
    Frames(1);
  }
  // No contact point: front; an object without a description never kills.
  Modules::useJumper = false;
  zv::GameObject* bare = Create("Bare");
  bare->AddComponent<zv::BoxCollider>();
  zv::Collision none;
  none.gameObject = bare;
  // This contact has no collider and an empty list of points, so the classification has to cope
  // without a last point.
  hero->OnCollisionEnter(none);
  EXPECT_EQ(hero->typeCollider, TypeCollider::front);
  EXPECT_EQ(Modules::statusGame, StatusGame::play);
}

// The runner starts in the middle lane and moves right into a box at x = 5. It must be thrown back
// to x = 0 with the track halted during the bounce and released afterwards, and the run goes on.
TEST_F(RunnerTest, SideHitIsAStumbleWithTheTrackStoppedAndALookBack) {
  // At 2 the pursuer is far enough away for a stumble; at 1 the same stumble would be a catch.
  Modules::distanceEnemy = 2;
  Obstacle(Vec3(5, 1.5f, 0), Vec3(2, 3, 6));
  hero->MoveRight(true);
  float minSpeed = 1.0f;
  bool bouncing = false;
  // doneBackHero is true before the hit as well as after the bounce, so the loop may stop only
  // once it has seen it false. The limit of 240 frames keeps a missing collision from looping
  // forever, and the check below then fails.
  for (int i = 0; i < 240; ++i) {
    Frames(1);
    if (!hero->doneBackHero) {
      bouncing = true;
      minSpeed = std::min(minSpeed, Modules::speedAddMoreUse);
    }
    if (bouncing && hero->doneBackHero) break;
  }
  ASSERT_TRUE(bouncing);
  EXPECT_EQ(hero->typeCollider, TypeCollider::right);
  EXPECT_FLOAT_EQ(minSpeed, 0.0f);  // speedSlowCollider: the track stands still
  EXPECT_FLOAT_EQ(Modules::speedAddMoreUse, 1.0f);
  EXPECT_NEAR(Pos().x, 0.0f, 1e-4f);
  EXPECT_EQ(Modules::distanceEnemy, 1);
  EXPECT_TRUE(hero->mesAniRunNow == TypeAniRun::seeSideLeft || hero->mesAniRunNow == TypeAniRun::seeSideRight);
  EXPECT_EQ(Modules::statusGame, StatusGame::play);
  // The pursuer falls back after timeFarEnemy seconds.
  Run(Modules::timeFarEnemy + 0.2);
  EXPECT_EQ(Modules::distanceEnemy, 2);
}

// Both rounds start with the pursuer at 1. The board is used up in place of the run and pushes the
// pursuer back to 2, while without it the run is over and the revive offer follows.
TEST_F(RunnerTest, StumbleWhileThePursuerIsCloseIsACatchUnlessTheBoardTakesIt) {
  zv::GameObject* box = Create("SaveMe");
  box->SetActive(false);
  Modules::mesSaveMeBox = box;
  for (bool board : {true, false}) {
    SCOPED_TRACE(board ? "hoverboard" : "no hoverboard");
    // The state is set again in each round, so the result does not depend on the round before it.
    Modules::statusGame = StatusGame::play;
    Modules::distanceEnemy = 1;
    Modules::useSkis = board;
    hero->ColliderObjectSlowSpeed();
    if (board) {
      EXPECT_FALSE(Modules::useSkis);
      EXPECT_EQ(Modules::distanceEnemy, 2);
      EXPECT_EQ(Modules::statusGame, StatusGame::play);
    } else {
      EXPECT_EQ(Modules::statusGame, StatusGame::over);
      EXPECT_EQ(hero->statusHero, StatusHero::fallC);
      EXPECT_EQ(hero->mesAniRunNow, TypeAniRun::dieCatch);
      // The two waits enclose the moment of the offer between 1.9 and 2.1 s.
      Run(1.9);
      EXPECT_FALSE(box->activeSelf());
      Run(0.2);
      EXPECT_TRUE(box->activeSelf());  // the revive offer, 2 s after the catch
    }
  }
}

// Each kind of crash has its own status and clip. The offer is checked 0.1 s before and 0.1 s
// after its delay, so a front crash must show it between 0.9 and 1.1 s.
TEST_F(RunnerTest, CrashKindsAndTheirReviveDelay) {
  zv::GameObject* box = Create("SaveMe");
  Modules::mesSaveMeBox = box;
  struct Case {
    TypeFalling kind;
    StatusHero status;
    TypeAniRun clip;
    float delay;
  } cases[] = {{TypeFalling::front, StatusHero::fallA, TypeAniRun::dieFront, 1.0f},
               {TypeFalling::back, StatusHero::fallA, TypeAniRun::dieBack, 1.0f},
               {TypeFalling::backScene, StatusHero::fallB, TypeAniRun::dieBackScene, 2.0f},
               {TypeFalling::policeCatch, StatusHero::fallC, TypeAniRun::dieCatch, 2.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    box->SetActive(false);
    Modules::statusGame = StatusGame::play;
    // The runner still lies in the previous crash, so it is restarted before the next kind is
    // tried.
    hero->ReStart();
    hero->ColliderWithBarrier(c.kind);
    EXPECT_EQ(hero->statusHero, c.status);
    EXPECT_EQ(hero->mesAniRunNow, c.clip);
    // A crash has to cancel this pending call, or it could still run while the runner is down.
    EXPECT_FALSE(hero->IsInvoking("CheckCeintBlock"));
    Run(c.delay - 0.1);
    EXPECT_FALSE(box->activeSelf());
    Run(0.2);
    EXPECT_TRUE(box->activeSelf());
  }
  // The offer is not shown when the state changed meanwhile.
  box->SetActive(false);
  Modules::statusGame = StatusGame::play;
  // The crash schedules the offer for 1 s later; putting the state back to play before then must
  // make the delayed step do nothing, even after 1.2 s.
  hero->ColliderWithBarrier(TypeFalling::front);
  Modules::statusGame = StatusGame::play;
  Run(1.2);
  EXPECT_FALSE(box->activeSelf());
}

// With a range of 80 the obstacle at 70 is cleared and the one at 90 stays. The one at 20 is well
// inside but marked never to be destroyed, so it stays too.
TEST_F(RunnerTest, HoverboardClearsObstaclesWithinRebornRange) {
  Modules::speedGame = 0.8f;  // range 100 x 0.8 = 80
  BarrierFacts f;
  // The roots are separate objects linked only through parentBarrier, so their active state shows
  // that the clearing acts on the whole obstacle and not just on the box it finds.
  zv::GameObject* nearRoot = Create("NearRoot");
  zv::GameObject* farRoot = Create("FarRoot");
  zv::GameObject* keepRoot = Create("KeepRoot");
  f.parentBarrier = nearRoot;
  Obstacle(Vec3(0, 1, 70), Vec3(2, 2, 2), f);
  f.parentBarrier = farRoot;
  Obstacle(Vec3(0, 1, 90), Vec3(2, 2, 2), f);
  f.parentBarrier = keepRoot;
  // The mark is set after the first two obstacles are built, so only the third one carries it.
  f.neverDestroy = true;
  Obstacle(Vec3(0, 1, 20), Vec3(2, 2, 2), f);
  Frames(2);
  Modules::useSkis = true;
  Modules::distanceEnemy = 1;
  // This head-on obstacle only triggers the hit that uses up the board.
  zv::GameObject* front = Obstacle(Vec3(0, 1, 1.5f), Vec3(2, 2, 1), {});
  hero->OnCollisionEnter(ContactAt(hero, front, Vec3(0, 0, 0.5f)));
  EXPECT_FALSE(nearRoot->activeSelf());
  EXPECT_TRUE(farRoot->activeSelf());
  EXPECT_TRUE(keepRoot->activeSelf());
  EXPECT_FALSE(Modules::useSkis);
  EXPECT_EQ(Modules::distanceEnemy, 2);
  EXPECT_EQ(Modules::statusGame, StatusGame::play);
}

// A contact on the right with a wall that supports the board starts a ride instead of a stumble:
// the jump state begins, sideways moves are blocked and the clip for the right wall plays.
TEST_F(RunnerTest, WallRideOnTheHoverboard) {
  Modules::useSkis = true;
  BarrierFacts wall;
  wall.supportSkis = true;
  zv::GameObject* o = Obstacle(Vec3(5, 1, 0), Vec3(2, 2, 6), wall);
  hero->OnCollisionEnter(ContactAt(hero, o, Vec3(0.5f, 0, 0)));
  EXPECT_EQ(hero->handleJumpSkisWall, 2);
  EXPECT_EQ(hero->mesAniRunNow, TypeAniRun::wallRightSkis);
  EXPECT_TRUE(hero->mesStartJump);
  EXPECT_TRUE(hero->stopMoveLeftRight);
  EXPECT_EQ(Modules::statusGame, StatusGame::play);
}

// With the pursuer at 2 a single side hit would only be a stumble. BackHero starts a bounce first,
// and a second side hit before it is done ends the run with the fallB status.
TEST_F(RunnerTest, SideHitDuringABounceBackIsABackSceneCrash) {
  Modules::distanceEnemy = 2;
  zv::GameObject* o = Obstacle(Vec3(5, 1, 0), Vec3(2, 2, 6));
  hero->BackHero(1.0f);
  hero->OnCollisionEnter(ContactAt(hero, o, Vec3(0.5f, 0, 0)));
  EXPECT_EQ(hero->statusHero, StatusHero::fallB);
  EXPECT_EQ(Modules::statusGame, StatusGame::over);
}
