/*
 * Sets and reads a body's motion whether or not Bullet has a body for it yet. With one, calls go
 * straight to Bullet; without one, velocities and sleep wait in the pending fields until
 * PhysicsWorld::RebuildBody applies them.
 */
#include "platform/physics/rigidbody.h"

#include "platform/physics/world.h"

namespace zv {

namespace {
btVector3 Bt(Vec3 v) { return {v.x, v.y, v.z}; }
Vec3 Zv(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
// Null both when the component has no entry and when the entry exists but its Bullet body has not
// been built by a sync yet.
btRigidBody* BulletBody(const NativeHandle<PhysicsBody>& h) { return h ? h->body.get() : nullptr; }
}  // namespace

Rigidbody::~Rigidbody() { PhysicsWorld::Get().RemoveBody(this); }

void Rigidbody::OnEnable() { PhysicsWorld::Get().AddBody(this); }
void Rigidbody::OnDisable() { PhysicsWorld::Get().RemoveBody(this); }

Vec3 Rigidbody::velocity() const {
  btRigidBody* b = BulletBody(native_);
  return b ? Zv(b->getLinearVelocity()) : pendingVelocity_;
}

void Rigidbody::SetVelocity(Vec3 v) {
  if (btRigidBody* b = BulletBody(native_)) {
    b->setLinearVelocity(Bt(v));
    if (!(v == Vec3::Zero())) WakeUp();
  } else {
    pendingVelocity_ = v;
  }
}

Vec3 Rigidbody::angularVelocity() const {
  btRigidBody* b = BulletBody(native_);
  return b ? Zv(b->getAngularVelocity()) : pendingAngularVelocity_;
}

void Rigidbody::SetAngularVelocity(Vec3 w) {
  if (btRigidBody* b = BulletBody(native_)) {
    b->setAngularVelocity(Bt(w));
    if (!(w == Vec3::Zero())) WakeUp();
  } else {
    pendingAngularVelocity_ = w;
  }
}

void Rigidbody::AddForce(Vec3 force, ForceMode mode) {
  const float m = std::max(mass, 1e-4f);
  switch (mode) {
    case ForceMode::Force:
    case ForceMode::Acceleration: {
      // Spread over the next step; without an entry there is no next step to spread over.
      if (!native_) return;
      // An acceleration is multiplied by the mass here, because Bullet divides the force by it
      // again. Calls add up until SyncBody hands the sum to Bullet.
      native_->pendingForce += mode == ForceMode::Force ? force : force * m;
      break;
    }
    case ForceMode::Impulse:
    case ForceMode::VelocityChange: {
      Vec3 dv = mode == ForceMode::Impulse ? force / m : force;
      if (btRigidBody* b = BulletBody(native_)) {
        // Setting a velocity directly bypasses the linear factor, so it is applied by hand to keep
        // frozen axes still.
        btVector3 f = b->getLinearFactor();
        b->setLinearVelocity(b->getLinearVelocity() + Bt(dv) * f);
      } else {
        pendingVelocity_ += dv;
      }
      break;
    }
  }
  WakeUp();
}

void Rigidbody::Sleep() {
  if (btRigidBody* b = BulletBody(native_)) {
    b->setLinearVelocity(btVector3(0, 0, 0));
    b->setAngularVelocity(btVector3(0, 0, 0));
    // The forced call is needed because Bullet's ordinary setter does not leave
    // DISABLE_DEACTIVATION, the state WakeUp puts a body in.
    b->forceActivationState(ISLAND_SLEEPING);
  } else {
    pendingSleep_ = true;
  }
}

void Rigidbody::WakeUp() {
  if (btRigidBody* b = BulletBody(native_)) {
    b->forceActivationState(DISABLE_DEACTIVATION);
  }
  pendingSleep_ = false;
}

bool Rigidbody::IsSleeping() const {
  btRigidBody* b = BulletBody(native_);
  return b ? b->getActivationState() == ISLAND_SLEEPING : pendingSleep_;
}

}  // namespace zv
