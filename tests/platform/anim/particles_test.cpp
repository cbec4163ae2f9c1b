// Particle simulation: emission, life, the fixed pool and child systems.
#include "common/fixture.h"
#include "platform/anim/particles.h"
#include "platform/object/game_object.h"

using namespace zv;

class ParticlesTest : public zvtest::EngineTest {
 protected:
  // Without a parent the system stands alone; with one, it becomes a child that Play and Stop can
  // reach.
  ParticleSystem* Make(const char* name, Transform* parent = nullptr) {
    ParticleSystem* p = Create(name, parent)->AddComponent<ParticleSystem>();
    return p;
  }
};

TEST_F(ParticlesTest, BurstsAndRateEmitOverACycle) {
  ParticleSystem* p = Make("fx");
  p->rateOverTime = 20;
  // Far longer than the 1.25 s simulated, so no particle dies and the count equals everything
  // emitted so far.
  p->startLifetime = {10, 10};
  p->bursts = {{0, 5}, {0.5f, 7}};
  p->duration = 1;
  p->loop = false;
  // Stopped and restarted after the settings are made, so the cycle begins with them and the burst
  // at 0 is counted from Play.
  p->Stop(true, true);
  p->Play();
  EXPECT_EQ(p->particleCount(), 5) << "a burst at 0 fires on Play";
  Run(0.25);
  EXPECT_EQ(p->particleCount(), 5 + 5);
  Run(0.5);
  // At 0.75 s the rate has given 20 * 0.75 = 15, and the burst at 0.5 s has added 7.
  EXPECT_EQ(p->particleCount(), 5 + 7 + 15);
  Run(0.5);
  EXPECT_FALSE(p->isPlaying()) << "a one-shot ends after its duration";
  // 1.25 s have passed, but emission ends at 1 s, so the rate gives 20 and not 25.
  EXPECT_EQ(p->particleCount(), 5 + 7 + 20);
  EXPECT_TRUE(p->IsAlive());
}

TEST_F(ParticlesTest, ParticlesAgeMoveFallAndDie) {
  ParticleSystem* p = Make("fx");
  p->rateOverTime = 0;
  p->shape = ParticleShape::Box;
  // A box of no size puts the particle exactly at the emitter, leaving speed and gravity alone to
  // decide its height.
  p->boxSize = {0, 0, 0};
  p->startSpeed = {2, 2};
  p->startLifetime = {1, 1};
  p->startSize = {1, 1};
  p->sizeEnd = 3;
  p->gravity = 10;
  p->colorStart = {1, 1, 1, 1};
  p->colorEnd = {1, 1, 1, 0};
  p->Emit(1);
  Run(0.5, 0.01);
  ASSERT_EQ(p->particleCount(), 1);
  const Particle& q = p->particles()[0];
  // 1 - 1.25 = -0.25; the tolerance allows for motion summed in 0.01 s steps.
  EXPECT_NEAR(q.position.y, 2 * 0.5f - 0.5f * 10 * 0.25f, 0.06f);  // launched up, pulled down
  // Halfway through its life, size is halfway from 1 to 3 and alpha halfway from 1 to 0.
  EXPECT_NEAR(q.size, 2, 0.02f);
  EXPECT_NEAR(q.color.a, 0.5f, 0.02f);
  Run(0.6, 0.01);
  EXPECT_EQ(p->particleCount(), 0);
}

TEST_F(ParticlesTest, ThePoolNeverGrows) {
  ParticleSystem* p = Make("fx");
  p->maxParticles = 16;
  // No particle dies during the test, so no slot comes free and the surplus of both Emit and the
  // rate has to be dropped.
  p->startLifetime = {100, 100};
  p->Emit(40);
  EXPECT_EQ(p->particleCount(), 16);
  p->rateOverTime = 1000;
  Run(1);
  EXPECT_EQ(p->particleCount(), 16);
}

TEST_F(ParticlesTest, PlayAndStopReachChildSystems) {
  ParticleSystem* root = Make("root");
  ParticleSystem* child = Make("child", &root->gameObject()->transform);
  ParticleSystem* grandchild = Make("grandchild", &child->gameObject()->transform);
  // Leaves the explicit calls below as the only thing that starts a system.
  for (ParticleSystem* p : {root, child, grandchild}) p->playOnAwake = false;
  root->Stop(true, true);
  EXPECT_FALSE(grandchild->isPlaying());
  root->Play();
  EXPECT_TRUE(child->isPlaying());
  EXPECT_TRUE(grandchild->isPlaying());
  Run(0.5);
  EXPECT_GT(grandchild->particleCount(), 0);
  root->Stop();
  EXPECT_FALSE(child->isPlaying());
  EXPECT_FALSE(grandchild->isPlaying());
  EXPECT_TRUE(grandchild->IsAlive()) << "stopping lets live particles finish";
  // Relies on the default lifetime being shorter than this, as the test sets none.
  Run(2);
  EXPECT_FALSE(grandchild->IsAlive());
  child->Play(false);
  EXPECT_FALSE(grandchild->isPlaying()) << "without children";
}

TEST_F(ParticlesTest, WorldSpaceParticlesStayWhenTheEmitterMoves) {
  ParticleSystem* p = Make("fx");
  p->rateOverTime = 0;
  p->startSpeed = {0, 0};
  p->startLifetime = {5, 5};
  // With no radius and no speed the particle starts at x = 3 and has no motion of its own; if it
  // followed the emitter it would read 10.
  p->radius = 0;
  p->gameObject()->transform.localPosition = {3, 0, 0};
  p->Emit(1);
  p->gameObject()->transform.localPosition = {10, 0, 0};
  Run(0.5);
  EXPECT_NEAR(p->particles()[0].position.x, 3, 1e-4f);
}
