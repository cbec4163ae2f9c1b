/*
 * Mirrors colliders and rigidbodies into one Bullet world and turns its contacts into component
 * callbacks. Enabling a component only records an entry; the next Sync builds the Bullet objects,
 * placing a collider in its body's compound or, if it has no body or is a trigger, in an object of
 * its own. Each fixed step syncs transforms in, steps Bullet, writes poses back, collects sorted
 * contact pairs and reports how they differ from the previous step. Queries first sync new entries
 * without moving existing ones, then test objects by their broadphase boxes.
 */
#include "platform/physics/world.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/object/engine.h"
#include "platform/object/game_object.h"

namespace zv {

namespace {

// A pair that touched in the last step stays touching while it is this close, so a
// body resting with gravity off does not flicker between contact and no contact.
constexpr float kHoldDistance = 0.01f;
// Broadphase: a sweep-and-prune over a fixed box moves many static boxes cheaply.
constexpr float kWorldHalfSize = 10000.0f;
// Also the capacity given to the sweep, so UsesRoom must keep the object count below it.
constexpr unsigned kMaxObjects = 32768;
// Rays "of unlimited length" stop here; a long ray is refined near its hit because
// the hit fraction of a very long ray is coarse.
constexpr float kFarRay = 40000.0f;
constexpr float kRefineAbove = 100.0f;

btVector3 Bt(Vec3 v) { return {v.x, v.y, v.z}; }
btQuaternion Bt(Quat q) { return {q.x, q.y, q.z, q.w}; }
btTransform Bt(Vec3 p, Quat q) { return btTransform(Bt(q), Bt(p)); }
Vec3 Zv(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
Quat Zv(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }

// A layer outside 0 to 31 yields no bit and so matches no mask; shifting by such a value would be
// undefined.
uint32_t LayerBit(int layer) { return layer >= 0 && layer < 32 ? (1u << layer) : 0u; }

// Pose of a shape in its body's frame.
ShapePose Relative(Vec3 bodyPos, Quat bodyRot, const ShapePose& w) {
  // A body at (10, 0, 0) without rotation and a shape at (12, 0, 0) give a local position of (2,
  // 0, 0). The dims pass through unchanged because they already include the scale.
  Quat inv = bodyRot.Inverse();
  return {inv * (w.position - bodyPos), inv * w.rotation, w.dims};
}

// The user index says which type the user pointer has, so it must be checked before the cast.
// Bodies and foreign objects give null.
PhysicsShape* ShapeOf(const btCollisionObject* o) {
  return o->getUserIndex() == static_cast<int>(UserKind::Shape) ? static_cast<PhysicsShape*>(o->getUserPointer())
                                                                 : nullptr;
}
PhysicsBody* BodyOf(const btCollisionObject* o) {
  return o->getUserIndex() == static_cast<int>(UserKind::Body) ? static_cast<PhysicsBody*>(o->getUserPointer())
                                                                : nullptr;
}

// Decides whether two overlapping boxes become a pair. Bullet asks when a pair is about to be
// created, not every step, so a change of layer or owner must be followed by
// refreshBroadphaseProxy.
class LayerFilter : public btOverlapFilterCallback {
 public:
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
    auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
    PhysicsWorld& w = PhysicsWorld::Get();
    // Static colliders never need to be tested against each other.
    if (!w.IsMover(o0) && !w.IsMover(o1)) return false;
    return (PhysicsWorld::layerMasks[w.LayerOf(o0) & 31] & LayerBit(w.LayerOf(o1))) != 0;
  }
};

// Query filters: a standalone shape is judged by its object; a body's children are
// judged one by one when a hit is reported.
bool QueryAccepts(const Collider* c, uint32_t mask) {
  return c && (mask & LayerBit(c->gameObject()->layer)) && (!c->isTrigger || Physics::queriesHitTriggers);
}
// A body passes whatever the mask, because its children may lie on different layers;
// addSingleResult checks the child that was hit.
bool QueryMayAccept(const btCollisionObject* o, uint32_t mask) {
  if (PhysicsShape* s = ShapeOf(o)) return QueryAccepts(s->collider, mask);
  return BodyOf(o) != nullptr;
}

struct ClosestRay : btCollisionWorld::RayResultCallback {
  uint32_t mask;
  Collider* collider = nullptr;
  btVector3 normal{0, 0, 0};
  explicit ClosestRay(uint32_t m) : mask(m) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return QueryMayAccept(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask);
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    // For a compound, Bullet passes the child's index in m_triangleIndex. Without shape info the
    // index is -1, which ColliderOf handles.
    int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    Collider* c = PhysicsWorld::Get().ColliderOf(r.m_collisionObject, child);
    // Returning the old fraction leaves the ray's reach as it was, so a rejected collider does not
    // hide an accepted one behind it.
    if (!QueryAccepts(c, mask) || r.m_hitFraction > m_closestHitFraction) return m_closestHitFraction;
    m_closestHitFraction = r.m_hitFraction;
    m_collisionObject = r.m_collisionObject;
    collider = c;
    // A normal in the object's local space is turned by its rotation; the caller expects world
    // space.
    normal = normalInWorldSpace ? r.m_hitNormalLocal
                                : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    return r.m_hitFraction;
  }
};

struct SphereOverlap : btCollisionWorld::ContactResultCallback {
  uint32_t mask;
  const btCollisionObject* probe;
  std::vector<Collider*>& out;
  SphereOverlap(uint32_t m, const btCollisionObject* p, std::vector<Collider*>& o) : mask(m), probe(p), out(o) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return QueryMayAccept(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask);
  }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                           const btCollisionObjectWrapper* w1, int, int index1) override {
    // Near misses come through too: only touching or overlapping shapes count.
    if (cp.getDistance() > 0) return 0;
    // Bullet may pass the two objects in either order, so the probe is looked up before the other
    // object and its child index are chosen.
    bool probeFirst = w0->getCollisionObject() == probe;
    const btCollisionObject* other = probeFirst ? w1->getCollisionObject() : w0->getCollisionObject();
    Collider* c = PhysicsWorld::Get().ColliderOf(other, probeFirst ? index1 : index0);
    // One collider can produce several contact points, so it is added only if it is not in the
    // list yet.
    if (QueryAccepts(c, mask) && std::find(out.begin(), out.end(), c) == out.end()) out.push_back(c);
    return 0;
  }
};

}  // namespace

