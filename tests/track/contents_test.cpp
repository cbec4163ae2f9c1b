// Segment contents: set-up rules, the 30-unit exclusion, the jetpack rule, coin
// reveal at 50 units and the warning only in the runner's lane; world look.
#include "track/barrier_controller.h"
#include "track/item_information.h"
#include "track/world_look.h"
#include "track_fixture.h"

namespace zvtest {
namespace {

// Builds single track objects by hand, such as a coin, a barrier, a fence light or the fog, and
// checks how they react to the state of the game. That state lives in the shared static fields of
// Modules, so it has to be written before CallStart, which decides whether a coin or barrier is
// left active. What happens later, such as the reveal of a coin, needs frames, so those tests step
// time with Frames or Run. Tests that depend on the runner's lane or height also set
// Modules::mainCharacter.
class ContentsTest : public TrackTest {
 protected:
  // The reveal switches the Mesh child and not the coin's own object, so Mesh has to be child 0.
  ItemInformation* Coin(float z, float y = 1.0f) {
    zv::GameObject* go = Create("Coin");
    go->transform.localPosition = zv::Vec3{0, y, z};
    Create("Mesh", &go->transform);
    return go->AddComponent<ItemInformation>();
  }
  // lengthBarrier has to be set before CallStart, which judges the barrier by its length and by
  // its near end.
  BarrierController* Barrier(float x, float z, float length) {
    zv::GameObject* go = Create("Barrier");
    go->transform.localPosition = zv::Vec3{x, 0, z};
    auto* b = go->AddComponent<BarrierController>();
    b->lengthBarrier = length;
    return b;
  }
};

// The limit includes 30 itself, as the start case shows. In play a coin is placed even at 5, and
// in over one at 80 is still left out, so in those two states the 30 units do not decide.
TEST_F(ContentsTest, NothingIsPlacedWithin30UnitsAtRunEntry) {
  struct Case {
    StatusGame state;
    float z;
    bool shown;
  } cases[] = {
      {StatusGame::menu, 29, false}, {StatusGame::menu, 31, true},  {StatusGame::start, 30, false},
      {StatusGame::flyScene, 10, false}, {StatusGame::play, 5, true}, {StatusGame::over, 80, false},
  };
  for (const Case& c : cases) {
    Modules::statusGame = c.state;
    ItemInformation* coin = Coin(c.z);
    coin->CallStart();
    EXPECT_EQ(coin->gameObject()->activeSelf(), c.shown) << static_cast<int>(c.state) << " z " << c.z;
    // Obstacles are measured at their near end.
    BarrierController* b = Barrier(0, c.z + 2.5f, 5.0f);
    // The position is the barrier's middle: for z 29 it stands at 31.5, but its near end is 31.5 -
    // 2.5 = 29, so it has to be hidden.
    b->CallStart();
    EXPECT_EQ(b->gameObject()->activeSelf(), c.shown) << static_cast<int>(c.state) << " z " << c.z;
  }
  Modules::statusGame = StatusGame::bonusEffect;
  Modules::useBonus = true;
  ItemInformation* coin = Coin(5);
  coin->CallStart();
  EXPECT_TRUE(coin->gameObject()->activeSelf()) << "the bonus road is set up in full";
}

TEST_F(ContentsTest, JetpackClearsGroundPickupsAndShortObstacles) {
  Modules::statusGame = StatusGame::play;
  Modules::useRocket = true;
  struct Case {
    float length;
    bool shown;
  } cases[] = {{3.0f, false}, {3.5f, true}, {0.6f, false}, {20.0f, true}};
  // The cases close in on the limit from both sides: a length of 3 is cleared and one of 3.5
  // stays.
  for (const Case& c : cases) {
    BarrierController* b = Barrier(0, 60, c.length);
    b->CallStart();
    EXPECT_EQ(b->gameObject()->activeSelf(), c.shown) << c.length;
  }
  ItemInformation* ground = Coin(60);
  ground->CallStart();
  EXPECT_FALSE(ground->gameObject()->activeSelf());
  ItemInformation* air = Coin(60, 18);
  air->heightItem = true;
  air->CallStart();
  EXPECT_TRUE(air->gameObject()->activeSelf());
}

TEST_F(ContentsTest, AlternativeGroupIsSetUpWhenThePickupDoesNotShow) {
  Modules::statusGame = StatusGame::play;
  ItemInformation* coin = Coin(60);
  // A chance of 0 keeps the coin from showing, so the alternative group is taken on every run.
  coin->percentShow = 0;
  zv::GameObject* group = Create("Group");
  group->SetActive(false);
  std::vector<ItemInformation*> inGroup;
  for (int i = 0; i < 3; ++i) {
    zv::GameObject* c = Create("C", &group->transform);
    c->transform.localPosition = zv::Vec3{0, 1, 60.0f + i};
    c->SetActive(false);
    inGroup.push_back(c->AddComponent<ItemInformation>());
  }
  coin->objectOther = group;
  coin->CallStart();
  EXPECT_FALSE(coin->gameObject()->activeSelf());
  EXPECT_TRUE(group->activeSelf());
  // The group and its members began inactive and no frame has run, so both flags can only come
  // from the coin's own CallStart.
  for (ItemInformation* i : inGroup) EXPECT_TRUE(i->startNow && i->gameObject()->activeSelf());
}

TEST_F(ContentsTest, CoinIsRevealedAt50UnitsWithTheAppearEffect) {
  Modules::statusGame = StatusGame::play;
  int effects = 0;
  zvtest::Calls().playEffectCoin = [&](zv::GameObject*) { ++effects; };
  ItemInformation* coin = Coin(80);
  coin->CallStart();
  zv::GameObject* mesh = coin->transform()->GetChild(0)->gameObject();
  EXPECT_FALSE(mesh->activeSelf());
  // The last pass is at z 50, so the mesh has to stay hidden for 30 frames, from 80 down to 51,
  // and show in the very next one.
  for (float z = 80; z > 49; z -= 1) {
    coin->transform()->localPosition.z = z;
    Frames(1, 0.02);
    EXPECT_EQ(mesh->activeSelf(), z <= 50) << z;
  }
  EXPECT_EQ(effects, 1);
}

TEST_F(ContentsTest, HornAndLightsOnlyInTheRunnersLane) {
  Modules::statusGame = StatusGame::play;
  zv::GameObject* hero = Create("Hero");
  Modules::mainCharacter = hero;
  struct Case {
    float x;
    bool lights;
  } cases[] = {{0, true}, {4.9f, true}, {5.0f, false}, {-10, false}};
  // The runner is at x 0, and the sideways limit of 5 is not included: 4.9 lights up, 5.0 does
  // not.
  for (const Case& c : cases) {
    BarrierController* b = Barrier(c.x, 80, 20);
    b->speedMove = -0.3f;
    zv::GameObject* lights = Create("Lights", b->transform());
    b->listLights = lights;
    b->CallStart();
    EXPECT_FALSE(lights->activeSelf());
    // The barrier drives itself towards the runner. The cap of 200 frames ends the loop if it
    // never moves.
    for (int i = 0; i < 200 && b->transform()->position().z > 40; ++i) Frames(1, 0.02);
    // statusPlay turns true in the other lanes too, so it does not tell whether the lights came
    // on.
    EXPECT_TRUE(b->statusPlay);
    EXPECT_EQ(lights->activeSelf(), c.lights) << c.x;
    b->gameObject()->SetActive(false);
  }
}

TEST_F(ContentsTest, TutorialHidesEveryRandomizableObject) {
  Modules::statusGame = StatusGame::play;
  Modules::gameGuide = "YES";
  ItemInformation* coin = Coin(60);
  BarrierController* b = Barrier(0, 60, 1);
  // In play, objects are placed even at 5 units, so at 60 it is the guide setting "YES" that hides
  // both.
  coin->CallStart();
  b->CallStart();
  EXPECT_FALSE(coin->gameObject()->activeSelf());
  EXPECT_FALSE(b->gameObject()->activeSelf());
}

TEST_F(ContentsTest, CurvatureDriftsWithSpeedAndStopsAtItsBound) {
  Modules::statusGame = StatusGame::play;
  zv::GameObject* go = Create("Curved");
  auto* c = go->AddComponent<CurvedController>();
  CurvedWorldValues values;
  c->myCurved = &values;
  c->minXBend = -1;
  c->maxXBend = 0.05f;
  // Equal ends leave the draw only one possible drift, which makes the numbers below exact.
  c->speedXBend = zv::Vec2{0.01f, 0.01f};
  Modules::speedGame = 2.0f;
  Frames(2, 0.02);  // the first step draws the drift, the second applies it
  // One applied step adds 0.01 times speedGame 2, which is 0.02. Ten more would reach 0.22, so
  // maxXBend has to hold the bend at 0.05.
  EXPECT_NEAR(values.xBend, 0.02f, 1e-6f);
  Frames(10, 0.02);
  EXPECT_FLOAT_EQ(values.xBend, 0.05f);
}

TEST_F(ContentsTest, CurvatureOffAtStartDeactivatesTheController) {
  Modules::curvedWorld = 0;
  zv::GameObject* go = Create("Curved");
  go->AddComponent<CurvedController>();
  Frames(1, 0.02);
  EXPECT_FALSE(go->activeSelf());
}

TEST_F(ContentsTest, FenceLightWithoutYellowAlternatesRedAndGreen) {
  zv::GameObject* go = Create("Fence");
  auto* f = go->AddComponent<ChangeLightFence>();
  // Each light needs a material of its own, because lightNow is compared by pointer. With both
  // left null, it would count as red at all times.
  f->lightRed = std::make_shared<LookMaterial>();
  f->lightGreen = std::make_shared<LookMaterial>();
  f->timeChange = zv::Vec2{1, 1};
  // With a change due every second, the samples fall at 1.5, 2.5, 3.5 and 4.5 seconds, where a
  // small timing error cannot turn the result.
  Run(0.5);  // sample half-way between two changes
  std::vector<bool> red;
  for (int i = 0; i < 4; ++i) {
    Run(1.0);
    red.push_back(f->lightNow == f->lightRed);
  }
  EXPECT_EQ(red, (std::vector<bool>{false, true, false, true}));
}

TEST_F(ContentsTest, HighFogAtMaxHeightIsAtItsMinimum) {
  Modules::statusGame = StatusGame::flyScene;
  zv::GameObject* hero = Create("Hero");
  hero->transform.localPosition = zv::Vec3{0, 60, 0};
  Modules::mainCharacter = hero;
  auto* fog = Create("Fog")->AddComponent<ChangeHeightFog>();
  fog->matBGFakeCity = std::make_shared<LookMaterial>();
  Frames(2, 0.02);
  float start = 0, end = 0;
  world_look::GetFog(start, end);
  EXPECT_FLOAT_EQ(start, 0);
  EXPECT_FLOAT_EQ(end, 30);
  EXPECT_FLOAT_EQ(fog->matBGFakeCity->color.a, 0);
  // The runner is still at height 60 and no frame runs in between, so the end of 130 comes from
  // ResetValue alone.
  fog->ResetValue();
  world_look::GetFog(start, end);
  EXPECT_FLOAT_EQ(end, 130);
}

}  // namespace
}  // namespace zvtest
