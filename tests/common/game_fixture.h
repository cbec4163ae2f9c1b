// The fixture of the game's own tests: a fresh engine (EngineTest) with the quiet
// boundary table installed, so a part of the game runs alone without the scenes.
#pragma once
#include "common/fixture.h"
#include "common/test_boundary.h"

namespace zvtest {

class GameTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    InstallQuietBoundary();
  }
  void TearDown() override {
    EngineTest::TearDown();
    Boundary::ResetForTests();
  }
};

}  // namespace zvtest
