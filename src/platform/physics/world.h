// The physics world behind Collider, Rigidbody and Physics: Bullet objects, the sync
// between transforms and bodies, the step, contact tracking and callback delivery.
// Only the physics .cpp files include this header; the game never sees Bullet.
//
// Life of the library objects: a collider or body gets an entry when it is enabled
// and leaves the world (at once) when it is disabled, so the world never points at
// a gone component. A disabled collider keeps its entry, with its standalone Bullet
// shape and object, for the next enable; a disabled body drops its own. Bullet objects are built lazily at the next sync (before a step or a
// query), which makes the order of OnEnable calls on one object irrelevant.
#pragma once
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "platform/object/object.h"
#include "platform/physics/physics.h"

namespace zv {

struct PhysicsBody;

// Where a collider's shape lives.
enum class ShapeState { Pending, Standalone, InBody };

struct PhysicsShape {
  Collider* collider = nullptr;
  ShapeState state = ShapeState::Pending;
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btCollisionObject> object;  // standalone only
  PhysicsBody* body = nullptr;  // the body whose compound holds this shape (InBody)
  Rigidbody* owner = nullptr;   // nearest enabled Rigidbody above (triggers keep their own object)
  int childIndex = -1;
  int layer = 0;
  bool trigger = false;
  bool hasPose = false;
  ShapePose pose;  // last pose applied (world for standalone, body-local for InBody)
  size_t index = 0;  // position in PhysicsWorld::shapes_
};

struct PhysicsBody {
  Rigidbody* rb = nullptr;
  std::unique_ptr<btRigidBody> body;
  std::unique_ptr<btCompoundShape> compound;
  std::vector<PhysicsShape*> shapes;  // compound children, in child order
  bool dirty = true;                  // compound to rebuild at the next sync
  bool kinematicApplied = false;
  float massApplied = -1;
  bool hasPose = false;
  Vec3 writtenPos{};  // world pose last taken from or written to the transform
  Quat writtenRot{};
  Vec3 pendingForce{};  // ForceMode::Force / Acceleration, applied at the next step
  size_t index = 0;
};

// What a Bullet collision object's user pointer points at.
enum class UserKind { Shape = 1, Body = 2 };

class PhysicsWorld {
 public:
  static PhysicsWorld& Get();

  // AddShape takes back the entry RemoveShape parked on the collider, when there
  // is one; ForgetShape (the collider's end) frees it.
  void AddShape(Collider* c);
  void RemoveShape(Collider* c);
  void ForgetShape(Collider* c);
  void AddBody(Rigidbody* rb);
  void RemoveBody(Rigidbody* rb);
  // Drops pairs the matrix no longer allows; with `allowed`, looks for new ones.
  void OnLayerMatrixChanged(bool allowed);

  // Builds pending library objects; with transforms, also moves everything to its
  // transform.
  void Sync(bool transforms);
  void Step(float dt);

  bool Raycast(Vec3 origin, Vec3 dir, RaycastHit& hit, float maxDistance, uint32_t mask);
  int OverlapSphere(Vec3 center, float radius, uint32_t mask, std::vector<Collider*>& out);

  // The collider a Bullet object (and compound child index) stands for.
  Collider* ColliderOf(const btCollisionObject* o, int childIndex) const;
  int LayerOf(const btCollisionObject* o) const;
  bool IsMover(const btCollisionObject* o) const;

  int shapeCount() const { return static_cast<int>(shapes_.size()); }
  int bodyCount() const { return static_cast<int>(bodies_.size()); }
  btDiscreteDynamicsWorld& bullet() { return *world_; }

  static uint32_t layerMasks[32];  // bit j of layerMasks[i]: layers i and j collide

 private:
  PhysicsWorld();
  void EnsureRegistered();
  void AttachShapes();
  Rigidbody* NearestBody(const Collider* c) const;
  void DetachFromBody(PhysicsShape* s);
  void MakeStandalone(PhysicsShape* s, const ShapePose& pose);
  void DropStandalone(PhysicsShape* s);
  // Out of the world, shape and object kept for the next MakeStandalone.
  void ParkStandalone(PhysicsShape* s);
  void RebuildBody(PhysicsBody* b);
  void SyncShape(PhysicsShape* s);
  void SyncBody(PhysicsBody* b, bool transforms);
  void WriteBack(PhysicsBody* b);
  void CollectContacts();
  void KeepSleepingPairs();
  void DeliverEvents();
  btCollisionShape* NewShape(ShapeKind kind, Vec3 dims) const;
  struct ClosestRayHit {
    uint32_t mask = 0;
    Collider* collider = nullptr;
    float fraction = 1;
    Vec3 normal{};
  };
  void RayClosest(Vec3 from, Vec3 to, ClosestRayHit& out) const;
  bool UsesRoom();

  std::unique_ptr<btDefaultCollisionConfiguration> config_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btBroadphaseInterface> broadphase_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<btDiscreteDynamicsWorld> world_;
  std::unique_ptr<btOverlapFilterCallback> filter_;

  std::vector<std::unique_ptr<PhysicsShape>> shapes_;
  std::vector<std::unique_ptr<PhysicsBody>> bodies_;
  bool attachmentsDirty_ = false;  // a body came or went: re-decide who belongs to whom
  bool structureDirty_ = false;    // something is pending
  int objectCount_ = 0;            // collision objects in the broadphase
  bool warnedFull_ = false;
  int systemId_ = 0;
  int registeredReset_ = -1;

  // Contacts: one record per touching collider pair, sorted by (idA, idB).
  struct PointRec {
    Vec3 onA{}, onB{}, normalOnB{};  // normal points from B towards A
    float distance = 0;
  };
  struct PairRec {
    int idA = 0, idB = 0;  // collider instance ids, idA < idB
    Ref<Collider> a, b;
    bool trigger = false;
    uint32_t first = 0, count = 0;  // points in the pair's point pool
  };
  struct RawPoint {
    int idA = 0, idB = 0;
    int seq = 0;  // keeps Bullet's order of points within a pair
    Collider* a = nullptr;
    Collider* b = nullptr;
    PointRec p;
  };
  std::vector<RawPoint> raw_;
  std::vector<PairRec> pairs_, prevPairs_;
  std::vector<PointRec> points_, prevPoints_;
  enum class EventKind { Enter, Exit, Trigger };
  struct Event {
    EventKind kind;
    size_t pair;  // in pairs_ (Enter, Trigger) or prevPairs_ (Exit)
  };
  std::vector<Event> events_;
  std::vector<Ref<Component>> receivers_;
  std::vector<std::unique_ptr<btCollisionShape>> rebuiltChildren_;  // RebuildBody's scratch
  Collision scratch_;
};

}  // namespace zv

namespace zv {
// World pose of a point given in t's local space, with t's world rotation and lossy
// scale, in one walk up the parent chain.
void WorldPoseOf(const Transform& t, Vec3 localPoint, Vec3& position, Quat& rotation, Vec3& scale);
}  // namespace zv