uint32_t PhysicsWorld::layerMasks[32] = {
    ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u,
    ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u};

// Walks from the object up to the root, applying scale, then rotation, then translation at each
// level. The point (1, 0, 0) under a scale of 2 and a position of (5, 0, 0) becomes (7, 0, 0).
// Scale is a plain product per axis, so the skew from a rotated child of an unevenly scaled parent
// is not represented.
void WorldPoseOf(const Transform& t, Vec3 localPoint, Vec3& position, Quat& rotation, Vec3& scale) {
  position = localPoint;
  rotation = Quat::Identity();
  scale = Vec3::One();
  for (const Transform* x = &t; x; x = x->parent()) {
    position = x->localPosition + x->localRotation * Vec3::Scale(x->localScale, position);
    rotation = x->localRotation * rotation;
    scale = Vec3::Scale(x->localScale, scale);
  }
}

PhysicsWorld& PhysicsWorld::Get() {
  // Never destroyed: components may still leave the world while the process exits.
  static PhysicsWorld* world = new PhysicsWorld();
  return *world;
}

PhysicsWorld::PhysicsWorld() {
  config_ = std::make_unique<btDefaultCollisionConfiguration>();
  dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
  btVector3 half(kWorldHalfSize, kWorldHalfSize, kWorldHalfSize);
  // Without the sweep's ray accelerator (a second tree that every move must update);
  // queries walk the objects' boxes themselves, see RayClosest.
  broadphase_ = std::make_unique<bt32BitAxisSweep3>(-half, half, kMaxObjects, nullptr, true);
  solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
  world_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                     config_.get());
  filter_ = std::make_unique<LayerFilter>();
  // The callback is held by raw pointer, so filter_ must live as long as the world.
  world_->getPairCache()->setOverlapFilterCallback(filter_.get());
  world_->setGravity(btVector3(0, 0, 0));  // each body gets its own, see SyncBody
  // Static colliders sleep in Bullet's sense and are re-boxed only when they move.
  world_->setForceUpdateAllAabbs(false);
  // Push penetrations out by position, never by velocity: a body resting with gravity
  // off would otherwise drift up and leave the ground.
  world_->getSolverInfo().m_splitImpulse = 1;
  // Bullet uses the split only for contacts deeper than this threshold; 0 brings in shallow
  // overlaps too.
  world_->getSolverInfo().m_splitImpulsePenetrationThreshold = 0;
  // Room enough up front that a busy stretch of track never grows these mid-run.
  shapes_.reserve(8192);
  bodies_.reserve(64);
  for (auto* v : {&pairs_, &prevPairs_}) v->reserve(512);
  for (auto* v : {&points_, &prevPoints_}) v->reserve(2048);
  raw_.reserve(2048);
  events_.reserve(512);
  receivers_.reserve(64);
  rebuiltChildren_.reserve(16);
}

void PhysicsWorld::EnsureRegistered() {
  if (systemId_ != 0 && registeredReset_ == Engine::resetCount()) return;
  // A fresh engine dropped our system; contacts remembered from before mean nothing.
  pairs_.clear();
  prevPairs_.clear();
  points_.clear();
  prevPoints_.clear();
  systemId_ = Engine::Get().AddSystem(Phase::Physics, [this] { Step(Time::fixedDeltaTime); });
  registeredReset_ = Engine::resetCount();
}

// ---------------------------------------------------------------- entries

void PhysicsWorld::AddShape(Collider* c) {
  if (c->native_) return;
  EnsureRegistered();
  // Ownership moves from the parked handle to shapes_, and native_ keeps a plain pointer. A parked
  // entry may still carry a Bullet object and shape, which MakeStandalone can use again.
  std::unique_ptr<PhysicsShape> s(c->parked_.ptr);
  c->parked_.ptr = nullptr;
  if (!s) s = std::make_unique<PhysicsShape>();
  s->collider = c;
  s->owner = NearestBody(c);
  s->index = shapes_.size();
  c->native_.ptr = s.get();
  shapes_.push_back(std::move(s));
  // No Bullet object enters the world here. The next Sync attaches the entry, so several colliders
  // enabled together lead to one rebuild of their body.
  structureDirty_ = true;
}

// Takes the collider out of Bullet at once and parks its entry on the component. A standalone
// object is kept for reuse, while a shape inside a body is freed, since it was sized for that
// compound. Calling it for a collider that is not in the world does nothing.
void PhysicsWorld::RemoveShape(Collider* c) {
  PhysicsShape* s = c->native_.ptr;
  if (!s) return;
  if (s->state == ShapeState::Standalone) ParkStandalone(s);
  if (s->state == ShapeState::InBody) {
    PhysicsBody* b = s->body;
    DetachFromBody(s);
    RebuildBody(b);  // now: the compound must not keep pointing at this shape
    s->shape.reset();  // no longer a child of anything
  }
  s->owner = nullptr;
  size_t i = s->index;
  c->native_.ptr = nullptr;
  c->parked_.ptr = shapes_[i].release();
  // The last entry fills the gap and gets its new index, so removal does not shift the rest.
  // Removing index 1 of five moves entry 4 to slot 1; the order of shapes_ therefore carries no
  // meaning.
  if (i + 1 != shapes_.size()) {
    shapes_[i] = std::move(shapes_.back());
    shapes_[i]->index = i;
  }
  shapes_.pop_back();
}

// RemoveShape has to run first, because it moves a live entry into parked_, where it can then be
// deleted.
void PhysicsWorld::ForgetShape(Collider* c) {
  RemoveShape(c);
  delete c->parked_.ptr;
  c->parked_.ptr = nullptr;
}

void PhysicsWorld::AddBody(Rigidbody* rb) {
  if (rb->native_) return;
  EnsureRegistered();
  auto b = std::make_unique<PhysicsBody>();
  b->rb = rb;
  b->index = bodies_.size();
  rb->native_.ptr = b.get();
  bodies_.push_back(std::move(b));
  // Colliders already in the world may now have this body as their nearest one, so all attachments
  // are checked again, not just new entries.
  attachmentsDirty_ = structureDirty_ = true;
}

