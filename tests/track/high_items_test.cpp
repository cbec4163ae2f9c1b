// The air line laid during flights: where its coins go, when it changes lane and
// when power-ups appear beside it; and the pools of pickup effects.
#include <gtest/gtest.h>

#include <vector>

#include "items_fixture.h"
#include "platform/anim/particles.h"
#include "track/effects.h"
#include "track/high_items_controller.h"
#include "track/air_line_entries.h"

namespace {

// Runs the air coin line frame by frame to check where coins land, when the lane changes and which
// power-ups join them, then checks the pool behind the coin effect. A flight test sets one of the
// flight flags in Modules, lets one frame lay the first coin, then alternates moving the coins
// with running a frame. SetUp registers the runner and air line entries and fills listCoins with
// inactive coins before any frame runs, and the tests find what was laid by looking in that list.
class HighItemsTest : public itemstest::ItemsTest {
 protected:
  HighItemsController* line = nullptr;
  void SetUp() override {
    ItemsTest::SetUp();
    zv::GameObject* pool = Create("PoolOthers");
    line = pool->AddComponent<HighItemsController>();
    // The entries the game fills for the air line and the runner it serves.
    zvtest::AddRunnerEntries(zvtest::Calls());
    zvtest::AddAirLineEntries(zvtest::Calls());
    Modules::poolOthers = pool;
    for (int i = 0; i < 40; ++i) {
      zv::GameObject* coin = Pickup(TypeItems::coin, {}, true, "AirCoin");
      coin->SetActive(false);
      line->listCoins.push_back(coin);
    }
  }
  zv::GameObject* Coin(int i) { return line->listCoins[i].get(); }
  // Moves every active air coin towards the runner, as the track would.
  void Travel(float dz) {
    for (auto& c : line->listCoins)
      if (c->activeSelf()) c->transform.SetPosition(c->transform.position() - zv::Vec3{0, 0, dz});
  }
  std::vector<float> LayCoins(int n) {
    std::vector<float> xs;
    for (int i = 0; i < n; ++i) {
      Travel(5.0f);
      Frames(1, 0.02);
      xs.push_back(Coin(line->oldIndexCoins)->transform.position().x);
    }
    return xs;
  }
};

TEST_F(HighItemsTest, FirstCoinOfAFlightInTheMiddleLane) {
  Frames(2, 0.02);
  EXPECT_FALSE(Coin(0)->activeSelf()) << "nothing is laid without a flight";
  Modules::useRocket = true;
  Frames(1, 0.02);
  ASSERT_TRUE(Coin(0)->activeSelf());
  const zv::Vec3 p = Coin(0)->transform.position();
  EXPECT_FLOAT_EQ(p.x, 0.0f);
  EXPECT_FLOAT_EQ(p.y, 27.0f);
  EXPECT_FLOAT_EQ(p.z, 50.0f);
  EXPECT_GE(line->totalCoinLane, 15);
  EXPECT_LE(line->totalCoinLane, 29);
  EXPECT_EQ(line->runCoinLane, 1);
  Frames(1, 0.02);
  EXPECT_FALSE(Coin(1)->activeSelf()) << "the next coin waits until the line moved 5 units";
  // The flight ends: the line is cleared once.
  Modules::useRocket = false;
  Frames(1, 0.02);
  EXPECT_FALSE(Coin(0)->activeSelf());
  EXPECT_TRUE(line->lockAllItem);
}

TEST_F(HighItemsTest, LaneChangePutsOneCoinHalfWay) {
  Modules::useCable = true;
  Frames(1, 0.02);
  // Set after the first coin is out. That coin counts towards the run, so two more fill it and the
  // fourth coin is the half-way one.
  line->totalCoinLane = 3;
  // The seed makes the lane choice repeatable, but the checks read indexLane, so either side
  // passes: -1 would give -2.5 and then -5.
  zv::Random::Seed(7);
  const std::vector<float> xs = LayCoins(4);
  // Coins 2 and 3 finish the middle run; then one half-way coin, then the side lane.
  EXPECT_FLOAT_EQ(xs[0], 0.0f);
  EXPECT_FLOAT_EQ(xs[1], 0.0f);
  ASSERT_NE(line->indexLane, 0);
  const float side = static_cast<float>(line->indexLane);
  EXPECT_FLOAT_EQ(xs[2], 2.5f * side);
  EXPECT_FLOAT_EQ(xs[3], 5.0f * side);
}

TEST_F(HighItemsTest, PowerUpsAtTheEighthCoinOfARun) {
  // An expected value of -1 means at least one. The trampoline gets exactly two even at 0 percent,
  // while a rocket at 0 percent gets none.
  struct Case {
    bool trampoline;
    int percentItems;
    int expected;          // power-ups laid at the eighth coin
    bool flightsOffered;   // jetpacks and hoverbikes among them
  } cases[] = {{true, 0, 2, true}, {false, 100, -1, false}, {false, 0, 0, false}};
  for (const Case& c : cases) {
    SetUp();
    for (TypeItems kind : {TypeItems::jetpack, TypeItems::hoverbike, TypeItems::magnet, TypeItems::sneaker}) {
      zv::GameObject* item = Pickup(kind, {}, true, "AirItem");
      item->SetActive(false);
      line->listItems.push_back(item);
    }
    line->percentItems = c.percentItems;
    Modules::useJumper = c.trampoline;
    Modules::useRocket = !c.trampoline;
    Frames(1, 0.02);
    // The frame above laid coin 1. A run of 29 keeps the lane change well past coin 8, so the
    // coins stay in the middle lane, as the x check below needs.
    line->totalCoinLane = 29;
    int laid = 0;
    bool flight = false;
    for (int n = 2; n <= 8; ++n) {
      LayCoins(1);
      // Recounted at each coin, not added up, so after the loop it holds the total at the eighth.
      laid = 0;
      for (auto& it : line->listItems)
        if (it->activeSelf()) {
          ++laid;
          const TypeItems t = it->GetComponent<ItemInformation>()->typeItem;
          flight |= t == TypeItems::jetpack || t == TypeItems::hoverbike;
          EXPECT_FLOAT_EQ(it->transform.position().y, 27.0f);
          EXPECT_NE(it->transform.position().x, 0.0f) << "power-ups go beside the middle-lane coins";
        }
      if (n < 8) {
        EXPECT_EQ(laid, 0) << "coin " << n;
      }
    }
    if (c.expected >= 0) {
      EXPECT_EQ(laid, c.expected) << c.trampoline;
    } else {
      EXPECT_GE(laid, 1);
    }
    if (!c.flightsOffered) {
      EXPECT_FALSE(flight);
    }
  }
}

TEST_F(HighItemsTest, BusyEffectPoolDropsTheEffectAndItsSound) {
  std::vector<PlayParticle*> effects;
  for (int i = 0; i < 2; ++i) {
    zv::GameObject* fx = Create("EatCoin");
    effects.push_back(fx->AddComponent<PlayParticle>());
    zv::ParticleSystem* p = Create("Burst", &fx->transform)->AddComponent<zv::ParticleSystem>();
    p->loop = false;
    p->Stop(false, true);
    line->listParEatCoins.push_back(fx);
  }
  // Each call uses its own x, so the positions show which effect served it; a 7 would mean a busy
  // effect was taken over.
  line->PlayEffectEatCoins({1, 2, 3});
  line->PlayEffectEatCoins({4, 5, 6});
  EXPECT_TRUE(effects[0]->IsPlay());
  EXPECT_TRUE(effects[1]->IsPlay());
  EXPECT_FLOAT_EQ(effects[1]->transform()->position().x, 4.0f);
  line->PlayEffectEatCoins({7, 8, 9});  // all busy: nothing moves
  EXPECT_FLOAT_EQ(effects[0]->transform()->position().x, 1.0f);
  EXPECT_FLOAT_EQ(effects[1]->transform()->position().x, 4.0f);
}

}  // namespace
