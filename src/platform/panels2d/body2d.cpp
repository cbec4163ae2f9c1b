/*
 * Simulates upright panel boxes in Box2D and keeps them in step with their objects' transforms.
 * Enabling a world creates its b2World and lists it with a shared system; a body joins the nearest
 * world above it, whichever of the two is enabled first. At a fixed step the system copies
 * transforms, settings and pending forces into Box2D, runs the sub-steps, then writes positions
 * back. Transforms are in pixels and Box2D in metres, so values are divided by pixelsPerMetre
 * going in and multiplied coming out. The b2Body pointers belong to their b2World, so bodies must
 * be unbound before it is deleted.
 */
#include "platform/panels2d/body2d.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/object/engine.h"
#include "platform/object/game_object.h"

namespace zv {

struct Body2DNative {
  Body2D* owner = nullptr;
  PanelWorld2D* world = nullptr;
  b2Body* body = nullptr;
  // The built values are those the current fixture was made from; SyncIn compares them with the
  // component to decide on a rebuild.
  Vec2 builtSize{};
  bool builtStatic = false;
  float builtMass = 0;
  Vec3 writtenLocal{};  // the object's position in the world's space when last synced
  Vec2 pendingForce{};  // pixels
};

struct PanelWorldNative {
  PanelWorld2D* owner = nullptr;
  std::unique_ptr<b2World> world;
  // Not owned: a record belongs to its Body2D, which takes it out of this list in Unbind.
  std::vector<Body2DNative*> bodies;
};

// Steps every enabled world once per fixed step.
struct Panel2DSystem {
  std::vector<PanelWorldNative*> worlds;
  int systemId = 0;
  int registeredReset = -1;