void PhysicsWorld::RemoveBody(Rigidbody* rb) {
  PhysicsBody* b = rb->native_.ptr;
  if (!b) return;
  if (b->body) {
    // Keep the motion for a later OnEnable, like a body that was never in the world.
    rb->pendingVelocity_ = Zv(b->body->getLinearVelocity());
    rb->pendingAngularVelocity_ = Zv(b->body->getAngularVelocity());
    world_->removeRigidBody(b->body.get());
    --objectCount_;
  }
  // The shapes go back to pending and are attached at the next Sync, to a body further up or as
  // static colliders.
  for (PhysicsShape* s : b->shapes) {
    s->state = ShapeState::Pending;
    s->body = nullptr;
    s->childIndex = -1;
  }
  // Triggers carried by the body are not in b->shapes, so the whole list is searched by owner.
  for (auto& s : shapes_) {
    if (s->owner != rb) continue;
    s->owner = nullptr;
    if (s->state == ShapeState::Standalone) {
      // A trigger it carried is static now.
      s->object->forceActivationState(ISLAND_SLEEPING);
      // The pair filter treats an owned trigger as moving. Clearing the owner changes its answer,
      // and the refresh makes Bullet ask again.
      world_->refreshBroadphaseProxy(s->object.get());
    }
  }
  // The Bullet body points at the compound, so it is destroyed first.
  b->body.reset();
  b->compound.reset();
  size_t i = b->index;
  rb->native_.ptr = nullptr;
  if (i + 1 != bodies_.size()) {
    bodies_[i] = std::move(bodies_.back());
    bodies_[i]->index = i;
  }
  bodies_.pop_back();
  attachmentsDirty_ = structureDirty_ = true;
}

// The search starts at the collider's own object and goes up. A Rigidbody without an entry, such
// as a disabled one, is passed over, so its colliders fall to the next body above or become
// static.
Rigidbody* PhysicsWorld::NearestBody(const Collider* c) const {
  for (const Transform* t = c->transform(); t; t = t->parent()) {
    Rigidbody* rb = t->gameObject()->GetComponent<Rigidbody>();
    if (rb && rb->native_) return rb;
  }
  return nullptr;
}

// Unlinks the shape from the list but leaves the compound as it was. Until RebuildBody runs, the
// compound still points at the child and the remaining child indices may be out of date, so the
// body is marked dirty.
void PhysicsWorld::DetachFromBody(PhysicsShape* s) {
  PhysicsBody* b = s->body;
  if (!b) return;
  b->shapes.erase(std::remove(b->shapes.begin(), b->shapes.end(), s), b->shapes.end());
  b->dirty = true;
  s->body = nullptr;
  s->childIndex = -1;
  s->state = ShapeState::Pending;
}

bool PhysicsWorld::UsesRoom() {
  // The count can reach 32767. The warning is logged once, however many colliders are turned away
  // later.
  if (objectCount_ + 1 < static_cast<int>(kMaxObjects)) return true;
  if (!warnedFull_) LogWarning("physics: more than " + std::to_string(kMaxObjects) + " colliders; extra ones are ignored");
  warnedFull_ = true;
  return false;
}

// Makes a shape the caller owns. Minimum sizes keep zero scales from producing degenerate shapes.
btCollisionShape* PhysicsWorld::NewShape(ShapeKind kind, Vec3 d) const {
  switch (kind) {
    case ShapeKind::Box: {
      btVector3 half(std::max(d.x * 0.5f, 1e-3f), std::max(d.y * 0.5f, 1e-3f), std::max(d.z * 0.5f, 1e-3f));
      auto* box = new btBoxShape(half);
      // The margin lies inside the box; keep it small against thin boxes.
      box->setMargin(std::min(0.04f, 0.2f * std::min({half.x(), half.y(), half.z()})));
      return box;
    }
    case ShapeKind::Sphere:
      return new btSphereShape(std::max(d.x, 1e-4f));
    case ShapeKind::Capsule: {
      float r = std::max(d.x, 1e-4f);
      // Bullet's capsule height leaves out the caps: a total height of 2 with radius 0.5 gives a
      // straight part of 1. A total below two radii gives 0, which is a sphere.
      float straight = std::max(0.0f, d.y - 2 * r);
      int axis = static_cast<int>(d.z);
      if (axis == 0) return new btCapsuleShapeX(r, straight);
      if (axis == 2) return new btCapsuleShapeZ(r, straight);
      return new btCapsuleShape(r, straight);
    }
  }
  return nullptr;
}

