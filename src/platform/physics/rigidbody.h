// A rigid body on a scene object. Its shape is made of the colliders on its object and
// on its children. The object may also be moved by its transform: a pose set from code
// is taken over at the next fixed step (velocity kept), and after the step the body's
// pose is written back into the transform. Automatic sleeping is off (a body that fell
// asleep would float when the ground under it moves away); Sleep() is explicit and a
// body wakes when it is moved, pushed or given a velocity.
#pragma once
#include <cstdint>

#include "platform/core/math.h"
#include "platform/object/component.h"
#include "platform/physics/native_handle.h"

namespace zv {

struct PhysicsBody;  // the body's entry in the physics world (physics/world.h)

enum class ForceMode {
  Force,           // mass-scaled, spread over the next fixed step
  Acceleration,    // like Force but ignores mass
  Impulse,         // mass-scaled, instantaneous
  VelocityChange,  // instantaneous, ignores mass
};

class Rigidbody : public ComponentT<Rigidbody> {
 public:
  float mass = 1.0f;
  float drag = 0.0f;         // linear: velocity shrinks by 1 / (1 + drag * dt) per step
  float angularDrag = 0.05f;
  bool isKinematic = false;  // moved only by its transform; pushes dynamic bodies
  bool useGravity = true;
  bool freezeRotation = false;
  // Axes along which the body cannot move (bit 0 = x, 1 = y, 2 = z).
  uint8_t freezePosition = 0;
  // Smoothing of the drawn pose between fixed steps; kept as a flag for the renderer.
  bool interpolation = false;

  Rigidbody() = default;
  Rigidbody(const Rigidbody&) = default;
  ~Rigidbody() override;

  Vec3 velocity() const;
  void SetVelocity(Vec3 v);
  Vec3 angularVelocity() const;  // radians per second
  void SetAngularVelocity(Vec3 w);
  void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);

  void Sleep();
  void WakeUp();
  bool IsSleeping() const;

  void OnEnable() final;
  void OnDisable() final;

 private:
  friend class PhysicsWorld;
  NativeHandle<PhysicsBody> native_;
  // Kept while the body is not in the world yet.
  Vec3 pendingVelocity_{};
  Vec3 pendingAngularVelocity_{};
  bool pendingSleep_ = false;
};

}  // namespace zv
