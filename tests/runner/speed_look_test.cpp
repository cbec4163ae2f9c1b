// The speed look: the view widens only at the top of the speed ramp and in a
// jetpack or hoverbike flight, and comes back exactly when the speed goes.
#include "common/fixture.h"

#include "platform/anim/particles.h"
#include "platform/render/camera.h"
#include "platform/time/time.h"
#include "runner/speed_look.h"
#include "state/modules.h"

namespace {

class SpeedLookTest : public zvtest::EngineTest {
 protected:
  zv::Camera* cam = nullptr;
  SpeedLook* look = nullptr;
  zv::ParticleSystem* lines = nullptr;

  void SetUp() override {
    EngineTest::SetUp();
    Modules::ResetForTests();
    zv::GameObject* g = Create("Camera");
    cam = g->AddComponent<zv::Camera>();
    cam->fieldOfView = 55;
    look = g->AddComponent<SpeedLook>();
    zv::GameObject* l = Create("Lines", &g->transform);
    lines = l->AddComponent<zv::ParticleSystem>();
    lines->Stop(true, true);
    look->topSpeedLines = l;
    Modules::statusGame = StatusGame::play;
    Modules::speedGame = 0.78f;
    Frames(2);
  }
  void TearDown() override {
    Modules::ResetForTests();
    EngineTest::TearDown();
  }
};

TEST_F(SpeedLookTest, WidensAtTopSpeedMoreInFlightAndComesBack) {
  Run(1.0);
  EXPECT_FLOAT_EQ(cam->fieldOfView, 55);
  EXPECT_FALSE(lines->isPlaying());

  Modules::speedGame = 1.2f;  // faster, but not yet the top of the ramp
  Run(1.0);
  EXPECT_FLOAT_EQ(cam->fieldOfView, 55);

  Modules::speedGame = Modules::maxSpeedGame;
  Run(0.1);
  const float easing = cam->fieldOfView;
  EXPECT_GT(easing, 55);
  EXPECT_LT(easing, 55 + look->widenTopSpeed);  // eases in, no jump
  Run(2.0);
  EXPECT_NEAR(cam->fieldOfView, 55 + look->widenTopSpeed, 1e-3);
  EXPECT_TRUE(lines->isPlaying());

  for (bool* flight : {&Modules::useRocket, &Modules::useCable}) {
    *flight = true;
    Run(2.0);
    EXPECT_NEAR(cam->fieldOfView, 55 + look->widenFlight, 1e-3);
    EXPECT_FALSE(lines->isPlaying()) << "the flight has speed lines of its own";
    *flight = false;
    Run(2.0);
    EXPECT_NEAR(cam->fieldOfView, 55 + look->widenTopSpeed, 1e-3);
  }

  Modules::speedGame = 0.78f;  // a new run
  Run(2.0);
  EXPECT_FLOAT_EQ(cam->fieldOfView, 55);
  EXPECT_FALSE(lines->isPlaying());
}

TEST_F(SpeedLookTest, FlightFromLowSpeedWidensAndACrashBringsItBack) {
  Modules::useCable = true;  // the head start, right at the start of a run
  Run(2.0);
  EXPECT_NEAR(cam->fieldOfView, 55 + look->widenFlight, 1e-3);
  Modules::statusGame = StatusGame::over;  // crashed with the flags still set
  Run(2.0);
  EXPECT_FLOAT_EQ(cam->fieldOfView, 55);
  Modules::statusGame = StatusGame::menu;
  Modules::speedGame = Modules::maxSpeedGame;
  Run(1.0);
  EXPECT_FLOAT_EQ(cam->fieldOfView, 55) << "the menu keeps its view";
}

TEST_F(SpeedLookTest, APauseHoldsTheLook) {
  Modules::useRocket = true;
  Run(0.1);
  const float before = cam->fieldOfView;
  zv::Time::timeScale = 0;
  Run(1.0);
  EXPECT_FLOAT_EQ(cam->fieldOfView, before);
  zv::Time::timeScale = 1;
}

}  // namespace
