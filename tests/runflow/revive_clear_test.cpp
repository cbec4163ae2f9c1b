// What a revive clears around the runner: obstacles and pickups within 100 units,
// but never gates, tunnel markers or obstacles marked to stay, nor anything farther.
#include <gtest/gtest.h>

#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "common/flow_fixture.h"
#include "runflow/modules_run.h"
#include "track/barrier_controller.h"
#include "track/barrier_information.h"
#include "track/item_information.h"

namespace {

// The helpers build the two shapes a revive meets. An obstacle is a root whose child part carries
// the collider and facts, while a pickup carries its trigger and its information on one object.
class ReviveClearTest : public zvtest::FlowTest {
 protected:
  zv::GameObject* Place(const char* name, float z) {
    zv::GameObject* g = Create(name);
    g->transform.localPosition = {0, 0.5f, z};
    g->AddComponent<zv::BoxCollider>()->isTrigger = true;
    return g;
  }
  // The root stays at its default position and only the child part is moved to z, so the distance
  // that counts is the part's. The tests then look at the root, which has to go inactive although
  // the collider sits below it.
  zv::GameObject* Barrier(const char* name, float z, bool neverDestroy) {
    zv::GameObject* root = Create(name);
    root->AddComponent<BarrierController>();
    zv::GameObject* part = Create("Part", &root->transform);
    part->transform.localPosition = {0, 0.5f, z};
    part->AddComponent<zv::BoxCollider>();
    auto* info = part->AddComponent<BarrierInformation>();
    // This link leads from the part with the collider to the whole obstacle that has to vanish.
    info->parentBarrier = root;
    info->neverDestroy = neverDestroy;
    return root;
  }
  zv::GameObject* Item(const char* name, float z, TypeItems kind) {
    zv::GameObject* g = Place(name, z);
    g->AddComponent<ItemInformation>()->typeItem = kind;
    return g;
  }
};

// Each row pairs an object with the active state expected after the revive. The train at 20 and
// the coin at 10 go, while the train at 150 and the coin at 140 lie beyond the 100 units and stay.
// The wall, gate and tunnel markers are well inside the range, so only their kind or mark can keep
// them.
TEST_F(ReviveClearTest, ARevivesClearsNearbyObstaclesAndPickupsButKeepsMarkers) {
  zv::GameObject* hero = Create("Runner");
  Modules::mainCharacter = hero;
  struct Case {
    zv::GameObject* object;
    bool staysActive;
  };
  const Case cases[] = {
      {Barrier("Train", 20, false), false},
      {Barrier("Wall", 30, true), true},  // marked never to be cleared
      {Barrier("FarTrain", 150, false), true},
      {Item("Coin", 10, TypeItems::coin), false},
      {Item("Magnet", 40, TypeItems::magnet), false},
      {Item("Gate", 15, TypeItems::nextGate), true},
      {Item("TunnelIn", 25, TypeItems::startTunner), true},
      {Item("TunnelOut", 35, TypeItems::endTunner), true},
      {Item("FarCoin", 140, TypeItems::coin), true},
  };
  Frames(2);
  Modules::statusGame = StatusGame::over;
  // One key covers only a first revive, whose price is 1.
  Modules::totalKey = 1;
  ASSERT_TRUE(ModulesRun::HandleReborn());
  for (const Case& c : cases) EXPECT_EQ(c.object->activeSelf(), c.staysActive) << c.object->name;
}

// With no collider placed, the search finds nothing to clear, and the revive must still return
// true and put the game back into play.
TEST_F(ReviveClearTest, ARevivesWithNothingAroundStillSucceeds) {
  Modules::mainCharacter = Create("Runner");
  Frames(1);
  Modules::statusGame = StatusGame::over;
  Modules::totalKey = 1;
  EXPECT_TRUE(ModulesRun::HandleReborn());
  EXPECT_EQ(Modules::statusGame, StatusGame::play);
}

}  // namespace
