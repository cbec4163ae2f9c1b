// The small effect components: pooled effects report whether they play, effects
// destroy themselves after their particles, the speed lines' angle by screen shape.
#include <gtest/gtest.h>

#include "common/game_fixture.h"
#include "platform/anim/particles.h"
#include "state/modules.h"
#include "track/effects.h"

namespace {

// Puts each small effect component on a bare object, lets game time run and checks what it did.
// PlayParticle starts the particle systems of its children on request, DestroyParticle removes its
// object after a delay, and the two rotators turn theirs in fixed steps. Modules is reset before
// each test of this fixture, so no game state carries over from another one.
class EffectsTest : public zvtest::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    Modules::ResetForTests();
  }
};

// AngleFor is static and works from its arguments alone, so this test needs no fixture.
TEST(RotateParticleSpeedTest, AngleByScreenShape) {
  struct Case {
    int w, h;
    float numChange, angle;
  } cases[] = {
      {540, 960, 15, -135},   // portrait: quotient 0
      {960, 540, 15, -110},   // 1 wide: -135 + 25, clamped at -110
      {1920, 540, 15, -110},  // 3 wide: clamped
      {960, 540, 6, -116},    // -126 + 10
      {100, 0, 15, -135},     // no screen: treated as portrait
  };
  for (const Case& c : cases)
    EXPECT_NEAR(RotateParticleSpeed::AngleFor(c.w, c.h, c.numChange), c.angle, 1e-3f) << c.w << "x" << c.h;
}

TEST_F(EffectsTest, PlayParticleStartsEveryChildAndReportsTheFirst) {
  zv::GameObject* effect = Create("EatCoin");
  PlayParticle* play = effect->AddComponent<PlayParticle>();
  zv::ParticleSystem* systems[2] = {};
  for (int i = 0; i < 2; ++i) {
    zv::GameObject* child = Create("Burst", &effect->transform);
    systems[i] = child->AddComponent<zv::ParticleSystem>();
    systems[i]->playOnAwake = false;
    systems[i]->loop = false;
    systems[i]->duration = 0.5f;
    systems[i]->Stop(false, true);  // a pooled effect waits until it is asked
  }
  Frames(1);
  EXPECT_FALSE(play->IsPlay());
  play->Play(true);
  EXPECT_TRUE(play->IsPlay());
  // IsPlay gives one answer for the whole effect, so the second system is asked directly to show
  // that Play reached it too.
  EXPECT_TRUE(systems[1]->isPlaying());
  Run(1.0);
  EXPECT_FALSE(play->IsPlay());
}

TEST_F(EffectsTest, DestroyParticleLivesForItsParticlesPlusTimeMore) {
  struct Case {
    float timeMore;
    double aliveAt, goneAt;  // < 0: never gone
  } cases[] = {{0.5f, 1.4, 1.6}, {0.0f, 0.9, 1.1}, {-1.0f, 5.0, -1}};
  // With a duration of 1 and timeMore 0.5 the object is due to go at 1.5 seconds, so it is checked
  // at 1.4 and 1.6. A negative timeMore keeps it alive.
  for (const Case& c : cases) {
    zv::GameObject* effect = Create("Crash");
    effect->AddComponent<zv::ParticleSystem>()->duration = 1.0f;
    effect->AddComponent<DestroyParticle>()->timeMore = c.timeMore;
    // A Ref turns false once its object is destroyed, where the plain pointer would dangle.
    zv::Ref<zv::GameObject> ref(effect);
    Run(c.aliveAt);
    EXPECT_TRUE(ref) << c.timeMore;
    if (c.goneAt > 0) {
      Run(c.goneAt - c.aliveAt);
      EXPECT_FALSE(ref) << c.timeMore;
    } else if (ref) {
      zv::Destroy(ref.get());
      Frames(1);
    }
  }
}

TEST_F(EffectsTest, RotatorsTurnAboutLocalZAndStopRestores) {
  zv::GameObject* quad = Create("Quad");
  quad->AddComponent<RotateQuads>()->speedRotate = 50.0f;
  zv::GameObject* model = Create("Model");
  RotateZModels* spin = model->AddComponent<RotateZModels>();
  spin->originAngle = {0, 90, 0};
  Frames(1);
  Run(1.0);  // fixed steps of 0.02 s over one second
  // 50 degrees a second makes 1 degree per step of 0.02 s, so the tolerance of 1.5 allows for one
  // step more or less.
  EXPECT_NEAR(quad->transform.localEulerAngles().z, 50.0f, 1.5f);
  EXPECT_NEAR(model->transform.localEulerAngles().z, 0.0f, 1e-3f);  // not started
  spin->StartRotate();
  Run(0.5);
  EXPECT_NEAR(model->transform.localEulerAngles().z, 50.0f, 1.5f);
  // Stopping does not leave the model at its 50 degrees: it goes back to originAngle, with y at 90
  // and z at 0.
  spin->StopRotate();
  EXPECT_NEAR(model->transform.eulerAngles().y, 90.0f, 1e-3f);
  EXPECT_NEAR(model->transform.eulerAngles().z, 0.0f, 1e-3f);
}

}  // namespace
