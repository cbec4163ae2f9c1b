// Rigid-body physics on Bullet: settings, the collision matrix of named layers, ray
// casts and sphere overlaps, and the records handed to contact callbacks.
//
// The world steps once per fixed step (Time::fixedDeltaTime) in Phase::Physics, after
// the FixedUpdate hooks. Contacts begin when two shapes touch (a contact point with
// separation <= 0) and end when they no longer do; both objects hear about it through
// Component::OnCollisionEnter / OnCollisionExit (on the Rigidbody's object when the
// collider belongs to one), and triggers through OnTriggerEnter. Callbacks run after
// the Bullet step, from a list built before the first one runs, so a handler may
// destroy or deactivate anything. A pair needs at least one Rigidbody (or a trigger or
// collider under one) to be tested: static colliders never collide with each other.
//
// Queries see colliders where the last fixed step put them (a collider enabled since
// then is placed where its transform is). Call Physics::SyncTransforms() to take in
// transforms moved since the step.
#pragma once
#include <cstdint>
#include <limits>
#include <vector>

#include "platform/core/math.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

namespace zv {

class GameObject;
class Transform;

struct ContactPoint {
  Vec3 point{};       // world space, midway between the two surfaces
  Vec3 normal{};      // points from the other collider towards this one
  float separation = 0;  // <= 0: penetration depth as a negative distance
};

// What a contact callback receives. Pointers are valid during the call.
struct Collision {
  Collider* collider = nullptr;      // the other collider
  GameObject* gameObject = nullptr;  // the other collider's object
  Rigidbody* rigidbody = nullptr;    // the other collider's body, if any
  Collider* thisCollider = nullptr;  // the receiving side's collider
  Vec3 relativeVelocity{};           // this side's velocity minus the other's
  std::vector<ContactPoint> contacts;  // empty when the contact ends
  Transform* transform() const;
};

struct RaycastHit {
  Vec3 point{};
  Vec3 normal{};
  float distance = 0;
  Collider* collider = nullptr;
  Rigidbody* rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }
  GameObject* gameObject() const { return collider ? collider->gameObject() : nullptr; }
  Transform* transform() const { return collider ? collider->transform() : nullptr; }
};

class Physics {
 public:
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();
  static constexpr uint32_t kAllLayers = 0xFFFFFFFFu;

  static inline Vec3 gravity{0, -9.81f, 0};
  // Ray casts and overlaps report trigger colliders too.
  static inline bool queriesHitTriggers = true;

  // Layers collide with every layer until told otherwise.
  static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
  static bool GetIgnoreLayerCollision(int layerA, int layerB);

  // Closest hit along the ray within maxDistance on the layers of layerMask. A ray that
  // starts inside a shape does not hit that shape.
  static bool Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance = kInfinity,
                      uint32_t layerMask = kAllLayers);
  // Colliders whose shapes touch or lie inside the sphere, in no particular order.
  // Clears `out` first; returns its size.
  static int OverlapSphere(Vec3 center, float radius, uint32_t layerMask, std::vector<Collider*>& out);

  // Moves every collider and body to its transform now instead of at the next step.
  static void SyncTransforms();
  // How many colliders and bodies are in the world (for tests and measurements).
  static int colliderCount();
  static int bodyCount();
};

}  // namespace zv
