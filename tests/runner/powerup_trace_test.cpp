// A scripted run on a flat test scenery that takes every power-up at least once
// and prints the trace of flags, modes and speeds after each step.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

#include "track/items_fixture.h"
#include "runner/timer_panel_hud.h"
#include "runner/hero_catalogue.h"
#include "runner/runner_scene.h"

namespace {

// Puts short, known timers on the runner of RunnerTest, so that one run can start, overlap and end
// its power-ups within seconds. The steps share one runner and the global Modules state: whatever
// a step leaves switched on, the next one meets.
class PowerUpTraceTest : public RunnerTest {
 protected:
  // The base SetUp resets Modules and installs the quiet boundary, so it has to run before
  // anything set here; run later, it would wipe the timers and counts.
  void SetUp() override {
    RunnerTest::SetUp();
    zvtest::AddRunnerEntries(zvtest::Calls());
    itemstest::TimerPanelHud();
    // Both numbers of each pair are 2 to fit the waits of the test: board, magnet and sneakers
    // start 1.2, 0.4 and 0.2 s before the multiplier, so the four overlap, and the multiplier's
    // wait of 3.0 s outlasts them.
    Modules::timeUseSkis = Modules::timeUseMagnet = Modules::timeUseXPoint = Modules::timeUsePower = {2, 2};
    Modules::timeUseRocket = Modules::timeUseCable = {2, 2};
    // The hoverboard call spends one and the board pickup gives one back: 2 - 1 + 1 is the 2 which
    // that step checks.
    Modules::totalSkis = 2;
    Modules::speedGame = 1.0f;
    // The first shipped character's climb speeds, so the flights take their real time.
    std::string error;
    // A failed load returns from SetUp here, before heroes[0] is read, and gtest then skips the
    // test body.
    ASSERT_TRUE(HeroCatalogue::Load(error)) << error;
    const HeroController& shipped = *HeroCatalogue::heroes[0]->GetComponent<HeroController>();
    // Only these five values come from the shipped hero; the body, collider and clips stay those
    // of the test scene.
    hero->numSpeedAct = shipped.numSpeedAct;
    hero->speedJumpRocket = shipped.speedJumpRocket;
    hero->speedJumpCable = shipped.speedJumpCable;
    hero->speedJumpJumper = shipped.speedJumpJumper;
    hero->speedJumpBonus = shipped.speedJumpBonus;
  }
  // Prints one line and checks nothing. Each flag keeps its own column, with a dash while it is
  // off: [B-M----] means useSkis and useMagnet are on. Enums are cast because printf needs plain
  // ints for %d.
  void Trace(const char* step) {
    std::printf("t=%5.2f %-22s flags[%s%s%s%s%s%s%s] mode=%2d x%-2d speedFactor=%.2f state=%d y=%5.2f lane=%d\n",
                zv::Time::time, step, Modules::useSkis ? "B" : "-", Modules::usePower ? "S" : "-",
                Modules::useMagnet ? "M" : "-", Modules::useXPoint ? "X" : "-", Modules::useRocket ? "R" : "-",
                Modules::useCable ? "C" : "-", Modules::useJumper ? "J" : "-", static_cast<int>(hero->typeAniRun),
                Modules::xPointPlayer, Modules::speedAddMoreUse, static_cast<int>(Modules::statusGame), Pos().y,
                hero->numberLaneNew);
  }
};

// The order of the steps is part of the test. The hoverbike is taken 1.0 s into the jetpack
// flight, and its check wants both flight flags off and the speed factor back at 1. The balloon
// has to end the trampoline jump. The steps marked (test) put statusGame back to play by hand, so
// that the next item is taken in a normal run.
TEST_F(PowerUpTraceTest, EveryPowerUpOnceInOneRun) {
  struct Step {
    const char* name;
    std::function<void()> act;
    double wait;
    std::function<bool()> check;  // right after the step
  } steps[] = {
      {"coin", [&] { hero->RunFunctionItem(TypeItems::coin, 0, false); }, 0.1, [] { return Modules::coinPlayer == 1; }},
      {"key", [&] { hero->RunFunctionItem(TypeItems::key, 0, false); }, 0.1, [] { return Modules::totalKey > 0; }},
      {"hoverboard call", [&] { hero->UseSkis(); }, 0.8, [] { return Modules::useSkis; }},
      {"magnet", [&] { hero->RunFunctionItem(TypeItems::magnet, 0, false); }, 0.2,
       [&] { return hero->typeAniRun == TypeAniRun::runSkisMagnet; }},
      {"sneakers", [&] { hero->RunFunctionItem(TypeItems::sneaker, 0, false); }, 0.2, [] { return Modules::usePower; }},
      {"multiplier", [&] { hero->RunFunctionItem(TypeItems::xpoint, 0, false); }, 3.0,
       [] { return !Modules::useXPoint && Modules::xPointPlayer == 1; }},  // all four timers ran out
      {"jetpack", [&] { hero->RunFunctionItem(TypeItems::jetpack, 5, false); }, 1.0,
       [] { return Modules::useRocket && Modules::speedAddMoreUse == 2.0f; }},
      {"hoverbike", [&] { hero->RunFunctionItem(TypeItems::hoverbike, -5, false); }, 6.0,
       [] { return !Modules::useCable && !Modules::useRocket && Modules::speedAddMoreUse == 1.0f; }},
      {"trampoline", [&] { hero->RunFunctionItem(TypeItems::trampoline, 0, false); }, 0.5,
       [] { return Modules::useJumper && Modules::speedAddMoreUse == 1.5f; }},
      {"score booster (buy)", [&] { hero->RunFunctionItem(TypeItems::scoreBooster, 0, true); }, 0.4,
       [] { return Modules::xPointPlayer == 2; }},
      {"head start pickup", [&] { hero->RunFunctionItem(TypeItems::headStart, 0, false); }, 0.1,
       [] { return Modules::totalHeadStart > 0; }},
      {"mystery box", [&] { hero->RunFunctionItem(TypeItems::mysteryBox, 0, false); }, 0.1,
       [] { return Modules::totalMysteryBox > 0; }},
      {"board pickup", [&] { hero->RunFunctionItem(TypeItems::hoverboard, 0, false); }, 0.1,
       [] { return Modules::totalSkis == 2; }},
      {"balloon", [&] { hero->RunFunctionItem(TypeItems::balloon, 0, false); }, 0.5,
       [] { return Modules::statusGame == StatusGame::flyScene && !Modules::useJumper; }},
      {"balloon back (test)", [] { Modules::statusGame = StatusGame::play; }, 0.5, [] { return true; }},
      {"bonus road", [&] { hero->RunFunctionItem(TypeItems::roadBonus, 0, false); }, 0.5,
       [] { return Modules::useBonus && Modules::statusGame == StatusGame::bonusEffect; }},
      {"on the road (test)", [] { Modules::statusGame = StatusGame::play; }, 0.1, [] { return true; }},
      {"bonus chest", [&] { hero->RunFunctionItem(TypeItems::boxBonus, 0, false); }, 0.2,
       [&] { return hero->overBonusRoad; }},
  };
  // The check runs after the wait, so it sees what the item has led to, not only its first effect.
  // The trace is printed before it, and EXPECT lets the later steps run on after a failure.
  for (const Step& s : steps) {
    s.act();
    Run(s.wait);
    Trace(s.name);
    EXPECT_TRUE(s.check()) << s.name;
  }
}

}  // namespace
