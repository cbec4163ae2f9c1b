// Particle simulation. Each system draws its randomness from its own small
// generator so effects never disturb the game's seeded random sequence.
#include "platform/anim/particles.h"

#include <algorithm>
#include <cmath>

#include "platform/object/engine.h"
#include "platform/object/game_object.h"
#include "platform/time/time.h"

namespace zv {

namespace {
// Steps the listed particle systems once a frame and fills each one's fixed pool with new
// particles. Awake registers the frame step and sizes the pool; OnEnable and OnDisable add a
// system to the shared list and remove it. Play and Simulate decide how many particles are due,
// and Emit passes them one by one to EmitOne, which writes at pool_[count_]. The live particles
// are therefore the first count_ entries, and Simulate keeps them packed as they die.
std::vector<ParticleSystem*>& Systems() {
  static std::vector<ParticleSystem*> list = [] {
    std::vector<ParticleSystem*> v;
    v.reserve(512);
    return v;
  }();
  return list;
}
int gSystemResetCount = -1;
uint32_t gSeedCounter = 1;
}  // namespace

// The low bit is forced on because xorshift can never leave a state of zero. The counter moves on
// with each construction, so systems made one after another start from different states.
ParticleSystem::ParticleSystem() { rng_ = 0x9e3779b9u * (gSeedCounter++) | 1u; }

// Takes over the settings only. Pool, live count, clock, playing flag and list slot keep their
// initial values, so a copy starts empty, stopped and unlisted. A new setting has to be added here
// by hand.
ParticleSystem::ParticleSystem(const ParticleSystem& o)
    : ComponentT<ParticleSystem>(o), duration(o.duration), loop(o.loop), playOnAwake(o.playOnAwake),
      startLifetime(o.startLifetime), startSpeed(o.startSpeed), startSize(o.startSize), startColor(o.startColor),
      gravity(o.gravity), maxParticles(o.maxParticles), useUnscaledTime(o.useUnscaledTime),
      simulationSpace(o.simulationSpace), rateOverTime(o.rateOverTime), bursts(o.bursts), shape(o.shape),
      radius(o.radius), coneAngle(o.coneAngle), boxSize(o.boxSize), sizeEnd(o.sizeEnd), colorStart(o.colorStart),
      colorEnd(o.colorEnd), additive(o.additive), drawnInWorld(o.drawnInWorld), drift(o.drift) {
  rng_ = 0x9e3779b9u * (gSeedCounter++) | 1u;
}

const std::vector<ParticleSystem*>& ParticleSystem::all() { return Systems(); }

// A small share still shows something: 10 at an amount of 0.04 rounds to 0 and is raised to 1,
// while 10 at 0.25 gives 2.5, rounded to 3.
int ParticleSystem::Scaled(int count) {
  if (count <= 0) return 0;
  const float amount = std::clamp(Amount(), 0.0f, 1.0f);
  if (amount <= 0) return 0;
  return std::max(1, static_cast<int>(std::lround(static_cast<float>(count) * amount)));
}

void ParticleSystem::EnsureSystem() {
  // Without this check each waking system would add another step, and particles would run several
  // times too fast.
  if (gSystemResetCount == Engine::resetCount()) return;
  gSystemResetCount = Engine::resetCount();
  Engine::Get().AddSystem(Phase::Animation, [] {
    auto& list = Systems();
    for (size_t i = 0; i < list.size(); ++i) {
      ParticleSystem* p = list[i];
      p->Simulate(p->useUnscaledTime ? Time::unscaledDeltaTime : Time::deltaTime);
    }
  });
}

std::unique_ptr<Component> ParticleSystem::Clone() const {
  auto copy = std::make_unique<ParticleSystem>(*this);
  copy->pool_.resize(static_cast<size_t>(std::max(1, maxParticles)));
  return copy;
}

void ParticleSystem::Awake() {
  EnsureSystem();
  pool_.resize(static_cast<size_t>(std::max(1, maxParticles)));
  if (playOnAwake) Play(false);
}

void ParticleSystem::OnEnable() {
  if (listIndex_ >= 0) return;
  listIndex_ = static_cast<int>(Systems().size());
  Systems().push_back(this);
}

void ParticleSystem::OnDisable() {
  auto& list = Systems();
  if (listIndex_ < 0) return;
  // The last system fills the gap, so removal is quick but list order changes. This system's index
  // is cleared at the very end because it may itself be the last one.
  ParticleSystem* last = list.back();
  list[static_cast<size_t>(listIndex_)] = last;
  last->listIndex_ = listIndex_;
  list.pop_back();
  listIndex_ = -1;
}

// Reaches all descendants but not this system, which the callers handle first. Their callbacks
// pass false for withChildren, or nested systems would be reached again from each ancestor.
void ParticleSystem::ApplyToChildren(void (*fn)(ParticleSystem&, bool), bool arg) {
  // Walk the subtree directly: no list is built.
  struct Walk {
    static void Run(Transform& t, void (*f)(ParticleSystem&, bool), bool a) {
      for (Transform* c : t.children()) {
        for (auto& comp : c->gameObject()->components())
          if (auto* p = dynamic_cast<ParticleSystem*>(comp.get())) f(*p, a);
        Run(*c, f, a);
      }
    }
  };
  if (gameObject()) Walk::Run(gameObject()->transform, fn, arg);
}

void ParticleSystem::Play(bool withChildren) {
  if (!playing_) {
    playing_ = true;
    time_ = 0;
    emitAccumulator_ = 0;
    // Bursts at time 0 fire at once, so a one-shot effect shows on this frame.
    for (const Burst& b : bursts)
      if (b.time <= 0) Emit(Scaled(b.count));
  }
  if (withChildren) ApplyToChildren([](ParticleSystem& p, bool) { p.Play(false); }, false);
}

void ParticleSystem::Stop(bool withChildren, bool clear) {
  playing_ = false;
  if (clear) count_ = 0;
  if (withChildren) ApplyToChildren([](ParticleSystem& p, bool c) { p.Stop(false, c); }, clear);
}

void ParticleSystem::Clear(bool withChildren) {
  count_ = 0;
  if (withChildren) ApplyToChildren([](ParticleSystem& p, bool) { p.Clear(false); }, false);
}

float ParticleSystem::Random01() {
  // xorshift32
  rng_ ^= rng_ << 13;
  rng_ ^= rng_ >> 17;
  rng_ ^= rng_ << 5;
  // Keeps the top 24 bits, which a float holds exactly, so the result is at least 0 and stays
  // below 1.
  return static_cast<float>(rng_ >> 8) / 16777216.0f;
}

float ParticleSystem::Range(Vec2 r) { return r.x + (r.y - r.x) * Random01(); }

void ParticleSystem::Emit(int n) {
  // A changed maxParticles takes effect here. Shrinking cuts off the particles at the end, so
  // count_ must follow.
  if (pool_.size() != static_cast<size_t>(std::max(1, maxParticles))) {
    pool_.resize(static_cast<size_t>(std::max(1, maxParticles)));
    count_ = std::min(count_, static_cast<int>(pool_.size()));
  }
  for (int i = 0; i < n; ++i) EmitOne();
}

void ParticleSystem::EmitOne() {
  if (count_ >= static_cast<int>(pool_.size())) return;  // full: drop, never grow
  Particle& p = pool_[static_cast<size_t>(count_++)];
  Vec3 pos, dir{0, 1, 0};
  switch (shape) {
    case ParticleShape::Point:
      dir = Vec3{Random01() * 2 - 1, Random01() * 2 - 1, Random01() * 2 - 1}.Normalized();
      break;
    case ParticleShape::Sphere: {
      Vec3 d{Random01() * 2 - 1, Random01() * 2 - 1, Random01() * 2 - 1};
      dir = d.SqrLength() > 1e-6f ? d.Normalized() : Vec3{0, 1, 0};
      pos = dir * (radius * Random01());
      break;
    }
    case ParticleShape::Cone: {
      // The square root on the radius spreads starts evenly over the disc instead of crowding its
      // centre. Position and direction share one turn, so particles lean outwards from where they
      // start.
      float a = coneAngle * kDeg2Rad * std::sqrt(Random01()), turn = 2 * kPi * Random01();
      dir = {std::sin(a) * std::cos(turn), std::cos(a), std::sin(a) * std::sin(turn)};
      pos = Vec3{std::cos(turn), 0, std::sin(turn)} * (radius * std::sqrt(Random01()));
      break;
    }
    case ParticleShape::Box:
      pos = {(Random01() - 0.5f) * boxSize.x, (Random01() - 0.5f) * boxSize.y, (Random01() - 0.5f) * boxSize.z};
      dir = {0, 1, 0};
      break;
  }
  float speed = Range(startSpeed);
  if (simulationSpace == SimulationSpace::World && gameObject()) {
    const Transform& t = gameObject()->transform;
    p.position = t.TransformPoint(pos);
    p.velocity = t.TransformDirection(dir) * speed + drift;
  } else {
    p.position = pos;
    p.velocity = dir * speed;
  }
  p.age = 0;
  // The floor keeps Simulate's division by lifetime finite.
  p.lifetime = std::max(0.001f, Range(startLifetime));
  p.startSize = Range(startSize);
  p.startColor = startColor;
  p.size = p.startSize;
  p.color = {startColor.r * colorStart.r, startColor.g * colorStart.g, startColor.b * colorStart.b,
             startColor.a * colorStart.a};
}

void ParticleSystem::Simulate(float dt) {
  if (dt < 0) dt = 0;
  // Age and move the live particles; a dead one is replaced by the last.
  for (int i = 0; i < count_;) {
    Particle& p = pool_[static_cast<size_t>(i)];
    p.age += dt;
    if (p.age >= p.lifetime) {
      // The index stays put, so the particle moved in from the end, not yet stepped, is handled
      // next.
      p = pool_[static_cast<size_t>(--count_)];
      continue;
    }
    p.velocity.y -= gravity * dt;
    p.position += p.velocity * dt;
    float t = p.age / p.lifetime;
    p.size = p.startSize * (1 + (sizeEnd - 1) * t);
    Color over = Color::Lerp(colorStart, colorEnd, t);
    p.color = {p.startColor.r * over.r, p.startColor.g * over.g, p.startColor.b * over.b, p.startColor.a * over.a};
    ++i;
  }
  // A stopped system still ages its live particles; only its clock and emission end here.
  if (!playing_) return;
  float before = time_;
  time_ += dt;
  // The window excludes its start and includes its end, so a burst exactly on a step boundary
  // fires once.
  for (const Burst& b : bursts)
    if (b.time > 0 && b.time > before && b.time <= time_) Emit(Scaled(b.count));
  emitAccumulator_ += rateOverTime * std::clamp(Amount(), 0.0f, 1.0f) * dt;
  // The fraction carries over: a rate of 10 with steps of 0.25 s adds 2.5, emits 2 and keeps 0.5,
  // then the next step emits 3.
  int n = static_cast<int>(emitAccumulator_);
  emitAccumulator_ -= static_cast<float>(n);
  Emit(n);
  if (time_ >= duration) {
    if (loop) {
      // The overshoot is kept: from 0.95, a step of 0.1 with a duration of 1 restarts at 0.05. A
      // burst at 0.03 must fire now, since the next window opens at 0.05.
      time_ -= duration;
      for (const Burst& b : bursts)
        if (b.time <= time_) Emit(Scaled(b.count));  // bursts at the start of the new cycle
    } else {
      playing_ = false;
    }
  }
}

}  // namespace zv
