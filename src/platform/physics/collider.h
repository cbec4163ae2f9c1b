// Colliders: box, sphere and capsule shapes on a scene object. A collider follows its
// object's transform (position, rotation, lossy scale) at every fixed step, whether or
// not a Rigidbody moves the object. It is in the physics world only while it is
// enabled and its object is active, so pooled objects that are switched off cost
// nothing. A collider under an object with a Rigidbody (on the same object or a
// parent) is part of that body; a trigger collider never pushes anything and reports
// OnTriggerEnter instead of contacts.
#pragma once
#include "platform/core/math.h"
#include "platform/object/component.h"
#include "platform/physics/native_handle.h"

namespace zv {

class Rigidbody;
struct PhysicsShape;  // the collider's entry in the physics world (physics/world.h)

// Axis-aligned box in world space.
struct Bounds {
  Vec3 center{};
  Vec3 extents{};  // half of the size
  Vec3 min() const { return center - extents; }
  Vec3 max() const { return center + extents; }
  Vec3 size() const { return extents * 2.0f; }
  // Points on the surface count as inside.
  bool Contains(Vec3 p) const {
    return std::fabs(p.x - center.x) <= extents.x && std::fabs(p.y - center.y) <= extents.y &&
           std::fabs(p.z - center.z) <= extents.z;
  }
  bool Intersects(const Bounds& o) const {
    return std::fabs(center.x - o.center.x) <= extents.x + o.extents.x &&
           std::fabs(center.y - o.center.y) <= extents.y + o.extents.y &&
           std::fabs(center.z - o.center.z) <= extents.z + o.extents.z;
  }
};

enum class ShapeKind { Box, Sphere, Capsule };

// World pose of a collider's shape: its centre, rotation and the shape's size after
// the object's scale (box: full size; sphere: radius in x; capsule: radius in x,
// total height in y, axis in z as 0, 1, 2).
struct ShapePose {
  Vec3 position{};
  Quat rotation{};
  Vec3 dims{};
};

class Collider : public Component {
 public:
  Vec3 center{};  // in the object's local space
  bool isTrigger = false;

  // Each collider, a copy too, comes with its entry in the physics world, so a
  // pooled object switched on for the first time mid-run allocates nothing.
  Collider();
  Collider(const Collider& other);
  Collider& operator=(const Collider&) = delete;
  ~Collider() override;

  // World-space box around the shape at the transform's current pose.
  Bounds bounds() const;
  // The Rigidbody this collider belongs to, or nullptr for a static collider.
  Rigidbody* attachedRigidbody() const;

  virtual ShapeKind shapeKind() const = 0;
  // The shape's pose now, computed from the transform chain.
  ShapePose WorldShape() const;

  void OnEnable() final;
  void OnDisable() final;

 protected:
  // Shape size after a (positive) lossy scale; see ShapePose::dims.
  virtual Vec3 ScaledDims(Vec3 absScale) const = 0;

 private:
  friend class PhysicsWorld;
  NativeHandle<PhysicsShape> native_;
  // The entry kept while the collider is switched off, Bullet shape and object
  // included, so a pooled object switched on again allocates nothing.
  NativeHandle<PhysicsShape> parked_;
};

class BoxCollider : public ComponentT<BoxCollider, Collider> {
 public:
  Vec3 size{1, 1, 1};
  ShapeKind shapeKind() const override { return ShapeKind::Box; }

 protected:
  Vec3 ScaledDims(Vec3 s) const override { return Vec3::Scale(size, s); }
};

class SphereCollider : public ComponentT<SphereCollider, Collider> {
 public:
  float radius = 0.5f;
  ShapeKind shapeKind() const override { return ShapeKind::Sphere; }

 protected:
  Vec3 ScaledDims(Vec3 s) const override { return {radius * std::max(s.x, std::max(s.y, s.z)), 0, 0}; }
};

// A capsule along one local axis (0 = x, 1 = y, 2 = z); height includes both caps.
class CapsuleCollider : public ComponentT<CapsuleCollider, Collider> {
 public:
  float radius = 0.5f;
  float height = 2.0f;
  int direction = 1;
  ShapeKind shapeKind() const override { return ShapeKind::Capsule; }

 protected:
  Vec3 ScaledDims(Vec3 s) const override;
};

}  // namespace zv
