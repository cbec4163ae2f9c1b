// The coin magnet: which coins each kind pulls, one pull per coin, and what a pull
// counts when it arrives or is cut short.
#include <gtest/gtest.h>

#include "items_fixture.h"
#include "platform/physics/physics.h"
#include "track/magnet_controller.h"

namespace {

// Checks the coin magnets by placing pickups around a runner, running a few frames and looking for
// the MoveToMagnet component that marks a pulled coin. A pull takes the coin out of its segment
// and disables its collider, and arrival counts the coin, hides it and gives both back. The tests
// also cover which magnet kind yields to which, and pulls that end before arrival. SetUp must make
// the hero Modules::mainCharacter before a magnet is created.
class MagnetTest : public itemstest::ItemsTest {
 protected:
  zv::GameObject* hero = nullptr;
  void SetUp() override {
    ItemsTest::SetUp();
    hero = Create("Hero");
    Modules::mainCharacter = hero;
  }
  MagnetController* Magnet(TypeMagnet kind, zv::Transform* parent) {
    MagnetController* m = Create("Magnet", parent)->AddComponent<MagnetController>();
    m->typeMagnet = kind;
    m->speedMove = 0.5f;
    m->radiusEnd = 0.3f;
    return m;
  }
};

TEST_F(MagnetTest, MagnetPullsRevealedCoinsOnlyAndCountsThemOnArrival) {
  zv::GameObject* segment = Create("Segment");
  zv::GameObject* shown = Pickup(TypeItems::coin, {2, 0, 6});
  shown->transform.SetParent(&segment->transform, true);
  zv::GameObject* hidden = Pickup(TypeItems::coin, {-2, 0, 6});
  // Child 0 is the model, and switching it off is what makes a coin count as not yet revealed. The
  // coin itself stays active and lies as near as the shown one.
  hidden->transform.GetChild(0)->gameObject()->SetActive(false);
  zv::GameObject* key = Pickup(TypeItems::key, {0, 0, 4});
  Magnet(TypeMagnet::magnet, &hero->transform);
  // 0.16 seconds is enough for a pull to start but not to finish, so the state in mid-flight can
  // be checked before the longer run below lets the coin arrive.
  Frames(8, 0.02);
  ASSERT_NE(shown->GetComponent<MoveToMagnet>(), nullptr);
  EXPECT_EQ(shown->transform.parent(), nullptr) << "a pulled coin leaves its segment";
  EXPECT_EQ(hidden->GetComponent<MoveToMagnet>(), nullptr);
  EXPECT_EQ(key->GetComponent<MoveToMagnet>(), nullptr);
  EXPECT_FALSE(shown->GetComponent<zv::Collider>()->enabled()) << "the runner can no longer touch it";
  Run(1.0, 0.02);
  EXPECT_EQ(Modules::coinPlayer, 1);
  EXPECT_FALSE(shown->activeSelf());
  EXPECT_FALSE(MoveToMagnet::Pulling(shown)) << "the pull is over";
  EXPECT_EQ(shown->transform.parent(), &segment->transform) << "given back to its segment";
  EXPECT_TRUE(shown->GetComponent<zv::Collider>()->enabled());
}

TEST_F(MagnetTest, AStrongerMagnetSilencesTheSneakersAndTheBoard) {
  // The sneakers yield to the magnet, and the hoverboard yields to either flag, so one flag alone
  // is enough to silence it.
  struct Case {
    TypeMagnet kind;
    bool useMagnet, usePower, acts;
  } cases[] = {
      {TypeMagnet::magnet, true, true, true},         {TypeMagnet::sneaker, false, true, true},
      {TypeMagnet::sneaker, true, true, false},       {TypeMagnet::hoverboard, false, false, true},
      {TypeMagnet::hoverboard, false, true, false},   {TypeMagnet::hoverboard, true, false, false},
  };
  for (const Case& c : cases) {
    Modules::useMagnet = c.useMagnet;
    Modules::usePower = c.usePower;
    EXPECT_EQ(MagnetController::KindActive(c.kind), c.acts) << static_cast<int>(c.kind);
  }
}

TEST_F(MagnetTest, SneakerMagnetTakesOnlyACoinJustPassedInTheLane) {
  // The runner is 3 units above the coins, so the pull of the passed coin also shows that this
  // height does not prevent it.
  hero->transform.SetPosition({0, 3, 0});
  Modules::usePower = true;
  zv::GameObject* ahead = Pickup(TypeItems::coin, {0, 0, 4});
  zv::GameObject* passed = Pickup(TypeItems::coin, {0.4f, 0, -1});
  zv::GameObject* otherLane = Pickup(TypeItems::coin, {5, 0, -1});
  Magnet(TypeMagnet::sneaker, &hero->transform);
  Frames(8, 0.02);
  EXPECT_EQ(ahead->GetComponent<MoveToMagnet>(), nullptr);
  EXPECT_EQ(otherLane->GetComponent<MoveToMagnet>(), nullptr);
  MoveToMagnet* pull = passed->GetComponent<MoveToMagnet>();
  ASSERT_NE(pull, nullptr);
  EXPECT_EQ(pull->myMagnet.get(), hero) << "flies to the runner itself";
}

TEST_F(MagnetTest, PullCutShortReturnsTheCoinUncounted) {
  // The same pull is ended in two ways, by the run being over and by its target being destroyed.
  // Both must hide the coin and leave coinPlayer at 0.
  for (bool runEnds : {true, false}) {
    SetUp();
    // Nine units away, so the coin is still travelling when the pull is cut a few frames later.
    zv::GameObject* coin = Pickup(TypeItems::coin, {0, 0, 9});
    zv::GameObject* target = Create("Target");
    MagnetController* magnet = Magnet(TypeMagnet::magnet, nullptr);
    Frames(1, 0.02);
    magnet->SetupCoins(coin, target);
    magnet->SetupCoins(coin, target);  // one pull per coin
    std::vector<MoveToMagnet*> pulls;
    coin->GetComponents(pulls);
    EXPECT_EQ(pulls.size(), 1u);
    magnet->gameObject()->SetActive(false);
    Frames(2, 0.02);
    if (runEnds) Modules::statusGame = StatusGame::over;
    else zv::Destroy(target);
    Frames(2, 0.02);
    EXPECT_EQ(Modules::coinPlayer, 0) << runEnds;
    EXPECT_FALSE(coin->activeSelf());
    EXPECT_FALSE(MoveToMagnet::Pulling(coin)) << "the pull is over";
  }
}

}  // namespace
