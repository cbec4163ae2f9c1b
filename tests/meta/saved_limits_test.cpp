// Saved numbers at the integer limits: values that pass the check but come from
// outside (an edited store, another build) are clamped where the game computes
// with them, never overflowed.
#include <climits>
#include <string>

#include <gtest/gtest.h>

#include "meta/shop_tables.h"
#include "state/profile_codec.h"
#include "state/state_fixture.h"

namespace {

class SavedLimitsTest : public zvtest::StateTest {};

TEST_F(SavedLimitsTest, TheLaunchCounterStaysWithinItsRangeAtTheLimits) {
  const std::pair<int, int> cases[] = {{INT_MAX, 1000}, {INT_MAX - 1, 1000}, {INT_MIN, 1}, {-1, 1}, {998, 999}};
  for (const auto& [stored, after] : cases) {
    store().SetInt("SaveTotalUseGame", stored);
    Modules::UpdateTotalUseGame();
    EXPECT_EQ(Modules::totalUseGame, after) << stored;
    EXPECT_EQ(store().GetInt("SaveTotalUseGame"), after) << stored;
  }
}

TEST_F(SavedLimitsTest, AnUpgradeLevelAtTheLimitCostsTheCapNotAWrappedPrice) {
  for (int level : {INT_MAX, INT_MAX - 1, 10, 11, 1000000}) {
    SaveChecked("SaveLevelRocket", profile_codec::IntText(level));
    Launch();
    ASSERT_EQ(Modules::levelUpgradeRocket, level);
    EXPECT_EQ(shop::UpgradePrice(Modules::levelUpgradeRocket, 256000.0f), 256000) << level;
  }
  EXPECT_EQ(shop::UpgradePrice(INT_MIN, 256000.0f), 250);
}

}  // namespace
