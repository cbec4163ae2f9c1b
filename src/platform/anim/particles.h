// Particle systems: burst and continuous emission into a fixed pool, simulated
// without a display in Phase::Animation; the renderer draws the live particles
// as camera-facing billboards. Play and Stop reach the particle systems on child
// objects too, so one call starts a whole effect.
//
// A system owns its pool (maxParticles entries, allocated when it wakes or when
// maxParticles changes); emitting and simulating never allocate.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/math.h"
#include "platform/object/component.h"

namespace zv {

struct Particle {
  Vec3 position;  // world space, or the object's local space (see simulationSpace)
  Vec3 velocity;
  float age = 0;
  float lifetime = 1;
  float startSize = 1;
  Color startColor;
  float size = 1;  // after the size-over-life curve
  Color color;     // after the colour-over-life gradient
};

enum class ParticleShape { Point, Sphere, Cone, Box };
enum class SimulationSpace { World, Local };

class ParticleSystem : public ComponentT<ParticleSystem> {
 public:
  // Main
  float duration = 1;  // seconds of one emission cycle
  bool loop = true;
  bool playOnAwake = true;
  Vec2 startLifetime{1, 1};  // each range picks a value between x and y
  Vec2 startSpeed{5, 5};
  Vec2 startSize{0.5f, 0.5f};
  Color startColor{1, 1, 1, 1};
  float gravity = 0;  // units per second squared, pulls along -y
  int maxParticles = 256;
  bool useUnscaledTime = false;
  SimulationSpace simulationSpace = SimulationSpace::World;
  // Emission
  float rateOverTime = 10;  // particles per second while playing
  struct Burst {
    float time = 0;  // seconds into the cycle
    int count = 10;
  };
  std::vector<Burst> bursts;
  // Shape: where particles start and which way they fly (object's +y for a cone).
  ParticleShape shape = ParticleShape::Cone;
  float radius = 0.2f;
  float coneAngle = 25;  // degrees
  Vec3 boxSize{1, 1, 1};
  // Over life: size is multiplied from 1 to sizeEnd; colour multiplied from
  // colorStart to colorEnd (alpha fades out by default).
  float sizeEnd = 1;
  Color colorStart{1, 1, 1, 1};
  Color colorEnd{1, 1, 1, 0};
  // Drawing
  bool additive = false;
  // False when something else draws the particles (ParticleImages over a UI page):
  // the world renderer then leaves them out.
  bool drawnInWorld = true;
  // Added to every new particle's velocity (world units a second): an emitter
  // over ground that scrolls past leaves its particles behind with the ground.
  Vec3 drift{0, 0, 0};

  ParticleSystem();
  ParticleSystem(const ParticleSystem& other);

  void Play(bool withChildren = true);
  // Stops emitting; live particles finish their life unless clear is set.
  void Stop(bool withChildren = true, bool clear = false);
  void Clear(bool withChildren = true);
  bool isPlaying() const { return playing_; }
  // Playing or still has live particles.
  bool IsAlive() const { return playing_ || count_ > 0; }
  void Emit(int count);
  // Advances by dt seconds (the system does this every frame).
  void Simulate(float dt);

  int particleCount() const { return count_; }
  const Particle* particles() const { return pool_.data(); }
  float time() const { return time_; }

  static const std::vector<ParticleSystem*>& all();
  static void EnsureSystem();
  // How much every system emits, 0..1, asked of the game (its effects setting)
  // at each burst and each emission step; none set: everything emits in full.
  static float Amount() { return amountSource_ ? amountSource_() : 1.0f; }
  static void SetAmountSource(float (*source)()) { amountSource_ = source; }
  // A count scaled by Amount(): at least one of a non-zero count while any emits.
  static int Scaled(int count);

  // A copy (a pooled effect) comes with its particle pool, so its first play
  // mid-run allocates nothing.
  std::unique_ptr<Component> Clone() const override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void EmitOne();
  float Range(Vec2 r);
  float Random01();
  void ApplyToChildren(void (*fn)(ParticleSystem&, bool), bool arg);
  static inline float (*amountSource_)() = nullptr;
  std::vector<Particle> pool_;
  int count_ = 0;
  bool playing_ = false;
  float time_ = 0;
  float emitAccumulator_ = 0;
  uint32_t rng_ = 0x9e3779b9u;
  int listIndex_ = -1;
};

}  // namespace zv
