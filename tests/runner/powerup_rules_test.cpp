// The power-up rules on a real runner: the board with the magnet and the order in
// which they end, the multiplier's doubling and its exact take-back, one flying
// power-up replacing another, the refused board call, and the bonus chest.
#include <gtest/gtest.h>

#include <functional>

#include "track/items_fixture.h"
#include "runner/timer_panel_hud.h"
#include "runner/runner_scene.h"
#include "state/item_add_hero.h"

namespace {

class PowerUpRulesTest : public RunnerTest {
 protected:
  // The looped tests call SetUp and TearDown for each case on top of the framework's own calls, so
  // both must bear being run twice in a row.
  void SetUp() override {
    RunnerTest::SetUp();
    zvtest::AddRunnerEntries(zvtest::Calls());
    itemstest::TimerPanelHud();
    // 30 s is longer than any case runs, so a panel closes only when a test or another power-up
    // closes it.
    Modules::timeUseSkis = Modules::timeUseMagnet = Modules::timeUseXPoint = {30, 30};
    Modules::timeUseRocket = Modules::timeUseCable = {30, 30};
    Modules::itemRocket = WornModel("RocketTemplate");
    Modules::itemCable = WornModel("CableTemplate");
    Modules::itemMagnet = WornModel("MagnetTemplate");
    // The board's template hangs on the hero itself, unlike the other three, which are in Modules.
    hero->mySkis = WornModel("BoardTemplate");
  }
  void TearDown() override {
    RunnerTest::TearDown();
  }
  // A model template placed on the runner's "PointCheckRay" node for its body code.
  zv::GameObject* WornModel(const char* name) {
    // The template's name is not the one a worn model is found by: the tests look for "Skis", not
    // "BoardTemplate".
    zv::GameObject* t = Create(name);
    t->AddComponent<ItemAddHero>()->setupItem.push_back({hero->codeBody, "PointCheckRay", {}, {}, {1, 1, 1}});
    // Keeps the template itself out of the scene's active objects.
    t->SetActive(false);
    return t;
  }
  // Searches below the runner by name. The templates are not its children, so they cannot give a
  // false match.
  bool Wears(const char* model) const { return Modules::GetChildGameObject(heroObject, model) != nullptr; }
  // Closes a timer panel the way its countdown does and lets the close run out.
  void EndByPanel(TypeItems kind) {
    PanelShowUseItemTimer::RemovePanels(kind);
    // Outlasts the 0.3 s close. The flag clears and the model comes off only when the close has
    // finished, so checking sooner would fail.
    Run(0.5);
  }
};

TEST_F(PowerUpRulesTest, MagnetWithHoverboardFallsBackToWhatRemains) {
  struct Case {
    const char* what;
    // Both orders are tried, since the run mode left after the first end depends on which power-up
    // remains.
    TypeItems firstEnd, secondEnd;
    TypeAniRun afterFirst;
  } cases[] = {
      {"the board ends first", TypeItems::hoverboard, TypeItems::magnet, TypeAniRun::runMagnet},
      {"the magnet ends first", TypeItems::magnet, TypeItems::hoverboard, TypeAniRun::runSkis},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    hero->UseSkis();
    Run(1.0);  // the board call clip
    EXPECT_EQ(hero->typeAniRun, TypeAniRun::runSkis);
    hero->RunFunctionItem(TypeItems::magnet, 0, false);
    EXPECT_EQ(hero->typeAniRun, TypeAniRun::runSkisMagnet);
    EXPECT_TRUE(Wears("Skis") && Wears("Magnet"));
    ASSERT_NE(itemstest::TimerPanel(TypeItems::magnet), nullptr);
    ASSERT_NE(itemstest::TimerPanel(TypeItems::hoverboard), nullptr);
    EndByPanel(c.firstEnd);
    EXPECT_EQ(hero->typeAniRun, c.afterFirst);
    // The comparison is true when the other power-up ended first, so it gives the flag expected of
    // the one that remains.
    EXPECT_EQ(Modules::useSkis, c.firstEnd != TypeItems::hoverboard);
    EXPECT_EQ(Modules::useMagnet, c.firstEnd != TypeItems::magnet);
    EXPECT_EQ(Wears("Skis"), c.firstEnd != TypeItems::hoverboard);
    EndByPanel(c.secondEnd);
    EXPECT_EQ(hero->typeAniRun, TypeAniRun::runNormal);
    EXPECT_FALSE(Modules::useSkis || Modules::useMagnet);
    EXPECT_FALSE(Wears("Skis") || Wears("Magnet"));
    TearDown();
  }
}

TEST_F(PowerUpRulesTest, MultiplierDoublesAndTakesBackExactlyWhatItAdded) {
  struct Case {
    // Each booster adds 1 to a base of 1 and the multiplier then doubles the sum: 0 boosters give
    // 1 and 2, 2 give 3 and 6, 4 give 5 and 10.
    int boosters, doubled;
  } cases[] = {{0, 2}, {2, 6}, {4, 10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.boosters);
    SetUp();
    zv::Label* label = Create("TextXPoint")->AddComponent<zv::Label>();
    Modules::textXPointPlay = label;
    for (int i = 0; i < c.boosters; ++i) hero->RunFunctionItem(TypeItems::scoreBooster, 0, true);
    const int before = 1 + c.boosters;
    EXPECT_EQ(Modules::xPointPlayer, before);
    hero->RunFunctionItem(TypeItems::xpoint, 0, false);
    EXPECT_EQ(Modules::xPointPlayer, c.doubled);
    // Besides the label's delay, this lets the panel count above zero, so the zero seen after the
    // second pickup shows a restart.
    Run(0.4);
    EXPECT_EQ(label->text, "x" + std::to_string(c.doubled)) << "the label follows after 0.3 s";
    PanelShowUseItem* panel = itemstest::TimerPanel(TypeItems::xpoint);
    ASSERT_NE(panel, nullptr);
    EXPECT_GT(panel->runTimeCool, 0);
    hero->RunFunctionItem(TypeItems::xpoint, 0, false);  // a second one only restarts the timer
    // A second doubling would show here as 4 instead of 2 in the case without boosters.
    EXPECT_EQ(Modules::xPointPlayer, c.doubled);
    EXPECT_EQ(panel->runTimeCool, 0);
    EXPECT_EQ(itemstest::TimerPanel(TypeItems::xpoint), panel);
    EndByPanel(TypeItems::xpoint);
    EXPECT_EQ(Modules::xPointPlayer, before);
    EXPECT_EQ(label->text, "x" + std::to_string(before));
    // The amount added was already taken off when the panel closed. With 2 boosters, taking 3 off
    // again would leave 0 instead of 3.
    hero->RemoveXPointItem();  // a second take-back changes nothing
    EXPECT_EQ(Modules::xPointPlayer, before);
    TearDown();
  }
}

TEST_F(PowerUpRulesTest, ANewFlightEndsTheCurrentOne) {
  struct Case {
    const char* what;
    TypeItems first, second;
    // wornModel is null for the trampoline, which puts no model on the runner.
    const char *goneModel, *wornModel;
    bool rocket, cable, jumper;
    float speedFactor;
    TypeAniRun mode;
  } cases[] = {
      {"jetpack during a hoverbike flight", TypeItems::hoverbike, TypeItems::jetpack, "Cable", "Rocket", true, false,
       false, 2.0f, TypeAniRun::runRocket},
      {"hoverbike during a jetpack flight", TypeItems::jetpack, TypeItems::hoverbike, "Rocket", "Cable", false, true,
       false, 2.0f, TypeAniRun::runCable},
      {"trampoline during a jetpack flight", TypeItems::jetpack, TypeItems::trampoline, "Rocket", nullptr, false,
       false, true, 1.0f, TypeAniRun::runJumper},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    hero->RunFunctionItem(c.first, 0, false);
    Run(0.3);  // climbing
    ASSERT_NE(itemstest::TimerPanel(c.first), nullptr);
    EXPECT_TRUE(Wears(c.goneModel));
    // The first pickup passes 0 and this one 5, so the lane expected below can only come from the
    // second call.
    hero->RunFunctionItem(c.second, 5, false);
    // Long enough for the replaced flight's 0.3 s close, so its panel must be gone when checked.
    Run(0.5);
    EXPECT_EQ(Modules::useRocket, c.rocket);
    EXPECT_EQ(Modules::useCable, c.cable);
    EXPECT_EQ(Modules::useJumper, c.jumper);
    EXPECT_EQ(itemstest::TimerPanel(c.first), nullptr) << "the ended flight's panel closes";
    // The trampoline has no timer panel, so none is expected in that case.
    EXPECT_EQ(itemstest::TimerPanel(c.second) != nullptr, c.second != TypeItems::trampoline);
    EXPECT_FALSE(Wears(c.goneModel));
    if (c.wornModel) {
      EXPECT_TRUE(Wears(c.wornModel));
    }
    // A factor of 2 after two flights, not 4, shows that the first one's factor was taken off. The
    // trampoline leaves it at 1.
    EXPECT_FLOAT_EQ(Modules::speedAddMoreUse, c.speedFactor);
    EXPECT_EQ(hero->typeAniRun, c.mode);
    EXPECT_EQ(hero->numberLaneNew, 1) << "snapped to the new pickup's lane";
    TearDown();
  }
}

TEST_F(PowerUpRulesTest, RefusedBoardCallCostsNothing) {
  struct Case {
    const char* what;
    // Brings about the state that refuses the call. Some cases act through the hero and others
    // only set Modules, ignoring the argument.
    std::function<void(HeroController&)> setup;
  } cases[] = {
      {"during a jetpack flight", [](HeroController& h) { h.RunFunctionItem(TypeItems::jetpack, 0, false); }},
      {"during a trampoline jump", [](HeroController& h) { h.RunFunctionItem(TypeItems::trampoline, 0, false); }},
      {"during a hoverbike flight", [](HeroController& h) { h.RunFunctionItem(TypeItems::hoverbike, 0, false); }},
      {"on the bonus road", [](HeroController&) { Modules::useBonus = true; }},
      {"during the tutorial", [](HeroController&) { Modules::gameGuide = "YES"; }},
      {"with no boards left", [](HeroController&) { Modules::totalSkis = 0; }},
      {"with a board already under way", [](HeroController& h) { h.UseSkis(); }},
      {"outside play", [](HeroController&) { Modules::statusGame = StatusGame::pause; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    // Must come before the case's setup, which may set the boards to 0 or use one.
    Modules::totalSkis = 3;
    c.setup(*hero);
    // Lets a running board's panel count past zero, so that a restart would show as a changed
    // count.
    Frames(5);
    // Read after the setup, so a board spent there is not taken for a cost of the refused call.
    const int boards = Modules::totalSkis;
    const bool riding = Modules::useSkis;
    const PanelShowUseItem* panel = itemstest::TimerPanel(TypeItems::hoverboard);
    const int counted = panel ? panel->runTimeCool : -1;
    hero->UseSkis();
    EXPECT_EQ(Modules::totalSkis, boards);
    EXPECT_EQ(Modules::useSkis, riding);
    // Holds for both situations: no panel stays no panel, and a running board keeps the very same
    // one.
    EXPECT_EQ(itemstest::TimerPanel(TypeItems::hoverboard), panel);
    if (panel) {
      EXPECT_EQ(panel->runTimeCool, counted) << "the running board's timer is not restarted";
    }
    TearDown();
  }
}

TEST_F(PowerUpRulesTest, ChestPaysOnlyOnTheBonusRoad) {
  Modules::totalKey = Modules::totalHeadStart = Modules::totalScoreBooster = 0;
  Modules::totalSkis = 1;
  hero->RunFunctionItem(TypeItems::boxBonus, 0, false);
  EXPECT_EQ(Modules::totalKey + Modules::totalHeadStart + Modules::totalScoreBooster, 0);
  EXPECT_EQ(Modules::totalSkis, 1);
  EXPECT_EQ(Modules::statusGame, StatusGame::play) << "the road does not end off the road";

  // On the road: one of four rewards with equal chance, and the road ends.
  struct Reward {
    // Points at the live total in Modules, so the loop can clear and read all four rewards alike.
    int* total;
    int amount;
    int seen;
  } rewards[] = {{&Modules::totalKey, 15, 0},
                 {&Modules::totalSkis, 15, 0},
                 {&Modules::totalHeadStart, 10, 0},
                 {&Modules::totalScoreBooster, 7, 0}};
  const int draws = 400;
  for (int i = 0; i < draws; ++i) {
    // With every total at zero, any total that is not zero afterwards is what this draw paid.
    for (Reward& r : rewards) *r.total = 0;
    // The draw before left the status at bonusEffect, so the road and play are set up again each
    // time.
    Modules::useBonus = true;
    Modules::statusGame = StatusGame::play;
    hero->RunFunctionItem(TypeItems::boxBonus, 0, false);
    EXPECT_EQ(Modules::statusGame, StatusGame::bonusEffect);
    EXPECT_TRUE(hero->overBonusRoad);
    int paid = 0;
    for (Reward& r : rewards)
      if (*r.total != 0) {
        EXPECT_EQ(*r.total, r.amount);
        ++r.seen;
        ++paid;
      }
    // Guards against a chest that pays nothing or pays two rewards at once.
    EXPECT_EQ(paid, 1);
    // A crash or fall during the ending changes nothing more.
    const TypeAniRun state = hero->mesAniRunNow;
    // Both argument values are tried, and neither may change the runner's state once the road is
    // ending.
    hero->SetDownBonusRoad(1);
    hero->SetDownBonusRoad(0);
    EXPECT_EQ(hero->mesAniRunNow, state);
  }
  // 400 draws at one in four give 100 each on average, with a standard deviation of about 8.7. A
  // tolerance of 35 is about four of those, so an even draw rarely fails by chance.
  for (const Reward& r : rewards) EXPECT_NEAR(r.seen, draws / 4, 35);
}

}  // namespace
