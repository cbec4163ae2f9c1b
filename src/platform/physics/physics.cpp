/*
 * Static front for the single PhysicsWorld: it forwards queries and counts, and edits the layer
 * matrix before telling the world that pairs may have changed.
 */
#include "platform/physics/physics.h"

#include "platform/object/game_object.h"
#include "platform/physics/world.h"

namespace zv {

Transform* Collision::transform() const { return gameObject ? &gameObject->transform : nullptr; }

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (a < 0 || a >= 32 || b < 0 || b >= 32) return;
  uint32_t* m = PhysicsWorld::layerMasks;
  if (ignore) {
    // Both rows are changed because the broadphase filter reads only the row of the first object,
    // and either layer may come first.
    m[a] &= ~(1u << b);
    m[b] &= ~(1u << a);
  } else {
    m[a] |= 1u << b;
    m[b] |= 1u << a;
  }
  PhysicsWorld::Get().OnLayerMatrixChanged(!ignore);
}

bool Physics::GetIgnoreLayerCollision(int a, int b) {
  // Layers outside 0 to 31 are reported as not ignored.
  if (a < 0 || a >= 32 || b < 0 || b >= 32) return false;
  return (PhysicsWorld::layerMasks[a] & (1u << b)) == 0;
}

bool Physics::Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance, uint32_t layerMask) {
  return PhysicsWorld::Get().Raycast(origin, direction, hit, maxDistance, layerMask);
}

int Physics::OverlapSphere(Vec3 center, float radius, uint32_t layerMask, std::vector<Collider*>& out) {
  return PhysicsWorld::Get().OverlapSphere(center, radius, layerMask, out);
}

// Passing true also takes in moved transforms; the queries themselves sync with false.
void Physics::SyncTransforms() { PhysicsWorld::Get().Sync(true); }
int Physics::colliderCount() { return PhysicsWorld::Get().shapeCount(); }
int Physics::bodyCount() { return PhysicsWorld::Get().bodyCount(); }

}  // namespace zv
