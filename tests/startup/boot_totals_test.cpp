// The totals a player earns, read back after the game is closed and reopened on
// the same profile: after a finished run, and when it is closed in the middle of one.
#include <string>

#include "common/boot_fixture.h"
#include "state/modules.h"

namespace {

using zvtest::GameBootTest;

struct Totals {
  int coin = 0, key = 0, skis = 0, headStart = 0, scoreBooster = 0;
  bool operator==(const Totals&) const = default;
};

Totals Owned() {
  return {Modules::totalCoin, Modules::totalKey, Modules::totalSkis, Modules::totalHeadStart, Modules::totalScoreBooster};
}

std::ostream& operator<<(std::ostream& out, const Totals& t) {
  return out << "coins " << t.coin << ", keys " << t.key << ", boards " << t.skis << ", head starts " << t.headStart
             << ", score boosters " << t.scoreBooster;
}

class BootTotalsTest : public GameBootTest {
 protected:
  // Takes eight keys, five coins, a board, a score booster and a mystery box in
  // the run, a few frames apart.
  void CollectInRun() {
    const char* pickups[] = {"key", "coin", "key", "coin", "key", "hoverboard", "key", "coin", "key",
                             "scoreBooster", "key", "coin", "key", "mysteryBox", "key", "coin"};
    for (const char* name : pickups) {
      ASSERT_EQ(Modules::statusGame, StatusGame::play) << "crashed before " << name;
      PlacePickupOnRunner(name);
      Wait(0.15);
    }
  }
};

TEST_F(BootTotalsTest, WhatARunEarnedIsThereAfterARelaunch) {
  SkipGuide();
  Modules::totalSkis = 1;  // room below the board cap
  Modules::SaveSkis();
  const Totals before = Owned();
  Play();
  CollectInRun();
  EXPECT_GE(Modules::totalKey, before.key + 8);
  EXPECT_GE(Modules::coinPlayer, 5);
  ASSERT_TRUE(WaitForCrash());
  ASSERT_TRUE(FinishRun());  // banks the coins and opens the mystery box
  const Totals after = Owned();
  EXPECT_GT(after.coin, before.coin);
  EXPECT_GE(after.skis, 2);
  EXPECT_GE(after.scoreBooster, before.scoreBooster + 1);
  Relaunch();
  EXPECT_EQ(Owned(), after);
}

TEST_F(BootTotalsTest, ClosingMidRunKeepsTheBankedTotalsAndTheStockTaken) {
  SkipGuide();
  Modules::totalSkis = 1;
  Modules::SaveSkis();
  const Totals before = Owned();
  Play();
  CollectInRun();
  Totals expected = Owned();
  ASSERT_GE(expected.key, before.key + 8);
  // The run's coins are banked when it ends; keys, boards and boosts as they are taken.
  expected.coin = before.coin;
  Relaunch();
  EXPECT_EQ(Owned(), expected);
}

}  // namespace
