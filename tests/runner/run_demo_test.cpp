// The headless scripted run of the demo road: 60 s of swipes that ends in a crash,
// with its trace on stdout.
#include "common/fixture.h"

#include "runner/hero_world.h"
#include "runner/run_demo.h"
#include "state/modules.h"

TEST(RunDemo, ScriptedHeadlessRunEndsInACrash) {
  zv::Engine::ResetForTests();
  Modules::ResetForTests();
  RunDemoOptions o;
  o.headless = true;
  o.scripted = true;
  o.seconds = 60.0;
  EXPECT_EQ(RunRunnerDemo(o), 0);
  EXPECT_EQ(Modules::statusGame, StatusGame::over);
  HeroWorld::ResetForTests();
  Modules::ResetForTests();
  zv::Engine::ResetForTests();
}
