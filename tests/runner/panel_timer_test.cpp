// Power-up timer panels on their 2D bodies: whole-second durations within the
// range, the pause during flights, the end of the power-up when a panel closes and
// the stacking of each column when a lower panel goes.
#include <gtest/gtest.h>

#include <cmath>

#include "track/items_fixture.h"
#include "platform/panels2d/body2d.h"
#include "platform/time/time.h"
#include "platform/ui/graphic.h"
#include "runner/hero_controller.h"
#include "runner/panel_show_use_item_timer.h"
#include "state/panel_show_use_item.h"
#include "widgets/hud_panels.h"

namespace {

// The template body, the floor placement and the expected rest heights share this value, so a
// second row is expected at y = 60.
constexpr float kPanelHeight = 60.0f;

class PanelTimerTest : public itemstest::ItemsTest {
 protected:
  // Parent of the floors and the opened panels. Find looks only among its children, so the
  // templates, which are created outside it, are never returned.
  zv::GameObject* holder = nullptr;
  void SetUp() override {
    ItemsTest::SetUp();
    // The HUD canvas: one 2D world, a floor under each column.
    zv::GameObject* canvas = Create("Canvas");
    canvas->AddComponent<zv::PanelWorld2D>();
    holder = Create("ContainMesItems", &canvas->transform);
    Modules::containMesItems = holder;
    for (float x : {-490.0f, 250.0f}) {
      zv::GameObject* floor = Create("Floor", &holder->transform);
      // Puts the floor's centre at -60/2 - 10 = -40. The floor is 20 high, so its top is at -30
      // and a 60-high panel resting on it has its centre at y = 0.
      floor->transform.localPosition = {x, -kPanelHeight / 2 - 10, 0};
      zv::Body2D* body = floor->AddComponent<zv::Body2D>();
      body->size = {220, 20};
      body->isStatic = true;
    }
    Modules::panelShowEatItemsLeft = Template("PanelLeft");
    Modules::panelShowEatItemsRight = Template("PanelRight");
  }
  // The body is 200 wide against a floor of 220, so a panel centred on its column rests fully on
  // the floor.
  zv::GameObject* Template(const char* name) {
    zv::GameObject* t = Create(name);
    t->AddComponent<zv::Body2D>()->size = {200, kPanelHeight};
    t->AddComponent<PanelShowUseItemTimer>();
    Create("RunTime", &t->transform)->AddComponent<zv::Image>();
    return t;
  }
  PanelShowUseItem* Find(TypeItems kind) {
    for (zv::Transform* child : holder->transform.children()) {
      PanelShowUseItem* p = child->gameObject()->GetComponent<PanelShowUseItem>();
      // An object already marked destroyed may still be listed as a child. Skipping it lets a null
      // result mean that the panel is gone.
      if (p && p->codeItemNow == kind && !child->gameObject()->destroyed()) return p;
    }
    return nullptr;
  }
  // The result is a bare pointer, null when no panel opened. Callers assert it first and may use
  // it only while that panel lives.
  PanelShowUseItem* Open(TypeItems kind) {
    hud::SetPanelShowItem(kind, nullptr);
    Frames(1, 0.02);  // the countdown starts
    return Find(kind);
  }
};

TEST_F(PanelTimerTest, DurationsAreWholeSecondsWithinTheRange) {
  struct Case {
    TypeItems kind;
    zv::Vec2 range;
    // Moves both ends of the range up by timeAddPerLevel seconds per level, which the test works
    // out as `more`.
    int level;
  } cases[] = {
      {TypeItems::magnet, {5, 10}, 0},  {TypeItems::sneaker, {9.5f, 10.5f}, 0},
      {TypeItems::xpoint, {12, 12}, 0}, {TypeItems::jetpack, {6, 8}, 2},
      {TypeItems::hoverbike, {3, 4}, 1}, {TypeItems::hoverboard, {20, 30}, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    // Every duration and level setting gets the case's values, so the case need not say which
    // setting belongs to its kind.
    Modules::timeUseMagnet = Modules::timeUsePower = Modules::timeUseXPoint = c.range;
    Modules::timeUseRocket = Modules::timeUseCable = Modules::timeUseSkis = c.range;
    Modules::levelUpgradeMagnet = Modules::levelUpgradePower = Modules::levelUpgradeXPoint = c.level;
    Modules::levelUpgradeRocket = Modules::levelUpgradeCable = Modules::levelUpgradeSkis = c.level;
    const float more = Modules::timeAddPerLevel * static_cast<float>(c.level);
    PanelShowUseItem* panel = Open(c.kind);
    ASSERT_NE(panel, nullptr);
    // The duration is drawn at random, so one draw would prove little about the range.
    for (int draw = 0; draw < 40; ++draw) {
      // The first pass checks the draw made by Open, whose frame may already have counted, so zero
      // is expected only from later draws.
      if (draw > 0) {
        hud::SetPanelShowItem(c.kind, nullptr);  // taken again: a new draw
        EXPECT_EQ(panel->runTimeCool, 0) << "a new draw counts from zero";
      }
      // totalTime is a number of fixed steps, not seconds: 100 steps of 0.02 s make 2 s.
      const double seconds = panel->totalTime * static_cast<double>(zv::Time::fixedDeltaTime);
      EXPECT_NEAR(seconds, std::round(seconds), 1e-3);
      // Rounding half to even may reach half a second outside a fractional bound.
      EXPECT_GE(seconds, std::floor(c.range.x + more) - 1e-3);
      EXPECT_LE(seconds, std::ceil(c.range.y + more) + 1e-3);
      // For whole bounds such as 5 and 10 the floor and ceil checks are the stricter ones. This
      // pair is stricter for a bound such as 9.7, where 9.2 rules out 9 although floor would allow
      // it.
      EXPECT_GE(seconds, c.range.x + more - 0.5 - 1e-3);
      EXPECT_LE(seconds, c.range.y + more + 0.5 + 1e-3);
      // Moves the count off zero, so that the zero check after the next draw can fail if the count
      // is not restarted.
      Frames(3, 0.02);
    }
    PanelShowUseItemTimer::RemovePanels(c.kind);
    Run(0.5, 0.02);
    EXPECT_EQ(Find(c.kind), nullptr);
  }
}

TEST_F(PanelTimerTest, TimedPanelsPauseDuringFlightsAndOutsidePlay) {
  struct Case {
    const char* what;
    bool rocket, jumper, cable;
    StatusGame status;
    bool magnetCounts, flightCounts;
  } cases[] = {
      {"running", false, false, false, StatusGame::play, true, true},
      {"jetpack flight", true, false, false, StatusGame::play, false, true},
      {"trampoline jump", false, true, false, StatusGame::play, false, true},
      {"hoverbike flight", false, false, true, StatusGame::play, false, true},
      {"balloon", false, false, false, StatusGame::flyScene, false, true},
      {"bonus sequence", false, false, false, StatusGame::bonusEffect, false, true},
  };
  // 30 s is 1500 steps, while the six cases count 150 at most, so no panel closes during the test
  // and the pointers stay usable.
  Modules::timeUseMagnet = Modules::timeUseRocket = Modules::timeUseCable = {30, 30};
  PanelShowUseItem* magnet = Open(TypeItems::magnet);
  PanelShowUseItem* jetpack = Open(TypeItems::jetpack);
  PanelShowUseItem* hoverbike = Open(TypeItems::hoverbike);
  ASSERT_TRUE(magnet && jetpack && hoverbike);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case writes all the flags and the status, so nothing carries over from the case before.
    Modules::useRocket = c.rocket;
    Modules::useJumper = c.jumper;
    Modules::useCable = c.cable;
    Modules::statusGame = c.status;
    // The panels live through all the cases and their counts add up, so only the difference over
    // these 25 frames is compared.
    const int m = magnet->runTimeCool, j = jetpack->runTimeCool, h = hoverbike->runTimeCool;
    Frames(25, 0.02);
    EXPECT_EQ(magnet->runTimeCool - m, c.magnetCounts ? 25 : 0);
    EXPECT_EQ(jetpack->runTimeCool - j, c.flightCounts ? 25 : 0);
    EXPECT_EQ(hoverbike->runTimeCool - h, c.flightCounts ? 25 : 0);
    // The bar shows the share of time left: 75 of 1500 steps counted gives 1425/1500 = 0.95. The
    // cast comes before the division, which would otherwise give a whole number.
    const float fill = static_cast<float>(magnet->totalTime - magnet->runTimeCool) / magnet->totalTime;
    EXPECT_FLOAT_EQ(magnet->imgProgressBar->fillAmount, fill);
  }
}

TEST_F(PanelTimerTest, ClosingEndsThePowerUpButTheRunsEndDoesNot) {
  zv::GameObject* runner = Create("Runner");
  HeroController* hero = runner->AddComponent<HeroController>();
  Modules::mainCharacter = runner;
  Modules::timeUseMagnet = {2, 2};
  // Started through the hero rather than Open, because the test needs the runner's own flag set
  // along with the panel.
  hero->RunFunctionItem(TypeItems::magnet, 0, false);
  Frames(1, 0.02);
  ASSERT_NE(Find(TypeItems::magnet), nullptr);
  // Equal bounds leave one possible draw: 2 s in steps of 0.02 s is 100.
  EXPECT_EQ(Find(TypeItems::magnet)->totalTime, 100);
  Frames(100, 0.02);  // the count
  EXPECT_TRUE(Modules::useMagnet);
  Frames(1 + 14, 0.02);  // closes, then 0.28 s of the 0.3 s close
  EXPECT_TRUE(Modules::useMagnet) << "ends with the close, not before";
  // Brings the close to 0.32 s, just past its 0.3 s.
  Frames(2, 0.02);
  EXPECT_FALSE(Modules::useMagnet);
  EXPECT_EQ(Find(TypeItems::magnet), nullptr);

  hero->RunFunctionItem(TypeItems::magnet, 0, false);
  Frames(5, 0.02);
  Modules::statusGame = StatusGame::over;
  // Two frames are 0.04 s, far less than the 0.3 s close, so the panel must go at once when the
  // run is over.
  Frames(2, 0.02);
  EXPECT_EQ(Find(TypeItems::magnet), nullptr);
  EXPECT_TRUE(Modules::useMagnet) << "the run's end clears the flags, not the panel";
}

TEST_F(PanelTimerTest, PanelsStackInTheirColumnAndCloseTheGap) {
  Modules::timeUseMagnet = Modules::timeUsePower = Modules::timeUseXPoint = {30, 30};
  Modules::timeUseRocket = {30, 30};
  // The opening order decides the slots. Even slots are in the left column and odd ones in the
  // right, so a panel's row is its slot divided by two.
  PanelShowUseItem* magnet = Open(TypeItems::magnet);    // slot 0, left
  PanelShowUseItem* sneaker = Open(TypeItems::sneaker);  // slot 1, right
  PanelShowUseItem* xpoint = Open(TypeItems::xpoint);    // slot 2, left, on the magnet
  PanelShowUseItem* jetpack = Open(TypeItems::jetpack);  // slot 3, right, on the sneakers
  ASSERT_TRUE(magnet && sneaker && xpoint && jetpack);
  EXPECT_EQ(xpoint->numberSlot, 2);
  EXPECT_EQ(jetpack->numberSlot, 3);
  Run(2.0, 0.02);
  auto y = [](PanelShowUseItem* p) { return p->transform()->localPosition.y; };
  EXPECT_NEAR(y(magnet), 0, 1.5f);
  EXPECT_NEAR(y(xpoint), kPanelHeight, 1.5f) << "rests on the panel below";
  EXPECT_NEAR(y(jetpack), kPanelHeight, 1.5f);

  PanelShowUseItemTimer::RemovePanels(TypeItems::magnet);  // the lower left panel closes
  // Leaves time for the 0.3 s close and then for the upper panel to fall and settle.
  Run(3.0, 0.02);
  EXPECT_EQ(Find(TypeItems::magnet), nullptr);
  // Moving down one row takes two off the slot, 2 to 0, which keeps the panel in its column.
  EXPECT_EQ(xpoint->numberSlot, 0);
  EXPECT_NEAR(y(xpoint), 0, 1.5f) << "pushed down into the free place";
  EXPECT_NEAR(xpoint->transform()->localPosition.x, -490, 1.0f);
  EXPECT_EQ(jetpack->numberSlot, 3) << "the other column is untouched";
  EXPECT_NEAR(y(jetpack), kPanelHeight, 1.5f);

  // A new panel takes the free slot above and drops onto the moved one.
  PanelShowUseItem* again = Open(TypeItems::magnet);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->numberSlot, 2);
  Run(2.0, 0.02);
  EXPECT_NEAR(y(again), kPanelHeight, 1.5f);
}

}  // namespace
