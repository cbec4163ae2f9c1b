// The free-key and free-hoverboard dialogs in the real main scene: the menu shows
// their buttons, the bar fills over the cooldown, a video is asked for only once
// it has run out (and asking restarts it), a watched video pays, and a clock that
// reads earlier than the stored start restarts the wait without touching the stock.
#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include "meta/cooldown_rewards.h"
#include "meta/flow_fixture.h"
#include "platform/device/device.h"
#include "platform/ui/graphic.h"
#include "platform/ui/widgets.h"
#include "runflow/ads_link.h"
#include "state/save_load_data.h"

namespace {

class FreeRewardsTest : public zvtest::MainPageTest {
 protected:
  void SetUp() override {
    SetNow({2026, 3, 29, 1, 59, 0});
    MainPageTest::SetUp();
    ASSERT_TRUE(page->getKeysBox);
    ASSERT_TRUE(page->getSkisBox);
    keys = page->getKeysBox->GetComponent<CooldownKey>();
    skis = page->getSkisBox->GetComponent<CooldownSkis>();
    ASSERT_NE(keys, nullptr);
    ASSERT_NE(skis, nullptr);
  }
  void TearDown() override {
    zv::Device::SetClock(nullptr);
    MainPageTest::TearDown();
  }
  // The device clock, moved by the tests; seconds of game time do not move it.
  static void SetNow(zv::LocalDateTime t) {
    now = zv::CalendarSeconds(t);
    zv::Device::SetClock([] { return zv::FromCalendarSeconds(now); });
  }
  static void Advance(long long seconds) { now += seconds; }
  static std::string Status(const ui::LabelRef& label) { return ui::GetText(label); }
  static float Bar(const ui::ImageRef& bar) { return bar ? bar->fillAmount : -1; }
  long long Stored(const char* key) { return zv::CalendarSeconds(Modules::LoadOldDateTime(key)); }
  static inline long long now = 0;
  CooldownKey* keys = nullptr;
  CooldownSkis* skis = nullptr;
};

TEST_F(FreeRewardsTest, TheMenuShowsBothButtonsAndTheirDialogsOpen) {
  for (const char* name : {"ButtonGetKeys", "ButtonGetSkis"}) {
    zv::GameObject* button = Modules::GetChildGameObject(page->containUIMenu.get(), name);
    ASSERT_NE(button, nullptr) << name;
    EXPECT_TRUE(button->activeInHierarchy()) << name;
  }
  Modules::GetChildGameObject(page->containUIMenu.get(), "ButtonGetSkis")->GetComponent<zv::Button>()->Click();
  Frames(2);
  EXPECT_TRUE(page->getSkisBox->activeSelf());
  EXPECT_EQ(Status(skis->textTitle), "GET HOVERBOARD");
  skis->ButtonCloseClick();
  Run(1.0);
  EXPECT_FALSE(page->getSkisBox->activeSelf());
}

TEST_F(FreeRewardsTest, TheBarFillsOverTheCooldownAndOnlyAFullOneAsksForAVideo) {
  // A first launch stored the start: the bar is empty and fills over 15 seconds.
  Modules::SaveNewDateTime("GetKey");
  keys->ShowMessageBox();
  EXPECT_FLOAT_EQ(Bar(keys->runProgress), 0.0f);
  EXPECT_EQ(Status(keys->textStatus), "Please wait!");
  const int requested = DesktopAds::Instance().videosRequested;
  keys->ButtonViewAdsClick();
  EXPECT_EQ(DesktopAds::Instance().videosRequested, requested);
  Advance(6);
  Run(1.05);  // the next repeating update
  EXPECT_NEAR(Bar(keys->runProgress), 0.4f, 1e-5f);
  Advance(9);
  Run(1.0);
  EXPECT_TRUE(keys->allowClick);
  EXPECT_FLOAT_EQ(Bar(keys->runProgress), 1.0f);
  EXPECT_NE(Status(keys->textStatus), "Please wait!");

  // Asking restarts the wait at once, whatever the video does.
  keys->ButtonViewAdsClick();
  EXPECT_EQ(DesktopAds::Instance().videosRequested, requested + 1);
  EXPECT_EQ(Modules::itemBonusViewAds, "Key");
  EXPECT_EQ(Stored("GetKey"), now);
  EXPECT_FALSE(keys->allowClick);
  EXPECT_FLOAT_EQ(Bar(keys->runProgress), 0.0f);
  const int owned = Modules::totalKey;
  keys->CallReward(false);  // not watched to the end
  EXPECT_EQ(Modules::totalKey, owned);
  keys->CallReward(true);
  EXPECT_EQ(Modules::totalKey, owned + 1);  // the default range pays exactly one key
  EXPECT_EQ(SaveLoadData::LoadData("SaveKey", true), std::to_string(owned + 1));
}

TEST_F(FreeRewardsTest, AClockSetBackRestartsTheWaitAndKeepsTheStock) {
  struct Case {
    const char* what;
    long long back;  // seconds the clock reads earlier than the stored start
  } cases[] = {
      {"a second", 1},
      {"daylight saving ends", 3600},
      {"a flight across eleven time zones", 11 * 3600},
      {"a clock a year out", 365LL * 86400},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (bool boards : {false, true}) {
      SCOPED_TRACE(boards ? "hoverboards" : "keys");
      const char* key = boards ? "GetSkis" : "GetKey";
      Modules::totalKey = 7;
      Modules::totalSkis = 4;
      Modules::SaveKey();
      Modules::SaveSkis();
      SetNow({2026, 10, 25, 2, 30, 0});
      Modules::SaveNewDateTime(key);
      Advance(-c.back);
      if (boards) skis->ShowMessageBox();
      else keys->ShowMessageBox();
      EXPECT_EQ(Modules::totalKey, 7);
      EXPECT_EQ(Modules::totalSkis, 4);
      EXPECT_EQ(SaveLoadData::LoadData("SaveKey", true), "7");
      EXPECT_EQ(SaveLoadData::LoadData("SaveSkis", true), "4");
      // The wait starts again from the clock's reading, and runs its full length.
      EXPECT_EQ(Stored(key), now);
      const bool ready = boards ? skis->allowClick : keys->allowClick;
      EXPECT_FALSE(ready);
      Advance(14);
      if (boards) skis->UpdateTime();
      else keys->UpdateTime();
      EXPECT_FALSE(boards ? skis->allowClick : keys->allowClick);
      Advance(1);
      if (boards) skis->UpdateTime();
      else keys->UpdateTime();
      EXPECT_TRUE(boards ? skis->allowClick : keys->allowClick);
      if (boards) skis->ButtonCloseClick();
      else keys->ButtonCloseClick();
    }
  }
}

TEST_F(FreeRewardsTest, AHoverboardVideoPaysOneOrTwoUpToTheCap) {
  std::set<int> paid;
  for (int i = 0; i < 40; ++i) {
    Modules::totalSkis = 10;
    Modules::itemBonusViewAds = "Skis";
    Modules::RewardKeysSkis();
    paid.insert(Modules::totalSkis - 10);
    EXPECT_EQ(SaveLoadData::LoadData("SaveSkis", true), std::to_string(Modules::totalSkis));
  }
  EXPECT_EQ(paid, (std::set<int>{1, 2}));
  Modules::maxHoverboard = 11;
  Modules::totalSkis = 11;
  Modules::RewardKeysSkis();
  EXPECT_EQ(Modules::totalSkis, 11);
  // Another pending reward (the double-coins video) pays nothing here.
  Modules::itemBonusViewAds = "DoubleCoins";
  const int owned = Modules::totalKey;
  Modules::RewardKeysSkis();
  EXPECT_EQ(Modules::totalKey, owned);
  EXPECT_EQ(Modules::totalSkis, 11);
}

TEST(CalendarSecondsTest, DifferencesAcrossMonthYearAndLeapDays) {
  struct Case {
    zv::LocalDateTime a, b;
    long long seconds;
  } cases[] = {
      {{2026, 12, 31, 23, 59, 50}, {2027, 1, 1, 0, 0, 5}, 15},
      {{2028, 2, 28, 12, 0, 0}, {2028, 3, 1, 12, 0, 0}, 2 * 86400},  // a leap day between
      {{2027, 2, 28, 12, 0, 0}, {2027, 3, 1, 12, 0, 0}, 86400},
      {{2026, 3, 29, 3, 0, 0}, {2026, 3, 29, 2, 0, 0}, -3600},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SecondsBetween(c.a, c.b), c.seconds);
    const zv::LocalDateTime back = zv::FromCalendarSeconds(zv::CalendarSeconds(c.b));
    EXPECT_EQ(std::make_tuple(back.year, back.month, back.day, back.hour, back.minute, back.second),
              std::make_tuple(c.b.year, c.b.month, c.b.day, c.b.hour, c.b.minute, c.b.second));
  }
}

}  // namespace