  static Panel2DSystem& Get() {
    static Panel2DSystem* s = new Panel2DSystem();  // outlives every component
    return *s;
  }
  void EnsureRegistered() {
    // Registers once, and again only after Engine::resetCount() has changed, so Step is not added
    // twice for the same count.
    if (systemId != 0 && registeredReset == Engine::resetCount()) return;
    systemId = Engine::Get().AddSystem(Phase::Physics, [this] { Step(Time::fixedDeltaTime); });
    registeredReset = Engine::resetCount();
  }
  void Step(float dt);
  static void SyncIn(PanelWorldNative& w, Body2DNative& b);
  static void SyncOut(PanelWorldNative& w, Body2DNative& b);
  static void Build(PanelWorldNative& w, Body2DNative& b);
};

namespace {
Vec3 LocalIn(const PanelWorld2D& world, const Transform& t) {
  return world.transform()->InverseTransformPoint(t.position());
}
}  // namespace

// Makes the b2Body and its box from the component's current values, replacing an existing body but
// carrying its velocity over, so a panel resized in mid-fall keeps falling.
void Panel2DSystem::Build(PanelWorldNative& w, Body2DNative& b) {
  Body2D* o = b.owner;
  const float ppm = std::max(w.owner->pixelsPerMetre, 1e-3f);
  Vec3 p = LocalIn(*w.owner, *o->transform());
  b2Vec2 velocity(0, 0);
  if (b.body) {
    velocity = b.body->GetLinearVelocity();
    w.world->DestroyBody(b.body);
  }
  b2BodyDef def;
  def.type = o->isStatic ? b2_staticBody : b2_dynamicBody;
  def.position.Set(p.x / ppm, p.y / ppm);
  def.fixedRotation = true;
  def.bullet = !o->isStatic;
  def.linearVelocity = velocity;
  b.body = w.world->CreateBody(&def);
  b2PolygonShape box;
  // The lower limit gives even a panel of size zero some area, which the density below divides by.
  float hw = std::max(o->size.x * 0.5f / ppm, 1e-3f), hh = std::max(o->size.y * 0.5f / ppm, 1e-3f);
  // Box2D keeps a thin skin around polygons: shrink the core so panels touch edge to edge.
  float cw = std::max(hw - b2_polygonRadius, 1e-3f), ch = std::max(hh - b2_polygonRadius, 1e-3f);
  box.SetAsBox(cw, ch);
  b2FixtureDef fix;
  fix.shape = &box;
  // Box2D derives mass from density times area, so dividing by the area of the shrunken core (4 *
  // cw * ch) gives the body exactly `mass`.
  fix.density = o->isStatic ? 0 : std::max(o->mass, 1e-4f) / (4 * cw * ch);
  fix.friction = o->friction;
  fix.restitution = 0;
  b.body->CreateFixture(&fix);
  b.builtSize = o->size;
  b.builtStatic = o->isStatic;
  b.builtMass = o->mass;
  b.writtenLocal = p;
}

void Panel2DSystem::SyncIn(PanelWorldNative& w, Body2DNative& b) {
  Body2D* o = b.owner;
  // Build also refreshes writtenLocal, so after a rebuild the move test below finds no difference.
  if (!(o->size == b.builtSize) || o->isStatic != b.builtStatic || o->mass != b.builtMass) Build(w, b);
  const float ppm = std::max(w.owner->pixelsPerMetre, 1e-3f);
  Vec3 p = LocalIn(*w.owner, *o->transform());
  // A difference from the last synced position means code or a parent moved the object; the body
  // jumps there with its velocity unchanged.
  if (!(p == b.writtenLocal)) {
    b.body->SetTransform(b2Vec2(p.x / ppm, p.y / ppm), 0);
    b.body->SetAwake(true);
    b.writtenLocal = p;
  }
  b.body->SetGravityScale(o->gravityScale);
  b.body->SetLinearDamping(o->linearDrag);
  if (!(b.pendingForce == Vec2{})) {
    b.body->ApplyForceToCenter(b2Vec2(b.pendingForce.x / ppm, b.pendingForce.y / ppm), true);
    b.pendingForce = {};
  }
}

void Panel2DSystem::SyncOut(PanelWorldNative& w, Body2DNative& b) {
  // A sleeping body has not moved, and a static one is placed only by its transform, so neither is
  // written back.
  if (b.body->GetType() == b2_staticBody || !b.body->IsAwake()) return;
  const float ppm = std::max(w.owner->pixelsPerMetre, 1e-3f);
  b2Vec2 q = b.body->GetPosition();
  Transform* t = b.owner->transform();
  Vec3 local{q.x * ppm, q.y * ppm, b.writtenLocal.z};
  t->SetPosition(w.owner->transform()->TransformPoint(local));
  // Read back instead of storing `local`: rounding on the way through world space could otherwise
  // look like a move by code at the next step.
  b.writtenLocal = LocalIn(*w.owner, *t);
}

void Panel2DSystem::Step(float dt) {
  if (dt <= 0) return;
  for (size_t i = 0; i < worlds.size(); ++i) {
    PanelWorldNative& w = *worlds[i];
    const float ppm = std::max(w.owner->pixelsPerMetre, 1e-3f);
    w.world->SetGravity(b2Vec2(w.owner->gravity.x / ppm, w.owner->gravity.y / ppm));
    for (Body2DNative* b : w.bodies) SyncIn(w, *b);
    // Forces last the whole fixed step, across its sub-steps.
    const int n = std::max(1, w.owner->subSteps);
    // With 4 sub-steps, 0.02 s runs as 4 times 0.005 s. A 7000 pixel force on 1 kg at 100 pixels
    // per metre is 70 N, adding 0.35 m/s each time: 1.4 m/s, or 140 pixels/s, in all.
    for (int s = 0; s < n; ++s) w.world->Step(dt / n, 8, 3);
    w.world->ClearForces();
    for (Body2DNative* b : w.bodies) SyncOut(w, *b);
  }
}

// ---------------------------------------------------------------- world

PanelWorld2D::~PanelWorld2D() { OnDisable(); }

void PanelWorld2D::OnEnable() {
  if (native_) return;
  Panel2DSystem& sys = Panel2DSystem::Get();
  sys.EnsureRegistered();
  native_.ptr = new PanelWorldNative();
  native_->owner = this;
  native_->world = std::make_unique<b2World>(b2Vec2(0, 0));
  // Otherwise Box2D would drop the forces after the first sub-step; Step clears them itself after
  // the last.
  native_->world->SetAutoClearForces(false);
  native_->bodies.reserve(32);  // panels come and go mid-run without growing the list
  sys.worlds.push_back(native_.ptr);
  // Bodies enabled before their world was.
  std::vector<Body2D*> found;
  gameObject()->GetComponentsInChildren(found);
  for (Body2D* b : found)
    if (b->isActiveAndEnabled() && !b->native_) b->Bind(this);
}

// Bodies go first, because Unbind reaches the b2World through native_. Each Unbind shortens the
// list, which ends the loop. A second call, as from the destructor, finds native_ empty and does
// nothing.
void PanelWorld2D::OnDisable() {
  PanelWorldNative* w = native_.ptr;
  if (!w) return;
  while (!w->bodies.empty()) w->bodies.back()->owner->Unbind();
  auto& list = Panel2DSystem::Get().worlds;
  list.erase(std::remove(list.begin(), list.end(), w), list.end());
  delete w;
  native_.ptr = nullptr;
}

int PanelWorld2D::bodyCount() const { return native_ ? static_cast<int>(native_->bodies.size()) : 0; }

// ---------------------------------------------------------------- body

Body2D::SpareRecord::SpareRecord() : ptr(new Body2DNative()) {}
// A copy gets a fresh record, since sharing the pointer would delete it twice.
Body2D::SpareRecord::SpareRecord(const SpareRecord&) : ptr(new Body2DNative()) {}
Body2D::SpareRecord::~SpareRecord() { delete ptr; }

// Unbind moves the record into spare_, whose own destructor, run after this body, frees it.
Body2D::~Body2D() { Unbind(); }

// Without an enabled world the body stays unbound; PanelWorld2D::OnEnable binds it later.
void Body2D::OnEnable() {
  PanelWorld2D* world = gameObject()->GetComponentInParent<PanelWorld2D>();
  if (world && world->native_) Bind(world);
}

void Body2D::OnDisable() { Unbind(); }

void Body2D::Bind(PanelWorld2D* world) {
  if (native_) return;
  // A panel shown again (a timer's) takes back its record: no allocation.
  native_.ptr = spare_.ptr ? spare_.ptr : new Body2DNative();
  spare_.ptr = nullptr;
  native_->owner = this;
  native_->world = world;
  world->native_->bodies.push_back(native_.ptr);
  Panel2DSystem::Build(*world->native_.ptr, *native_.ptr);
}

// Destroys the b2Body and blanks the record before parking it: Build would take a leftover body
// pointer for a live one. Velocity and pending force are lost, so the next Bind starts at rest.
void Body2D::Unbind() {
  Body2DNative* b = native_.ptr;
  if (!b) return;
  PanelWorldNative* w = b->world->native_.ptr;
  if (b->body) w->world->DestroyBody(b->body);
  w->bodies.erase(std::remove(w->bodies.begin(), w->bodies.end(), b), w->bodies.end());
  *b = Body2DNative{};
  delete spare_.ptr;
  spare_.ptr = b;
  native_.ptr = nullptr;
}

// Calls before the next step add up; on an unbound body the force is dropped.
void Body2D::AddForce(Vec2 force) {
  if (native_) native_->pendingForce = native_->pendingForce + force;
}

Vec2 Body2D::velocity() const {
  if (!native_ || !native_->body) return {};
  const float ppm = native_->world->pixelsPerMetre;
  b2Vec2 v = native_->body->GetLinearVelocity();
  return {v.x * ppm, v.y * ppm};
}

// Has no effect while unbound; the velocity is not kept for a later Bind.
void Body2D::SetVelocity(Vec2 v) {
  if (!native_ || !native_->body) return;
  const float ppm = std::max(native_->world->pixelsPerMetre, 1e-3f);
  native_->body->SetLinearVelocity(b2Vec2(v.x / ppm, v.y / ppm));
  native_->body->SetAwake(true);
}

bool Body2D::IsAwake() const { return native_ && native_->body && native_->body->IsAwake(); }

}  // namespace zv
