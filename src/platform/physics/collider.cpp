/*
 * Ties a collider to its entry in the physics world and computes its world pose and bounds. The
 * entry is made with the collider and parked; enabling moves it into the world, disabling parks it
 * again and destruction frees it. WorldShape supplies the pose and scaled size to bounds() and to
 * the world's sync.
 */
#include "platform/physics/collider.h"

#include <cmath>

#include "platform/object/game_object.h"
#include "platform/physics/world.h"

namespace zv {

Collider::Collider() { parked_.ptr = new PhysicsShape(); }

// native_ is left empty, so the copy starts outside the world with an entry of its own.
Collider::Collider(const Collider& other) : Component(other), center(other.center), isTrigger(other.isTrigger) {
  parked_.ptr = new PhysicsShape();
}

Collider::~Collider() {
  // Normally gone at OnDisable; this covers objects freed without their hooks.
  PhysicsWorld::Get().ForgetShape(this);
}

void Collider::OnEnable() { PhysicsWorld::Get().AddShape(this); }
void Collider::OnDisable() { PhysicsWorld::Get().RemoveShape(this); }

Rigidbody* Collider::attachedRigidbody() const { return native_ ? native_->owner : nullptr; }

ShapePose Collider::WorldShape() const {
  ShapePose pose;
  Vec3 scale;
  WorldPoseOf(*transform(), center, pose.position, pose.rotation, scale);
  pose.dims = ScaledDims({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
  return pose;
}

Bounds Collider::bounds() const {
  ShapePose p = WorldShape();
  Bounds b;
  b.center = p.position;
  Vec3 ax = p.rotation * Vec3::Right(), ay = p.rotation * Vec3::Up(), az = p.rotation * Vec3::Forward();
  auto absv = [](Vec3 v) { return Vec3{std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; };
  switch (shapeKind()) {
    case ShapeKind::Box:
      // Each rotated half axis adds its absolute reach. A 2 x 2 x 2 box turned 45 degrees about y
      // reaches 0.707 + 0.707 = 1.414 along x.
      b.extents = absv(ax) * (p.dims.x * 0.5f) + absv(ay) * (p.dims.y * 0.5f) + absv(az) * (p.dims.z * 0.5f);
      break;
    case ShapeKind::Sphere:
      b.extents = Vec3{p.dims.x, p.dims.x, p.dims.x};
      break;
    case ShapeKind::Capsule: {
      int axis = static_cast<int>(p.dims.z);
      Vec3 along = axis == 0 ? ax : axis == 2 ? az : ay;
      // half is half the straight part: height 2 and radius 0.5 give 0.5, plus the cap 0.5 makes
      // 1. A height below two radii leaves a sphere.
      float r = p.dims.x, half = std::max(0.0f, p.dims.y * 0.5f - r);
      b.extents = absv(along) * half + Vec3{r, r, r};
      break;
    }
  }
  return b;
}

Vec3 CapsuleCollider::ScaledDims(Vec3 s) const {
  float axisScale = direction == 0 ? s.x : direction == 2 ? s.z : s.y;
  float radial = direction == 0 ? std::max(s.y, s.z) : direction == 2 ? std::max(s.x, s.y) : std::max(s.x, s.z);
  return {radius * radial, height * axisScale, static_cast<float>(direction == 0 || direction == 2 ? direction : 1)};
}

}  // namespace zv
