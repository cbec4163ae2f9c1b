// The headless scripted run on the shipped sceneries: 60 s of swipes that ends in
// a crash, with its trace (lanes, jumps, rolls, contacts) on stdout.
#include "common/fixture.h"

#include "app/run_demo.h"
#include "state/modules.h"
#include "state/boundary.h"

TEST(RunDemo, ScriptedHeadlessRunEndsInACrash) {
  zv::Engine::ResetForTests();
  Modules::ResetForTests();
  RunDemoOptions o;
  o.headless = true;
  o.scripted = true;
  o.seconds = 60.0;
  EXPECT_EQ(RunRunnerDemo(o), 0);
  EXPECT_EQ(Modules::statusGame, StatusGame::over);
  Boundary::ResetForTests();
  Modules::ResetForTests();
  zv::Engine::ResetForTests();
}
