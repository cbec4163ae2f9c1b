// How long the climbs of the flying power-ups take with the shipped characters'
// tuning. The jetpack and the hoverbike hold the runner at the top while their
// panel runs, so each climb must end before the shortest panel could close; the
// constructor speed factors (2 units a second) would need almost 15 s for 20 units.
#include <gtest/gtest.h>

#include <string>

#include "track/items_fixture.h"
#include "runner/timer_panel_hud.h"
#include "runner/hero_catalogue.h"
#include "runner/runner_scene.h"

namespace {

class FlightRiseTest : public RunnerTest {
 protected:
  void SetUp() override {
    RunnerTest::SetUp();
    zvtest::AddRunnerEntries(zvtest::Calls());
    itemstest::TimerPanelHud();
    Modules::speedGame = 0.78f;  // the speed a run starts with
  }
  // The shipped character's motion tuning onto the test runner.
  void TakeTuning(const HeroController& from) {
    hero->numSpeedAct = from.numSpeedAct;
    hero->speedJumpRocket = from.speedJumpRocket;
    hero->speedJumpCable = from.speedJumpCable;
    hero->speedJumpJumper = from.speedJumpJumper;
    hero->speedJumpBonus = from.speedJumpBonus;
    hero->jumpRocketHeight = from.jumpRocketHeight;
    hero->jumpCableHeight = from.jumpCableHeight;
    hero->jumpJumperHeight = from.jumpJumperHeight;
    hero->jumpBonusHeight = from.jumpBonusHeight;
  }
};

TEST_F(FlightRiseTest, EveryCharacterReachesTheFlightHeightBeforeTheShortestPanelEnds) {
  std::string error;
  ASSERT_TRUE(HeroCatalogue::Load(error)) << error;
  ASSERT_FALSE(HeroCatalogue::heroes.empty());
  struct Case {
    const char* name;
    TypeItems kind;
    float HeroController::*height;
    float HeroController::*speed;
    float limitSeconds;  // the climb must be over by then
  } cases[] = {
      // the shortest jetpack and hoverbike panels last timeUseRocket.x / timeUseCable.x seconds
      {"jetpack", TypeItems::jetpack, &HeroController::jumpRocketHeight, &HeroController::speedJumpRocket, Modules::timeUseRocket.x},
      {"hoverbike", TypeItems::hoverbike, &HeroController::jumpCableHeight, &HeroController::speedJumpCable, Modules::timeUseCable.x},
      // the trampoline has no panel: its whole flight (climb, 2 s hold, fall) stays shorter than one
      {"trampoline", TypeItems::trampoline, &HeroController::jumpJumperHeight, &HeroController::speedJumpJumper, Modules::timeUseRocket.x - 2.0f},
  };
  for (const Case& c : cases) {
    for (const zv::Ref<zv::GameObject>& h : HeroCatalogue::heroes) {
      const HeroController& tuned = *h->GetComponent<HeroController>();
      SCOPED_TRACE(std::string(c.name) + " " + tuned.idHero);
      TakeTuning(tuned);
      ASSERT_LT(Pos().y, 1.0f);
      hero->RunFunctionItem(c.kind, 0, false);
      const float top = hero->*c.height;
      int frames = 0;
      const int limit = static_cast<int>(c.limitSeconds * 60.0f);
      while (Pos().y < top - 0.01f && frames <= limit) {
        Frames(1);
        ++frames;
      }
      EXPECT_LE(frames, limit) << "still at y=" << Pos().y;
      // The rise starts at the speed factor's full rate, not slower.
      EXPECT_GT(frames, static_cast<int>(top / (tuned.numSpeedAct * (tuned.*c.speed)) * 60.0f) - 1);
      // End the flight and put the runner back on the ground for the next case.
      hero->RemoveRocketItem(false);
      hero->RemoveCableItem(false);
      hero->RemoveJumperItem(false);
      for (zv::Transform* p : Modules::containMesItems->transform.children()) zv::Destroy(p->gameObject());
      hero->mesStartJump = false;
      hero->doneJumpHero = true;
      hero->SetRigibodyNormal();
      heroObject->transform.SetPosition({0, 0.05f, 0});
      Body()->SetVelocity({0, 0, 0});
      Frames(30);
    }
  }
}

}  // namespace
