// The bonus sequence across the track and the runner: the preview's speed ramp,
// the run's speed back after the flip, and the end of the road held until the
// covering panel shows "BGEffectBonusRoadShow".
#include <gtest/gtest.h>

#include <memory>

#include "track/items_fixture.h"
#include "platform/anim/animator.h"
#include "runner/runner_scene.h"
#include "track/create_pool_terrains.h"
#include "track/terrain_controller.h"
#include "track/terrain_information.h"

namespace {

// Checks the bonus road at both ends. The first fixture fills a small terrain pool and lets a
// TerrainController play the preview up to the flip, while the tests sample the speed. The second
// puts a real runner on the road, ends the road and switches the covering panel's animation by
// hand, counting the requests for new scenery. Track, runner and tests share their state through
// Modules, so the tests that loop over cases set up and tear down the fixture for each one.
class BonusStreamTest : public itemstest::ItemsTest {
 protected:
  TerrainController* stream = nullptr;
  // A normal scene of 6 codes and a bonus road of `roadLength` codes, 10 units each.
  void Build(int roadLength) {
    zv::GameObject* templates = Create("Templates");
    // An inactive parent keeps the templates out of play, as they only serve as sources for the
    // pool.
    templates->SetActive(false);
    std::vector<zv::Ref<zv::GameObject>> list;
    std::vector<std::string> normal, road;
    auto add = [&](const std::string& code) {
      zv::GameObject* go = Create(code.c_str(), &templates->transform);
      auto* info = go->AddComponent<TerrainInformation>();
      info->codeTerrain = code;
      info->lengthTerrain = 10.0f;
      list.push_back(go);
    };
    for (int i = 0; i < 6; ++i) normal.push_back("N" + std::to_string(i));
    for (int i = 0; i < roadLength; ++i) road.push_back("R" + std::to_string(i));
    for (const auto& c : normal) add(c);
    for (const auto& c : road) add(c);
    zv::GameObject* poolObject = Create("Pool");
    auto* pool = poolObject->AddComponent<CreatePoolTerrains>();
    pool->listTypeTerrain = list;
    // The order matters: the normal scene becomes index 0 and the road index 1, the numbers given
    // to the controller below.
    pool->listSceneTerrain.emplace_back(normal);
    pool->listSceneTerrain.emplace_back(road);
    Modules::poolTerrains = poolObject;
    // The pool takes several frames to fill, so the controller is created only after it reports
    // done.
    pool->CallStart();
    while (!pool->Done()) Frames(1, 0.02);
    stream = Create("MainCamera")->AddComponent<TerrainController>();
    stream->maxShowTerrainFront = stream->maxShowTerrainBack = 4;
    stream->Bind();
    stream->listIndexScenesNormal = {0};
    stream->listIndexScenesBonus = {1};
    stream->ResetTerrain();
    Modules::statusGame = StatusGame::bonusEffect;
    Modules::useBonus = true;
    Modules::runAffterDownBonus = true;
  }
  void TearDown() override {
    ItemsTest::TearDown();
  }
};

TEST_F(BonusStreamTest, PreviewStandsForOnePointFiveSecondsThenRampsToTenPointFive) {
  Build(60);  // long enough that the preview does not reach the road's start
  Modules::speedGame = 6.0f;
  stream->SetBonusScene();
  // Sampled in the middle of each 0.25 s tick so no sample sits on a tick.
  double t = 0;
  // Takes absolute times and runs only the difference, so the checks can be written as points on
  // one timeline.
  auto runTo = [&](double when) {
    Run(when - t, 0.005);
    t = when;
  };
  runTo(0.1);
  EXPECT_FLOAT_EQ(Modules::speedGame, 0.0f);
  runTo(1.4);
  EXPECT_FLOAT_EQ(Modules::speedGame, 0.0f) << "still for timeShowChest";
  for (int tick = 1; tick <= 14; ++tick) {
    // Tick 1 is sampled at 1.625 s and expects 0.75; tick 14 at 1.5 + 3.25 + 0.125 = 4.875 s
    // expects 10.5.
    runTo(1.5 + 0.25 * (tick - 1) + 0.125);
    EXPECT_NEAR(Modules::speedGame, 0.75f * tick, 1e-4f) << "tick " << tick;
  }
  // Without a cap, further ticks would have taken the speed past 16 by now.
  runTo(7.0);
  EXPECT_NEAR(Modules::speedGame, 10.5f, 1e-4f) << "stays at 10.5";
  EXPECT_FALSE(Modules::startBonusRoad);
}

TEST_F(BonusStreamTest, TheFlipGivesBackTheSpeedTheRunHadBeforeTheRoad) {
  // One speed below the first ramp step of 0.75, one inside the ramp, one equal to its top and one
  // above it.
  for (float before : {0.5f, 8.0f, 10.5f, 23.0f}) {
    SCOPED_TRACE(before);
    SetUp();
    Build(7);
    // Must be set before SetBonusScene, since the preview then overwrites the speed, starting from
    // 0.
    Modules::speedGame = before;
    stream->SetBonusScene();
    // The limit turns a preview that never reaches the road into a failed assertion instead of an
    // endless loop.
    for (int i = 0; i < 1200 && !Modules::startBonusRoad; ++i) Frames(1);
    ASSERT_TRUE(Modules::startBonusRoad);
    EXPECT_FLOAT_EQ(Modules::speedGame, before);
    // Two seconds span eight preview ticks of 0.25 s, enough for a leftover one to change the
    // speed.
    Run(2.0);
    EXPECT_FLOAT_EQ(Modules::speedGame, before) << "no preview tick is left pending";
    TearDown();
  }
}

// The end of the road on a real runner.
class BonusEndTest : public RunnerTest {
 protected:
  zv::Animator* cover = nullptr;
  int newScenes = 0;
  void SetUp() override {
    RunnerTest::SetUp();
    newScenes = 0;
    zvtest::AddRunnerEntries(zvtest::Calls());
    zv::GameObject* panel = Create("PanelBGEffectBonus");
    auto controller = std::make_shared<zv::AnimatorController>();
    // Neither state has a clip; the test picks the moment of covering itself by playing the second
    // state by name.
    controller->states = {{"Hidden", nullptr, 1, false}, {"BGEffectBonusRoadShow", nullptr, 1, false}};
    cover = panel->AddComponent<zv::Animator>();
    cover->controller = controller;
    panel->SetActive(false);
    Modules::panelBGEffectBonus = panel;
    // Counts only calls with index -1, the request to go back to the earlier scenery.
    zvtest::Calls().setNewScene = [this](int index) { newScenes += index == -1; };
  }
};

TEST_F(BonusEndTest, TheRoadEndsOnlyOnceThePanelCoversTheScreen) {
  struct Case {
    const char* what;
    int typeAni;
  } cases[] = {{"fell off", 0}, {"crashed", 1}, {"opened a chest", 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    hero->RunFunctionItem(TypeItems::roadBonus, 0, false);  // onto the road
    Modules::statusGame = StatusGame::play;
    // Cleared here so that finding it true later proves the end of the road set it.
    Modules::runAffterDownBonus = false;
    hero->SetDownBonusRoad(c.typeAni);
    EXPECT_EQ(Modules::statusGame, StatusGame::bonusEffect);
    EXPECT_TRUE(Modules::panelBGEffectBonus->activeSelf());
    // The panel is active but has not played the covering state, and being active alone must not
    // end the road.
    Run(1.0);
    EXPECT_TRUE(Modules::useBonus) << "the screen is not covered yet";
    EXPECT_EQ(newScenes, 0);
    cover->Play("BGEffectBonusRoadShow");
    Frames(1);
    // The runner has to notice the new state within about this time.
    Run(0.12);
    EXPECT_FALSE(Modules::useBonus);
    EXPECT_EQ(Modules::statusGame, StatusGame::play);
    EXPECT_FALSE(hero->overBonusRoad);
    EXPECT_TRUE(Modules::runAffterDownBonus);
    EXPECT_TRUE(Modules::allowUseHoverbike);
    EXPECT_EQ(newScenes, 1) << "back to the scenery before the road";
    EXPECT_EQ(hero->numberLaneNew, 0);
    EXPECT_NEAR(Pos().x, 0.0f, 1e-3f);
    EXPECT_GT(Pos().y, 10.0f) << "dropped from high above the middle lane";
    Run(3.0);
    EXPECT_EQ(newScenes, 1) << "the poll stops once it has acted";
    TearDown();
  }
}

}  // namespace
