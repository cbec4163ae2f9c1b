// The collapsing tile of the bonus road: who triggers it, and its dip, recovery and fall.
#include <gtest/gtest.h>

#include "art/layers.h"
#include "items_fixture.h"
#include "platform/physics/physics.h"
#include "track/bonus_road_down.h"

namespace {

// Drives a BonusRoadDown tile by calling OnCollisionEnter with a hand-made Collision, so no
// physics contact is needed, then lets game time run and reads the tile's height. Only an object
// on the WQJ-Hero layer can trigger it, at the chance in percentPlay. Once triggered, the tile
// dips, comes back up and then falls. Switching its object off and on makes it ready again.
class BonusRoadDownTest : public itemstest::ItemsTest {
 protected:
  zv::Collision ContactWith(zv::GameObject* other) {
    zv::Collision c;
    c.gameObject = other;
    return c;
  }
};

TEST_F(BonusRoadDownTest, TriggeredOnlyByTheRunnerAtItsChance) {
  zv::GameObject* hero = Create("Hero");
  hero->layer = art::Layers::NameToLayer("WQJ-Hero");
  ASSERT_GE(hero->layer, 0);
  zv::GameObject* crate = Create("Crate");
  struct Case {
    int percentPlay;
    bool runner;
    bool triggered;
  } cases[] = {{0, true, false}, {100, true, true}, {100, false, false}};
  for (const Case& c : cases) {
    BonusRoadDown* tile = Create("Tile")->AddComponent<BonusRoadDown>();
    tile->percentPlay = c.percentPlay;
    // Twenty contacts give a zero chance, or the crate, twenty tries at setting statusRun, so a
    // rare false trigger is more likely to show.
    for (int i = 0; i < 20; ++i) tile->OnCollisionEnter(ContactWith(c.runner ? hero : crate));
    EXPECT_EQ(tile->statusRun, c.triggered) << c.percentPlay;
    Run(4.0);
    const float y = tile->transform()->position().y;
    if (c.triggered) EXPECT_LT(y, -100.0f) << "collapsed";
    else EXPECT_FLOAT_EQ(y, 0.0f) << "never moves";
  }
}

TEST_F(BonusRoadDownTest, DipRecoverThenCollapseWhileTheTrapIsOpen) {
  zv::GameObject* hero = Create("Hero");
  hero->layer = art::Layers::NameToLayer("WQJ-Hero");
  zv::GameObject* tileObject = Create("Tile");
  BonusRoadDown* tile = tileObject->AddComponent<BonusRoadDown>();
  tile->timeFall = {0.3f, 0.3f};
  tile->OnCollisionEnter(ContactWith(hero));
  const double dt = 0.01;
  // The checks come 0.2, 0.65, 1.05 and 3.25 seconds after the contact: in the dip, back near
  // height 0, with the trap open, and near -140 with it closed again.
  Run(0.2, dt);
  const float dip = tileObject->transform.position().y;
  EXPECT_NEAR(dip, -3.2f, 0.2f);
  Run(0.45, dt);
  EXPECT_NEAR(tileObject->transform.position().y, 0.0f, 0.3f) << "recovered";
  EXPECT_FALSE(tile->GetStatusTrap());
  Run(0.4, dt);
  EXPECT_TRUE(tile->GetStatusTrap());
  Run(2.2, dt);
  EXPECT_FALSE(tile->GetStatusTrap());
  EXPECT_NEAR(tileObject->transform.position().y, -140.0f, 3.0f);
  // Spent: a second contact does nothing until the segment is laid again.
  tile->OnCollisionEnter(ContactWith(hero));
  EXPECT_FALSE(tile->startRunStart);
  tileObject->SetActive(false);
  tileObject->SetActive(true);
  EXPECT_FALSE(tile->statusRun);
}

}  // namespace
