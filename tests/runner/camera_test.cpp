// The camera: critically damped smoothing, the ceiling compensation, waiting for
// the opening animation, fixed views.
#include "runner_scene.h"

#include "platform/core/random.h"
#include "runner/camera_opening.h"
#include "runner/camera_shake.h"

using zv::Vec3;

// The velocity is carried from step to step, so each row depends on the one before. For the first
// step the decay factor is about 0.8753, which gives 10 - 11.3333 x 0.8753, or about 0.0796.
TEST(CameraSmoothing, MatchesHandComputedSteps) {
  // T = 0.25, dt = 1/60 from 0 towards 10: omega 8, x = 0.1333...
  const double expected[][2] = {{0.07957091874844302, 9.336874429413228},
                                {0.29472309705870003, 16.34572952074324},
                                {0.6104145395342275, 21.461909623921763}};
  Vec3 c{}, v{};
  for (const auto& e : expected) {
    c = CameraController::SmoothDamp(c, Vec3(10, 0, 0), v, 0.25f, 1.0f / 60.0f);
    EXPECT_NEAR(c.x, e[0], 1e-5);
    EXPECT_NEAR(v.x, e[1], 1e-4);
  }
  // Overshooting snaps to the target and stops.
  Vec3 v2(1000, 0, 0);
  // At 1000 units a second, a step of 0.1 s from 9.9 would end far beyond 10.
  Vec3 r = CameraController::SmoothDamp(Vec3(9.9f, 0, 0), Vec3(10, 0, 0), v2, 0.25f, 0.1f);
  EXPECT_EQ(r, Vec3(10, 0, 0));
  EXPECT_EQ(v2, Vec3());
}

// From 0 up to just below 14 the offset drops by (y + 1) / 2.5, so a height of 5 lowers it by 2.4.
// At 14 and at -3 nothing is taken off, and at -10 the drop is (y + 20.7) / 2.5, or 4.28.
TEST_F(RunnerTest, CeilingCompensation) {
  camera->deltaPoint = Vec3(0, 7, -11);
  struct Case {
    float y, lower;
  } cases[] = {{0, 0.4f}, {5, 2.4f}, {13.9f, 5.96f}, {14, 0}, {-3, 0}, {-10, (-10 + 20.7f) / 2.5f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.y);
    EXPECT_NEAR(camera->CompensatedOffsetY(c.y), 7 - c.lower, 1e-4f);
  }
}

TEST_F(RunnerTest, CameraWaitsForTheOpeningThenFollows) {
  auto* opening = camera->gameObject()->AddComponent<CameraOpening>();
  camera->originPoint = Vec3(0, 7, -11);
  camera->originAngle = Vec3(18, 0, 0);
  camera->timeFollow = camera->originTimeFollow = 0.05f;
  Modules::allowUseHoverbike = false;  // something overhead: compensation on
  zvtest::Calls().setAllowHoverbike = [](bool) {};
  Run(1.0);
  EXPECT_FALSE(camera->mesStartFollow);
  Vec3 before = camera->transform()->position();
  hero->MoveRight(false);
  Run(1.0);
  EXPECT_EQ(camera->transform()->position(), before);
  opening->SetTrigger("TriPlay");
  Run(1.5);
  EXPECT_TRUE(camera->mesStartFollow);
  EXPECT_FALSE(opening->enabled());
  Run(3.0);
  Vec3 p = camera->transform()->position();
  Vec3 h = Pos();
  EXPECT_NEAR(p.x, h.x, 1e-3f);
  EXPECT_NEAR(p.y, h.y + 7 - (h.y + 1) / 2.5f, 1e-3f);
  EXPECT_NEAR(p.z, -11, 1e-3f);

  // A fixed view is taken at once and held for its time.
  camera->SetPointAngle(Vec3(0, 19.5f, -5.5f), Vec3(25, 0, 0), 1.0f, 1.0f);
  EXPECT_EQ(camera->transform()->position(), Vec3(0, 19.5f, -5.5f));
  Run(0.9);
  EXPECT_NEAR(camera->transform()->position().y, 19.5f, 1e-4f);
  Run(0.3);
  EXPECT_LT(camera->transform()->position().y, 19.5f);
}

// The shake moves the shaken transform and puts it back, and it draws its jitter
// from a generator of its own: the game's numbers go on as if it never shook.
TEST_F(RunnerTest, TheShakeLeavesTheGamesNumbersAlone) {
  zv::GameObject* rig = Create("ShakeRig");
  auto* shake = rig->AddComponent<CameraShake>();
  const Vec3 rest = rig->transform.localPosition;
  const zv::Random::State before = zv::Random::state();
  shake->StartCoroutine(shake->Shake(0.2f, 0.5f, 0.4f));
  Run(0.1);
  EXPECT_NE(rig->transform.localPosition, rest) << "no shake";
  Run(1.0);
  EXPECT_EQ(rig->transform.localPosition, rest) << "not back at rest";
  const zv::Random::State after = zv::Random::state();
  EXPECT_EQ(after.seed, before.seed);
  EXPECT_EQ(after.draws, before.draws) << "the shake drew from the game's generator";
}
