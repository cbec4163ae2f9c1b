// The meta-game's day as a script (tests/scripts/day/meta_day.zvs) played against
// the game booted as the program boots it, on a profile that has seen the guide
// and saved 40000 coins: the script's expectations must all hold.
#include <gtest/gtest.h>

#include <fstream>

#include "app/script.h"
#include "common/boot_fixture.h"
#include "platform/device/device.h"
#include "state/modules.h"

namespace {

class MetaDayScriptTest : public zvtest::GameBootTest {};

TEST_F(MetaDayScriptTest, PurchasesFreeKeyMissionsAndRestartsAllHold) {
  SkipGuide();
  Modules::totalCoin = 40000;
  Modules::SaveCoin();
  // The free rewards' cooldowns last started when the script's day begins.
  zv::Device::SetClock([] { return zv::LocalDateTime{2026, 12, 25, 10, 0, 0}; });
  Modules::SaveNewDateTime("GetKey");
  Modules::SaveNewDateTime("GetSkis");
  zv::Device::SetClock(nullptr);
  const std::string path = std::string(ZV_CONTENT_DIR) + "/../tests/scripts/day/meta_day.zvs";
  std::ifstream in(path);
  ASSERT_TRUE(in) << path;
  EXPECT_EQ(RunScript(in, path, host), 0);
}

}  // namespace