void PhysicsWorld::MakeStandalone(PhysicsShape* s, const ShapePose& pose) {
  // Without room the entry stays pending, and a later AttachShapes tries it again.
  if (!UsesRoom()) return;
  Collider* c = s->collider;
  // A parked object of the same size goes back as it is.
  if (!s->object || !s->shape || !(s->pose.dims == pose.dims)) {
    s->shape.reset(NewShape(c->shapeKind(), pose.dims));
    if (!s->object) s->object = std::make_unique<btCollisionObject>();
    s->object->setCollisionShape(s->shape.get());
  }
  btCollisionObject* o = s->object.get();
  o->setWorldTransform(Bt(pose.position, pose.rotation));
  o->setUserPointer(s);
  o->setUserIndex(static_cast<int>(UserKind::Shape));
  // The trigger flag and layer are remembered as Bullet now has them, so SyncShape can tell when
  // the component has changed.
  s->trigger = c->isTrigger;
  s->layer = c->gameObject()->layer;
  o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                       (s->trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
  // A static shape sleeps (Bullet then skips it unless something awake comes near);
  // a trigger carried by a body stays awake so it meets static colliders.
  o->forceActivationState(s->owner ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
  world_->addCollisionObject(o, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
  // The sweep does not store a new proxy's box where queries read it; setting it does.
  world_->updateSingleAabb(o);
  ++objectCount_;
  s->pose = pose;
  s->hasPose = true;
  s->state = ShapeState::Standalone;
}

// Leaves the world but keeps the object and shape, unlike DropStandalone, so that enabling the
// collider again can reuse them.
void PhysicsWorld::ParkStandalone(PhysicsShape* s) {
  world_->removeCollisionObject(s->object.get());
  --objectCount_;
  s->state = ShapeState::Pending;
}

void PhysicsWorld::DropStandalone(PhysicsShape* s) {
  if (s->object) {
    world_->removeCollisionObject(s->object.get());
    --objectCount_;
  }
  s->object.reset();
  s->shape.reset();
  s->state = ShapeState::Pending;
}

// Builds a new compound from the body's current shapes, creating the Bullet body on the first call
// and swapping the shape on later ones. The body's frame is the Rigidbody's own transform, so the
// centre of mass lies at the object's origin.
void PhysicsWorld::RebuildBody(PhysicsBody* b) {
  Rigidbody* rb = b->rb;
  Vec3 pos, scale;
  Quat rot;
  WorldPoseOf(*rb->transform(), Vec3::Zero(), pos, rot, scale);
  auto compound = std::make_unique<btCompoundShape>(false);
  // New child shapes replace the old ones only once Bullet has let go of the old compound.
  std::vector<std::unique_ptr<btCollisionShape>>& children = rebuiltChildren_;
  children.clear();
  children.resize(b->shapes.size());
  for (size_t i = 0; i < b->shapes.size(); ++i) {
    PhysicsShape* s = b->shapes[i];
    ShapePose local = Relative(pos, rot, s->collider->WorldShape());
    children[i].reset(NewShape(s->collider->shapeKind(), local.dims));
    s->pose = local;
    s->hasPose = true;
    // List position and compound child index must agree, because ColliderOf turns the child index
    // of a hit into an entry of b->shapes.
    s->childIndex = static_cast<int>(i);
    s->trigger = false;
    s->layer = s->collider->gameObject()->layer;
    compound->addChildShape(Bt(local.position, local.rotation), children[i].get());
  }
  auto adoptChildren = [&] {
    for (size_t i = 0; i < b->shapes.size(); ++i) b->shapes[i]->shape = std::move(children[i]);
  };
  if (!b->body) {
    // Returning here leaves the body dirty, so a later AttachShapes tries again.
    if (!UsesRoom()) return;
    btRigidBody::btRigidBodyConstructionInfo info(std::max(rb->mass, 1e-4f), nullptr, compound.get());
    b->body = std::make_unique<btRigidBody>(info);
    btRigidBody* body = b->body.get();
    body->setUserPointer(b);
    body->setUserIndex(static_cast<int>(UserKind::Body));
    body->setWorldTransform(Bt(pos, rot));
    body->setInterpolationWorldTransform(Bt(pos, rot));
    body->setFriction(0.5f);
    body->setRestitution(0);
    world_->addRigidBody(body, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    world_->updateSingleAabb(body);
    ++objectCount_;
    // The velocity set or saved while there was no Bullet body takes effect now. It is then
    // cleared, so it is not applied a second time.
    body->setLinearVelocity(Bt(rb->pendingVelocity_));
    body->setAngularVelocity(Bt(rb->pendingAngularVelocity_));
    body->forceActivationState(rb->pendingSleep_ ? ISLAND_SLEEPING : DISABLE_DEACTIVATION);
    rb->pendingVelocity_ = rb->pendingAngularVelocity_ = Vec3::Zero();
    b->kinematicApplied = !rb->isKinematic;  // forces SyncBody to set the mass properties
    b->writtenPos = pos;
    b->writtenRot = rot;
    b->hasPose = true;
    b->compound = std::move(compound);
    adoptChildren();
  } else {
    btRigidBody* body = b->body.get();
    body->setCollisionShape(compound.get());
    // Cached collision algorithms know the old compound: start the body's pairs afresh.
    world_->getPairCache()->cleanProxyFromPairs(body->getBroadphaseHandle(), dispatcher_.get());
    // Assigning destroys the old compound, and only then does adoptChildren free the old child
    // shapes it pointed to.
    b->compound = std::move(compound);
    adoptChildren();
    // Makes SyncBody set the mass again, since the new compound has a different inertia.
    b->massApplied = -1;
    world_->updateSingleAabb(body);
  }
  b->dirty = false;
}

// ---------------------------------------------------------------- sync

void PhysicsWorld::AttachShapes() {
  // A change of bodies can move any collider to another owner, so every entry is checked. Shapes
  // whose nearest body changed are detached first, then pending ones are attached, and dirty
  // bodies are rebuilt last, once for all their changes.
  if (attachmentsDirty_) {
    attachmentsDirty_ = false;
    for (auto& up : shapes_) {
      PhysicsShape* s = up.get();
      Rigidbody* nb = NearestBody(s->collider);
      // Despite its name, wasOwned is true when the nearest body differs from the one the shape is
      // attached to now.
      bool wasOwned = s->state == ShapeState::InBody ? s->body->rb != nb : s->owner != nb;
      if (!wasOwned) continue;
      if (s->state == ShapeState::InBody) {
        DetachFromBody(s);
      } else if (s->state == ShapeState::Standalone && !s->trigger) {
        DropStandalone(s);
      } else if (s->state == ShapeState::Standalone) {
        // A trigger keeps its object; whether it meets static shapes changes.
        s->owner = nb;
        s->object->forceActivationState(nb ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
        world_->refreshBroadphaseProxy(s->object.get());
      }
      s->owner = nb;
    }
  }
  for (auto& up : shapes_) {
    PhysicsShape* s = up.get();
    if (s->state != ShapeState::Pending) continue;
    // The owner is looked up again, because bodies may have come or gone since the entry was
    // added.
    s->owner = NearestBody(s->collider);
    if (s->owner && !s->collider->isTrigger) {
      s->object.reset();  // parked from a time alone; a body's compound holds it now
      PhysicsBody* b = s->owner->native_.ptr;
      b->shapes.push_back(s);
      // Only marked here, so a body that gains ten colliders in one sync is rebuilt once.
      b->dirty = true;
      s->body = b;
      s->state = ShapeState::InBody;
    } else {
      MakeStandalone(s, s->collider->WorldShape());
    }
  }
  for (auto& b : bodies_)
    if (b->dirty) RebuildBody(b.get());
}

void PhysicsWorld::SyncShape(PhysicsShape* s) {
  Collider* c = s->collider;
  // Solid and trigger shapes are attached in different ways, so the object is dropped and made
  // anew. Sync looks at structureDirty_ after this pass, so the collider is back before the step.
  if (c->isTrigger != s->trigger) {
    DropStandalone(s);
    structureDirty_ = true;
    return;
  }
  btCollisionObject* o = s->object.get();
  ShapePose w = c->WorldShape();
  if (!(w.dims == s->pose.dims)) {
    s->shape.reset(NewShape(c->shapeKind(), w.dims));
    o->setCollisionShape(s->shape.get());
    // Cached contact algorithms were made for the old shape; cleaning the pairs has them created
    // again.
    world_->getPairCache()->cleanProxyFromPairs(o->getBroadphaseHandle(), dispatcher_.get());
    s->pose.dims = w.dims;
    s->pose.position.x += 1;  // forces the re-boxing below
  }
  int layer = c->gameObject()->layer;
  if (layer != s->layer) {
    s->layer = layer;
    world_->refreshBroadphaseProxy(o);
  }
  // A collider that has not moved stops here and costs no broadphase update.
  if (w.position == s->pose.position && w.rotation == s->pose.rotation) return;
  o->setWorldTransform(Bt(w.position, w.rotation));
  world_->updateSingleAabb(o);
  s->pose = w;
}

// Brings Bullet's settings for one body up to date and, when transforms is true, its pose and the
// poses of its child shapes. Without transforms, a query can call it between steps without moving
// a body.
void PhysicsWorld::SyncBody(PhysicsBody* b, bool transforms) {
  btRigidBody* body = b->body.get();
  if (!body) return;
  Rigidbody* rb = b->rb;
  if (rb->isKinematic != b->kinematicApplied || rb->mass != b->massApplied) {
    int flags = body->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    if (rb->isKinematic) {
      body->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
      // Bullet treats zero mass as immovable, so a kinematic body pushes others and is not pushed
      // back.
      body->setMassProps(0, btVector3(0, 0, 0));
    } else {
      body->setCollisionFlags(flags);
      float m = std::max(rb->mass, 1e-4f);
      btVector3 inertia(0, 0, 0);
      // With no children there is nothing to compute an inertia from; it stays zero, and Bullet
      // then gives the body no angular response.
      if (b->compound->getNumChildShapes() > 0) b->compound->calculateLocalInertia(m, inertia);
      body->setMassProps(m, inertia);
    }
    body->updateInertiaTensor();
    b->kinematicApplied = rb->isKinematic;
    b->massApplied = rb->mass;
  }
  bool moving = !rb->isKinematic;
  body->setGravity(moving && rb->useGravity ? Bt(Physics::gravity) : btVector3(0, 0, 0));
  float dt = std::max(Time::fixedDeltaTime, 1e-4f);
  auto damping = [dt](float drag) {
    // Bullet scales velocity by (1 - d)^dt; we want 1 / (1 + drag * dt) per step.
    return drag <= 0 ? 0.0f : 1.0f - std::pow(1.0f / (1.0f + drag * dt), 1.0f / dt);
  };
  // With drag 1 and a step of 0.02 s the wanted factor is 1 / 1.02 = 0.9804. The damping becomes 1
  // - 0.9804^50, about 0.63, and Bullet's (1 - 0.63)^0.02 gives 0.9804 again.
  body->setDamping(damping(rb->drag), damping(rb->angularDrag));
  body->setAngularFactor(rb->freezeRotation ? 0.0f : 1.0f);
  // The zero angular factor stops new spin from contacts; spin the body already has must be
  // cleared as well.
  if (rb->freezeRotation) body->setAngularVelocity(btVector3(0, 0, 0));
  // A freezePosition of 5 sets bits 0 and 2, which gives the factor (0, 1, 0): the body can move
  // along y only.
  body->setLinearFactor(btVector3(rb->freezePosition & 1 ? 0 : 1, rb->freezePosition & 2 ? 0 : 1,
                                  rb->freezePosition & 4 ? 0 : 1));
  int state = body->getActivationState();
  if (state != ISLAND_SLEEPING && state != DISABLE_DEACTIVATION) body->forceActivationState(DISABLE_DEACTIVATION);
  // Bullet holds the force until the next simulation step, so handing it over during a query's
  // sync does not lose it.
  if (!(b->pendingForce == Vec3::Zero())) {
    body->applyCentralForce(Bt(b->pendingForce));
    b->pendingForce = Vec3::Zero();
  }
  // For pair filtering a body has a single layer, that of its first collider, or of its own object
  // if it has none.
  int layer = b->shapes.empty() ? rb->gameObject()->layer : b->shapes[0]->collider->gameObject()->layer;
  if (!b->shapes.empty() && layer != b->shapes[0]->layer) {
    b->shapes[0]->layer = layer;
    world_->refreshBroadphaseProxy(body);
  }
  if (!transforms) return;

  Vec3 pos, scale;
  Quat rot;
  WorldPoseOf(*rb->transform(), Vec3::Zero(), pos, rot, scale);
  if (rb->isKinematic) {
    // Bullet derives the kinematic velocity from the last two poses.
    body->setWorldTransform(Bt(pos, rot));
  } else if (!(pos == b->writtenPos) || !(rot == b->writtenRot)) {
    // Moved by code since the last step: take the new pose, keep the velocity.
    body->setWorldTransform(Bt(pos, rot));
    body->setInterpolationWorldTransform(Bt(pos, rot));
    if (body->getActivationState() == ISLAND_SLEEPING) body->forceActivationState(DISABLE_DEACTIVATION);
  }
  // Remembered so that the next sync can tell a pose set by code from the one seen here.
  b->writtenPos = pos;
  b->writtenRot = rot;

  bool childMoved = false;
  for (size_t i = 0; i < b->shapes.size(); ++i) {
    PhysicsShape* s = b->shapes[i];
    // The collider became a trigger and must leave the compound. DetachFromBody changes the list
    // being walked, so the loop ends; the body is now dirty, and the rebuild below covers the
    // remaining shapes. The trigger gets its own object at the next Sync.
    if (s->collider->isTrigger) {
      DetachFromBody(s);
      structureDirty_ = true;
      break;
    }
    ShapePose local = Relative(pos, rot, s->collider->WorldShape());
    // A new size needs a new Bullet shape and so a full rebuild, while a child that only moved is
    // updated in place. Passing false there puts off the compound's box, which is recomputed once
    // after the loop.
    if (!(local.dims == s->pose.dims)) {
      b->dirty = true;
    } else if (!(local.position == s->pose.position) || !(local.rotation == s->pose.rotation)) {
      b->compound->updateChildTransform(static_cast<int>(i), Bt(local.position, local.rotation), false);
      s->pose = local;
      childMoved = true;
    }
  }
  if (b->dirty) {
    RebuildBody(b);
  } else if (childMoved) {
    b->compound->recalculateLocalAabb();
  }
  world_->updateSingleAabb(body);
}

// The order matters: standalone shapes come first because they can ask for a new attachment, then
// attachments, then bodies, which need their final compounds.
void PhysicsWorld::Sync(bool transforms) {
  if (transforms) {
    for (size_t i = 0; i < shapes_.size(); ++i)
      if (shapes_[i]->state == ShapeState::Standalone) SyncShape(shapes_[i].get());
  }
  if (structureDirty_ || attachmentsDirty_) {
    // Cleared before the work, so that a request raised by SyncBody further down survives until
    // the next Sync.
    structureDirty_ = false;
    AttachShapes();
  }
  for (auto& b : bodies_) SyncBody(b.get(), transforms);
}

void PhysicsWorld::WriteBack(PhysicsBody* b) {
  btRigidBody* body = b->body.get();
  Rigidbody* rb = b->rb;
  // Kinematic bodies are driven by their transforms and sleeping ones have not moved, so neither
  // is written.
  if (!body || rb->isKinematic || body->getActivationState() == ISLAND_SLEEPING) return;
  const btTransform& t = body->getWorldTransform();
  Transform* tr = rb->transform();
  tr->SetPosition(Zv(t.getOrigin()));
  // With rotation frozen, the transform keeps its exact rotation instead of taking a rounded copy
  // from Bullet.
  if (!rb->freezeRotation) tr->SetRotation(Zv(t.getRotation()));
  Vec3 scale;
  // The pose is read back from the transform, because the trip through the parents can round.
  // Comparing with Bullet's own numbers could make SyncBody take each body as moved by code and
  // reset its pose every step.
  WorldPoseOf(*tr, Vec3::Zero(), b->writtenPos, b->writtenRot, scale);
}

void PhysicsWorld::Step(float dt) {
  if (dt <= 0) return;
  Sync(true);
  // Zero maximum sub-steps makes Bullet advance by exactly dt in one step, with no time carried
  // over and no interpolation.
  world_->stepSimulation(dt, 0, dt);
  for (size_t i = 0; i < bodies_.size(); ++i) WriteBack(bodies_[i].get());
  CollectContacts();
  DeliverEvents();
}

void PhysicsWorld::OnLayerMatrixChanged(bool allowed) {
  struct Drop : btOverlapCallback {
    bool processOverlap(btBroadphasePair& pair) override {
      // Returning true makes Bullet remove the pair, so pairs the matrix now forbids stop
      // colliding at once.
      return !PhysicsWorld::Get().filter_->needBroadphaseCollision(pair.m_pProxy0, pair.m_pProxy1);
    }
  } drop;
  world_->getPairCache()->processAllOverlappingPairs(&drop, dispatcher_.get());
  if (!allowed) return;
  // Every allowed pair has a body or a carried trigger in it: re-inserting those finds them.
  for (auto& b : bodies_)
    if (b->body) world_->refreshBroadphaseProxy(b->body.get());
  for (auto& s : shapes_)
    if (s->state == ShapeState::Standalone && s->owner) world_->refreshBroadphaseProxy(s->object.get());
}

// ---------------------------------------------------------------- lookups

Collider* PhysicsWorld::ColliderOf(const btCollisionObject* o, int childIndex) const {
  if (PhysicsShape* s = ShapeOf(o)) return s->collider;
  if (PhysicsBody* b = BodyOf(o)) {
    if (b->shapes.empty()) return nullptr;
    // An index that names no child, such as -1, falls back to the body's first collider.
    if (childIndex >= 0 && childIndex < static_cast<int>(b->shapes.size())) return b->shapes[childIndex]->collider;
    return b->shapes[0]->collider;
  }
  return nullptr;
}

// Reads the stored layer, not the object's current one, so the answer changes only when a sync
// updates it and refreshes the pairs.
int PhysicsWorld::LayerOf(const btCollisionObject* o) const {
  if (PhysicsShape* s = ShapeOf(o)) return s->layer;
  if (PhysicsBody* b = BodyOf(o)) return b->shapes.empty() ? b->rb->gameObject()->layer : b->shapes[0]->layer;
  return 0;
}

bool PhysicsWorld::IsMover(const btCollisionObject* o) const {
  // A trigger carried by a body counts as moving, which lets it meet static colliders.
  if (PhysicsShape* s = ShapeOf(o)) return s->owner != nullptr;
  return BodyOf(o) != nullptr;
}

// ---------------------------------------------------------------- queries

// Closest hit between two points: a pass over the objects' broadphase boxes (kept
// current for every object), then Bullet's exact test for each box the ray enters
// before the best hit so far.
void PhysicsWorld::RayClosest(Vec3 from, Vec3 to, ClosestRayHit& out) const {
  ClosestRay ray(out.mask);
  btVector3 f = Bt(from), t = Bt(to), d = t - f;
  // A zero direction component would divide by zero, so a very large value stands for its inverse.
  btVector3 inv(d.x() != 0 ? 1 / d.x() : BT_LARGE_FLOAT, d.y() != 0 ? 1 / d.y() : BT_LARGE_FLOAT,
                d.z() != 0 ? 1 / d.z() : BT_LARGE_FLOAT);
  unsigned sign[3] = {inv.x() < 0, inv.y() < 0, inv.z() < 0};
  btTransform tf(btQuaternion::getIdentity(), f), tt(btQuaternion::getIdentity(), t);
  const btCollisionObjectArray& objects = world_->getCollisionObjectArray();
  for (int i = 0; i < objects.size(); ++i) {
    btCollisionObject* o = objects[i];
    btBroadphaseProxy* h = o->getBroadphaseHandle();
    btVector3 box[2] = {h->m_aabbMin, h->m_aabbMax};
    btScalar enter = 0;
    // The best fraction so far is the far limit. Once a hit at 0.3 is known, a box entered at 0.5
    // is skipped without an exact test.
    if (!btRayAabb2(f, inv, sign, box, enter, 0, ray.m_closestHitFraction)) continue;
    if (!ray.needsCollision(h)) continue;
    btCollisionWorld::rayTestSingle(tf, tt, o, o->getCollisionShape(), o->getWorldTransform(), ray);
  }
  out.collider = ray.collider;
  out.fraction = ray.m_closestHitFraction;
  out.normal = Zv(ray.normal);
}

bool PhysicsWorld::Raycast(Vec3 origin, Vec3 dir, RaycastHit& hit, float maxDistance, uint32_t mask) {
  Sync(false);
  float len = dir.Length();
  // A direction of almost no length cannot be normalized. The negated comparison rejects NaN as
  // well as negative distances.
  if (len < 1e-12f || !(maxDistance >= 0)) return false;
  Vec3 d = dir / len;
  // An infinite distance becomes 40000, since hit distances are worked out as fraction times
  // reach.
  float reach = std::min(maxDistance, kFarRay);
  ClosestRayHit best;
  best.mask = mask;
  RayClosest(origin, origin + d * reach, best);
  if (!best.collider) return false;
  float distance = best.fraction * reach;
  // Casts again over two units around the first hit. For a hit near 250 the second ray runs from
  // 249 to 251, so a fraction of 0.5 gives 249 + 0.5 * 2 = 250 with a much finer float step. If
  // the second ray misses, the first result stands.
  if (reach > kRefineAbove) {
    float from = std::max(0.0f, distance - 1.0f), to = distance + 1.0f;
    ClosestRayHit near;
    near.mask = mask;
    RayClosest(origin + d * from, origin + d * to, near);
    if (near.collider) {
      distance = from + near.fraction * (to - from);
      best = near;
    }
  }
  hit.distance = distance;
  hit.point = origin + d * distance;
  hit.normal = best.normal.Normalized();
  hit.collider = best.collider;
  return true;
}

int PhysicsWorld::OverlapSphere(Vec3 center, float radius, uint32_t mask, std::vector<Collider*>& out) {
  out.clear();
  // A caller's list gets room once, not a little more each time a crowd comes by.
  if (out.capacity() < 256) out.reserve(256);
  Sync(false);
  radius = std::max(radius, 1e-4f);
  btSphereShape sphere(radius);
  // The probe lives on the stack and is not added to the world, so it takes part in no pairs and
  // needs no removal.
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  probe.setWorldTransform(Bt(center, Quat::Identity()));
  SphereOverlap overlap(mask, &probe, out);
  btVector3 lo = Bt(center) - btVector3(radius, radius, radius), hi = Bt(center) + btVector3(radius, radius, radius);
  const btCollisionObjectArray& objects = world_->getCollisionObjectArray();
  for (int i = 0; i < objects.size(); ++i) {
    btCollisionObject* o = objects[i];
    btBroadphaseProxy* h = o->getBroadphaseHandle();
    // The cheap box test runs first, so the exact test is limited to objects whose boxes meet the
    // sphere's.
    if (!TestAabbAgainstAabb2(lo, hi, h->m_aabbMin, h->m_aabbMax) || !overlap.needsCollision(h)) continue;
    world_->contactPairTest(&probe, o, overlap);
  }
  return static_cast<int>(out.size());
}

// ---------------------------------------------------------------- contacts

void PhysicsWorld::CollectContacts() {
  raw_.clear();
  const int manifolds = dispatcher_->getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
    const btCollisionObject* o0 = m->getBody0();
    const btCollisionObject* o1 = m->getBody1();
    for (int j = 0; j < m->getNumContacts(); ++j) {
      const btManifoldPoint& pt = m->getContactPoint(j);
      // Points farther apart than the hold distance count for neither new nor old pairs, so they
      // are dropped early.
      if (pt.getDistance() > kHoldDistance) continue;
      Collider* c0 = ColliderOf(o0, pt.m_index0);
      Collider* c1 = ColliderOf(o1, pt.m_index1);
      if (!c0 || !c1 || c0 == c1) continue;
      RawPoint r;
      r.p.distance = pt.getDistance();
      // The lower instance id goes first, so a pair has the same key in each step whichever way
      // round Bullet stores it. When the sides are swapped, the two points trade places and the
      // normal is negated.
      if (c0->GetInstanceID() < c1->GetInstanceID()) {
        r.a = c0, r.b = c1;
        r.p.onA = Zv(pt.getPositionWorldOnA());
        r.p.onB = Zv(pt.getPositionWorldOnB());
        r.p.normalOnB = Zv(pt.m_normalWorldOnB);
      } else {
        r.a = c1, r.b = c0;
        r.p.onA = Zv(pt.getPositionWorldOnB());
        r.p.onB = Zv(pt.getPositionWorldOnA());
        r.p.normalOnB = -Zv(pt.m_normalWorldOnB);
      }
      r.idA = r.a->GetInstanceID();
      r.idB = r.b->GetInstanceID();
      r.seq = static_cast<int>(raw_.size());
      raw_.push_back(r);
    }
  }
  // Sorting brings the points of a pair together, even when they come from several manifolds.
  // std::sort is not stable, so seq keeps equal pairs in the order they were collected.
  std::sort(raw_.begin(), raw_.end(), [](const RawPoint& x, const RawPoint& y) {
    if (x.idA != y.idA) return x.idA < y.idA;
    if (x.idB != y.idB) return x.idB < y.idB;
    return x.seq < y.seq;
  });

  pairs_.clear();
  points_.clear();
  for (size_t i = 0; i < raw_.size();) {
    size_t end = i;
    float closest = raw_[i].p.distance;
    while (end < raw_.size() && raw_[end].idA == raw_[i].idA && raw_[end].idB == raw_[i].idB)
      closest = std::min(closest, raw_[end++].p.distance);
    PairRec key;
    key.idA = raw_[i].idA;
    key.idB = raw_[i].idB;
    // The binary search depends on prevPairs_ being sorted by both ids.
    auto prev = std::lower_bound(prevPairs_.begin(), prevPairs_.end(), key, [](const PairRec& x, const PairRec& y) {
      return x.idA != y.idA ? x.idA < y.idA : x.idB < y.idB;
    });
    bool wasTouching = prev != prevPairs_.end() && prev->idA == key.idA && prev->idB == key.idB;
    // A gap of 0.006 does not start a contact, because a new pair needs 0 or less, but it keeps
    // one that was touching in the last step.
    float limit = wasTouching ? kHoldDistance : 0.0f;
    if (closest <= limit) {
      key.a = raw_[i].a;
      key.b = raw_[i].b;
      key.trigger = raw_[i].a->isTrigger || raw_[i].b->isTrigger;
      // A pair owns the slice of points_ from first, count entries long, so the pair records need
      // no vectors of their own.
      key.first = static_cast<uint32_t>(points_.size());
      for (size_t k = i; k < end; ++k)
        if (raw_[k].p.distance <= limit) points_.push_back(raw_[k].p);
      key.count = static_cast<uint32_t>(points_.size()) - key.first;
      pairs_.push_back(key);
    }
    i = end;
  }
  KeepSleepingPairs();
}

// A sleeping body is not tested by Bullet, but it still lies where it lay: its contacts
// carry on unchanged until it wakes, instead of ending.
void PhysicsWorld::KeepSleepingPairs() {
  auto asleep = [](Collider* c) {
    Rigidbody* rb = c ? c->attachedRigidbody() : nullptr;
    return rb && rb->IsSleeping();
  };
  auto less = [](const PairRec& x, const PairRec& y) { return x.idA != y.idA ? x.idA < y.idA : x.idB < y.idB; };
  // Kept pairs are appended after this index and break the order, so the binary search covers only
  // the part before it.
  const size_t fresh = pairs_.size();
  for (const PairRec& p : prevPairs_) {
    Collider* a = p.a.get();
    Collider* b = p.b.get();
    // A pair ends normally if either collider is destroyed or switched off, or if neither side is
    // asleep.
    if (!a || !b || !a->native_ || !b->native_ || (!asleep(a) && !asleep(b))) continue;
    if (std::binary_search(pairs_.begin(), pairs_.begin() + static_cast<long>(fresh), p, less)) continue;
    PairRec kept = p;
    // The points are copied into the current list and first is moved to match, because the old
    // list is cleared when the next step collects.
    kept.first = static_cast<uint32_t>(points_.size());
    for (uint32_t k = p.first; k < p.first + p.count; ++k) points_.push_back(prevPoints_[k]);
    pairs_.push_back(kept);
  }
  // DeliverEvents merges the two lists and needs this one sorted again.
  if (pairs_.size() != fresh) std::sort(pairs_.begin(), pairs_.end(), less);
}

// Compares this step's pairs with the last step's, builds the full event list, and only then calls
// handlers. Each event goes to both sides of the pair.
void PhysicsWorld::DeliverEvents() {
  events_.clear();
  size_t i = 0, j = 0;
  auto less = [](const PairRec& x, const PairRec& y) { return x.idA != y.idA ? x.idA < y.idA : x.idB < y.idB; };
  // Walks both sorted lists together. With (1,2) and (3,4) before and (1,2) and (5,6) now, (1,2)
  // is in both and gives no event, (3,4) gives an exit and (5,6) an enter. Trigger pairs that end
  // give no event.
  while (i < pairs_.size() || j < prevPairs_.size()) {
    if (j >= prevPairs_.size() || (i < pairs_.size() && less(pairs_[i], prevPairs_[j]))) {
      events_.push_back({pairs_[i].trigger ? EventKind::Trigger : EventKind::Enter, i});
      ++i;
    } else if (i >= pairs_.size() || less(prevPairs_[j], pairs_[i])) {
      if (!prevPairs_[j].trigger) events_.push_back({EventKind::Exit, j});
      ++j;
    } else {
      ++i, ++j;
    }
  }

  for (const Event& e : events_) {
    const bool exit = e.kind == EventKind::Exit;
    // The index of an exit event refers to the previous list, because the pair is no longer in the
    // current one.
    const PairRec& pair = exit ? prevPairs_[e.pair] : pairs_[e.pair];
    for (int side = 0; side < 2; ++side) {
      Collider* self = side == 0 ? pair.a.get() : pair.b.get();
      Collider* other = side == 0 ? pair.b.get() : pair.a.get();
      if (!self || !other) break;  // gone (destroyed, perhaps by an earlier handler)
      Collision& col = scratch_;
      col.collider = other;
      col.gameObject = other->gameObject();
      col.rigidbody = other->attachedRigidbody();
      col.thisCollider = self;
      Rigidbody* selfBody = self->attachedRigidbody();
      col.relativeVelocity = (selfBody ? selfBody->velocity() : Vec3::Zero()) -
                             (col.rigidbody ? col.rigidbody->velocity() : Vec3::Zero());
      // scratch_ is reused, so its contact list keeps its capacity from one event to the next.
      col.contacts.clear();
      if (!exit) {
        const std::vector<PointRec>& pts = points_;
        for (uint32_t k = pair.first; k < pair.first + pair.count; ++k) {
          const PointRec& p = pts[k];
          // normalOnB points towards side 0, so it is negated when side 1 receives the event.
          col.contacts.push_back({(p.onA + p.onB) * 0.5f, side == 0 ? p.normalOnB : -p.normalOnB, p.distance});
        }
      }
      // The collider's own object hears it, and so does its body's object.
      GameObject* targets[2] = {self->gameObject(), selfBody ? selfBody->gameObject() : nullptr};
      // When collider and Rigidbody share an object, the second target is cleared so that
      // components there are not called twice.
      if (targets[1] == targets[0]) targets[1] = nullptr;
      Ref<Collider> otherRef(other);
      for (GameObject* g : targets) {
        if (!g || !g->activeInHierarchy()) continue;
        receivers_.clear();
        // The components are copied as references, because a handler may add or remove some while
        // the loop runs.
        for (auto& c : g->components()) receivers_.push_back(Ref<Component>(c.get()));
        for (Ref<Component>& r : receivers_) {
          Component* c = r.get();
          Collider* o = otherRef.get();
          // Checked before each call: once a handler destroys the other collider or switches this
          // object off, its remaining components hear nothing.
          if (!o || !g->activeInHierarchy()) break;
          if (!c) continue;
          if (e.kind == EventKind::Enter) c->OnCollisionEnter(col);
          else if (e.kind == EventKind::Exit) c->OnCollisionExit(col);
          else c->OnTriggerEnter(*o);
        }
        // A handler may have destroyed our side: stop before touching it again.
        if (!(side == 0 ? pair.a.get() : pair.b.get())) break;
      }
    }
  }
  // The current lists become the previous ones for the next step. Swapping keeps both buffers'
  // memory, and CollectContacts clears the old contents before filling them.
  prevPairs_.swap(pairs_);
  prevPoints_.swap(points_);
}

}  // namespace zv
