/*
 * Builds small scenes of boxes and spheres, steps the engine, and checks where bodies end up,
 * which contact and trigger events arrive and what rays, overlaps and bounds report. The fixture
 * makes the shapes and gives some of them bodies, a Recorder on an object counts the events it
 * hears, and a Slide carries objects through their parent's transform. Simulation tests set up the
 * scene first, advance time with Run (seconds) or Frames (a count), then read the results. Gravity
 * and the layer matrix are static state shared between tests, and loops that build a scene per
 * case reset the engine first.
 */
#include <functional>
#include <string>
#include <vector>

#include "common/fixture.h"
#include "platform/object/layers.h"
#include "platform/physics/physics.h"

using namespace zv;

namespace {

// Layers of the test's own: ground, walls and a moving body.
constexpr int kTerrain = 8, kBarrier = 9, kHero = 10;
// One bit per layer, so masks combine with | and invert with ~: Mask(8) | Mask(9) is 256 + 512 =
// 768. The layer must be 0 to 31, as a wider shift of a 32-bit value is undefined.
constexpr uint32_t Mask(int layer) { return 1u << layer; }

// Counts what the physics world tells its object.
class Recorder : public ComponentT<Recorder> {
 public:
  // Running totals over the component's life; nothing here sets them back, so later checks in a
  // test count from its start.
  int enters = 0, exits = 0, triggers = 0;
  std::vector<ContactPoint> lastContacts;
  // Written by enter, exit and trigger alike, so it names the other object of whichever event came
  // last.
  int lastOtherId = 0;
  // Set on collision enter only: the collider on this object's side, which can sit on a child of
  // the object holding the Recorder.
  Collider* lastThis = nullptr;
  std::function<void(Recorder&, const Collision&)> onEnter;
  void OnCollisionEnter(const Collision& c) override {
    ++enters;
    lastContacts = c.contacts;
    lastOtherId = c.gameObject->GetInstanceID();
    lastThis = c.thisCollider;
    // Called last, so the hook sees the counts and fields already updated and may change or
    // destroy objects without this event going unrecorded.
    if (onEnter) onEnter(*this, c);
  }
  void OnCollisionExit(const Collision& c) override {
    ++exits;
    lastOtherId = c.gameObject->GetInstanceID();
  }
  void OnTriggerEnter(Collider& other) override {
    ++triggers;
    lastOtherId = other.gameObject()->GetInstanceID();
  }
};

// Moves its object by a fixed step every frame, the way the track moves its segments.
class Slide : public ComponentT<Slide> {
 public:
  Vec3 perFrame{};
  // The step is in the parent's space and is not scaled by frame time, so distances follow from
  // frame counts alone: -0.1 over 100 frames is -10.
  void Update() override { transform()->localPosition += perFrame; }
};

class PhysicsTest : public zvtest::EngineTest {
 protected:
  // GoogleTest also runs this after a failed ASSERT has left the test body early, so a test that
  // stops halfway does not pass its settings on to the next one.
  void TearDown() override {
    Physics::gravity = {0, -9.81f, 0};
    // Covers the 32 layers a uint32_t mask can name, in both orders of each pair.
    for (int a = 0; a < 32; ++a)
      for (int b = 0; b < 32; ++b) Physics::IgnoreLayerCollision(a, b, false);
    zvtest::EngineTest::TearDown();
  }
  // The position is local to the parent and the size is the full edge length, not half of it.
  // Without a call to Body the result is a static collider.
  GameObject* Box(const char* name, Vec3 pos, Vec3 size, Transform* parent = nullptr) {
    GameObject* g = Create(name, parent);
    g->transform.localPosition = pos;
    g->AddComponent<BoxCollider>()->size = size;
    return g;
  }
  // The centre at -0.5 with half a height of 0.5 puts the top at y = 0, so a unit box resting on
  // it has its centre at 0.5.
  GameObject* Ground(Transform* parent = nullptr) { return Box("ground", {0, -0.5f, 0}, {10, 1, 10}, parent); }
  Rigidbody* Body(GameObject* g, bool gravity = true) {
    auto* rb = g->AddComponent<Rigidbody>();
    rb->useGravity = gravity;
    // Keeps boxes upright, so the height of a centre tells directly where the bottom face is.
    rb->freezeRotation = true;
    return rb;
  }
};

// The bottom face starts at 2.5 and falls for about 0.7 seconds. The rest of the two seconds is
// spent lying still, where a flickering contact would show up as a second enter or an exit.
TEST_F(PhysicsTest, DroppedBoxLandsWithOneContactBeginUnderIt) {
  GameObject* ground = Ground();
  auto* groundRec = ground->AddComponent<Recorder>();
  GameObject* box = Box("box", {1, 3, -2}, {1, 1, 1});
  Body(box);
  auto* rec = box->AddComponent<Recorder>();
  Run(2.0);
  EXPECT_NEAR(box->transform.position().y, 0.5f, 0.02f);
  EXPECT_EQ(rec->enters, 1);
  EXPECT_EQ(rec->exits, 0);
  EXPECT_EQ(groundRec->enters, 1);  // both sides hear it
  EXPECT_EQ(rec->lastOtherId, ground->GetInstanceID());
  EXPECT_EQ(groundRec->lastOtherId, box->GetInstanceID());
  // Has to stop the test here, because back() on an empty vector below is undefined.
  ASSERT_FALSE(rec->lastContacts.empty());
  for (const ContactPoint& p : rec->lastContacts) {
    EXPECT_NEAR(p.point.y, 0.0f, 0.1f);  // at the ground's top (the box sank in this step), under the box
    EXPECT_LE(std::fabs(p.point.x - 1), 0.51f);
    EXPECT_LE(std::fabs(p.point.z + 2), 0.51f);
    EXPECT_LE(p.separation, 0.0f);
    EXPECT_GT(p.normal.y, 0.9f);  // pushes the box up, away from the ground
  }
  // The game classifies by the last point: it lies below the box's centre.
  Vec3 local = box->transform.InverseTransformPoint(rec->lastContacts.back().point);
  // The bottom face is at -0.5 in the box's own space; the remaining 0.1 allows for how deep the
  // contact point lies.
  EXPECT_LT(local.y, -0.4f);
}

// The ground has no body of its own and moves only because its parent does. The contact must begin
// once, hold while the shapes touch and end once, whether the body is kinematic or merely has
// gravity off.
TEST_F(PhysicsTest, StaticColliderMovedByItsParentCarriesTheContact) {
  struct Case {
    const char* what;
    bool kinematic;
  };
  for (const Case& c : {Case{"kinematic body, ground slides in and out", true},
                        Case{"gravity-off body resting on moving ground", false}}) {
    SCOPED_TRACE(c.what);
    Engine::ResetForTests();
    GameObject* segment = Create("segment");
    Box("ground", {0, -0.5f, 0}, {4, 1, 6}, &segment->transform);
    // The bottom starts at -0.01, slightly inside the ground's top at 0, so the two shapes touch
    // as soon as they are over each other.
    GameObject* body = Box("body", {0, 0.49f, 0}, {1, 1, 1});
    Rigidbody* rb = Body(body, !c.kinematic);
    rb->isKinematic = c.kinematic;
    auto* rec = body->AddComponent<Recorder>();
    auto* slide = segment->AddComponent<Slide>();
    if (c.kinematic) {
      // The ground reaches 3 either side of its centre and the body 0.5, so they touch while |z|
      // is below 3.5: from about frame 65 to frame 135 of the 240.
      segment->transform.localPosition = {0, 0, 10};  // arrives from ahead
    } else {
      // Settles with gravity first, then rests with gravity off like a running character.
      Run(0.5);
      ASSERT_EQ(rec->enters, 1);
      rb->useGravity = false;
      // Clears any speed left from settling, so that from here only the moving ground can alter
      // the contact.
      rb->SetVelocity(Vec3::Zero());
    }
    slide->perFrame = {0, 0, -0.1f};
    int framesTouching = 0;
    for (int f = 0; f < 240; ++f) {
      Frames(1);
      float z = segment->transform.localPosition.z;
      bool under = std::fabs(z) < 3.0f;  // the body's centre is over the ground
      if (rec->enters == 1 && rec->exits == 0 && under) ++framesTouching;
      // The shapes overlap until |z| is 3.5, so inside 2 there is ample margin and a lost or
      // repeated contact is a plain failure.
      if (std::fabs(z) < 2.0f) {
        ASSERT_EQ(rec->exits, 0) << "contact lost at z " << z;
        ASSERT_EQ(rec->enters, 1);
      }
    }
    EXPECT_EQ(rec->enters, 1);
    EXPECT_EQ(rec->exits, 1);
    // The resting case is the tighter one: the ground starts at 0 and moves 0.1 a frame, so z runs
    // from -0.1 to -2.9 in 29 frames that count as under.
    EXPECT_GE(framesTouching, 29);
    EXPECT_NEAR(body->transform.position().z, 0.0f, 0.05f);  // static ground never drags it
    EXPECT_NEAR(body->transform.position().y, 0.49f, 0.02f);
  }
}

TEST_F(PhysicsTest, LeavingASurfaceEndsTheContact) {
  Box("ledge", {0, -0.5f, 0}, {2, 1, 2});
  GameObject* box = Box("box", {0, 0.5f, 0}, {1, 1, 1});
  Rigidbody* rb = Body(box);
  auto* rec = box->AddComponent<Recorder>();
  Run(0.3);
  ASSERT_EQ(rec->enters, 1);
  // The ledge ends at x = 1, so the box's trailing edge clears it when the centre passes 1.5.
  rb->SetVelocity({4, 0, 0});
  Run(1.0);
  EXPECT_EQ(rec->exits, 1);
  // With the centre below -0.5 the whole unit box is under the ledge's top.
  EXPECT_LT(box->transform.position().y, -0.5f);  // fell off
}

TEST_F(PhysicsTest, TriggerReportsEnterOnceToBothSides) {
  struct Case {
    const char* what;
    bool triggerMoves;  // a pickup on a moving segment, or a body moving through
  };
  for (const Case& c : {Case{"body moves through", false}, Case{"trigger carried over a kinematic body", true}}) {
    SCOPED_TRACE(c.what);
    Engine::ResetForTests();
    GameObject* holder = Create("segment");
    GameObject* pickup = Box("pickup", {0, 0, 0}, {1, 1, 1}, &holder->transform);
    pickup->GetComponent<BoxCollider>()->isTrigger = true;
    auto* pickupRec = pickup->AddComponent<Recorder>();
    GameObject* body = Box("body", {0, 0, -5}, {1, 1, 1});
    Rigidbody* rb = Body(body, false);
    auto* rec = body->AddComponent<Recorder>();
    if (c.triggerMoves) {
      rb->isKinematic = true;
      body->transform.localPosition = {0, 0, 0};
      holder->transform.localPosition = {0, 0, 5};
      // Two unit cubes overlap while their centres are less than 1 apart, so the pickup arriving
      // from z = 5 reaches the body after about 40 frames.
      holder->AddComponent<Slide>()->perFrame = {0, 0, -0.1f};
    } else {
      // From z = -5 at speed 5 the body meets the trigger after about 0.8 seconds and is well past
      // it after two.
      rb->SetVelocity({0, 0, 5});
    }
    Run(2.0);
    EXPECT_EQ(rec->triggers, 1);
    EXPECT_EQ(pickupRec->triggers, 1);
    EXPECT_EQ(rec->lastOtherId, pickup->GetInstanceID());
    EXPECT_EQ(rec->enters + rec->exits + pickupRec->enters, 0);  // no contacts with a trigger
    if (!c.triggerMoves) {
      EXPECT_NEAR(rb->velocity().z, 5.0f, 1e-3f);  // and no push
    }
  }
}

TEST_F(PhysicsTest, GravityKinematicAndVelocityChange) {
  struct Case {
    const char* what;
    bool kinematic, gravity;
    float expectedY;  // after one second from y = 10
  };
  const Case cases[] = {
      {"kinematic ignores gravity", true, true, 10.0f},
      {"gravity off stays", false, false, 10.0f},
      {"gravity on falls", false, true, 10.0f - 0.5f * 9.81f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Engine::ResetForTests();
    GameObject* g = Box("b", {0, 10, 0}, {1, 1, 1});
    Rigidbody* rb = Body(g, c.gravity);
    rb->isKinematic = c.kinematic;
    Frames(1);  // the fixed-step clock starts with the first frame
    Run(1.0);
    // The expected fall is 0.5 * 9.81 = 4.905, down to 5.095; the tolerance leaves room for
    // integrating in steps instead of by the exact formula.
    EXPECT_NEAR(g->transform.position().y, c.expectedY, 0.15f);
  }
}

TEST_F(PhysicsTest, VelocityChangeIgnoresMassAndImpulseDoesNot) {
  for (float mass : {0.25f, 1.0f, 40.0f}) {
    SCOPED_TRACE(mass);
    Engine::ResetForTests();
    Rigidbody* a = Body(Box("a", {0, 0, 0}, {1, 1, 1}), false);
    Rigidbody* b = Body(Box("b", {5, 0, 0}, {1, 1, 1}), false);
    // Mass has to be set before the forces, since the impulse is divided by it: -7 gives -28 at
    // mass 0.25 and -0.175 at mass 40.
    a->mass = b->mass = mass;
    a->AddForce({0, -7, 0}, ForceMode::VelocityChange);
    b->AddForce({0, -7, 0}, ForceMode::Impulse);
    // A velocity change can be read back at once, before any step; the impulse is checked only
    // after frames have run.
    EXPECT_FLOAT_EQ(a->velocity().y, -7.0f);
    Frames(3);
    EXPECT_NEAR(a->velocity().y, -7.0f, 1e-4f);
    EXPECT_NEAR(b->velocity().y, -7.0f / mass, 1e-4f);
    a->SetVelocity(Vec3::Zero());
    a->Sleep();
    EXPECT_TRUE(a->IsSleeping());
    Frames(3);
    EXPECT_TRUE(a->IsSleeping());
    a->AddForce({0, 1, 0}, ForceMode::VelocityChange);
    // The push alone must wake the body, with no frame in between.
    EXPECT_FALSE(a->IsSleeping());
  }
}

TEST_F(PhysicsTest, RaycastTakesTheClosestHitOnTheMaskedLayers) {
  GameObject* near = Box("near", {0, 0, 5}, {1, 1, 1});
  GameObject* terrain = Box("terrain", {0, 0, 10}, {1, 1, 1});
  terrain->layer = kTerrain;
  GameObject* barrier = Box("barrier", {0, 0, 15}, {1, 1, 1});
  barrier->layer = kBarrier;
  // A body whose collider sits on a child, like a character's.
  GameObject* hero = Create("hero");
  hero->transform.localPosition = {0, 0, 20};
  Body(hero, false);
  GameObject* heroShape = Box("shape", {0, 1, 0}, {1, 2, 1}, &hero->transform);
  heroShape->layer = kHero;
  Frames(1);

  struct Case {
    const char* what;
    Vec3 origin;
    float maxDistance;
    uint32_t mask;
    // Null means the ray must miss; the distance is then not looked at.
    const GameObject* expected;
    float distance;
  };
  const uint32_t all = Physics::kAllLayers;
  // Distances run to the near face, half a unit before the centre: 5 - 0.5 = 4.5, which is why a
  // limit of 4 misses. From inside the box at z = 5 the next face is the terrain's at 9.5, again
  // 4.5 away. From z = -5000 the answer is 5004.5, where neighbouring floats are about 0.0005
  // apart, so the 0.001 tolerance is nearly as strict as a float permits.
  const Case cases[] = {
      {"closest of all", {0, 0, 0}, Physics::kInfinity, all, near, 4.5f},
      {"terrain only", {0, 0, 0}, Physics::kInfinity, Mask(kTerrain), terrain, 9.5f},
      {"terrain or barrier", {0, 0, 0}, Physics::kInfinity, Mask(kTerrain) | Mask(kBarrier),
       terrain, 9.5f},
      {"a body's child collider", {0, 1, 0}, Physics::kInfinity, Mask(kHero), heroShape, 19.5f},
      {"too short", {0, 0, 0}, 4.0f, all, nullptr, 0},
      {"no such layer", {0, 0, 0}, Physics::kInfinity, Mask(Layers::kNight), nullptr, 0},
      {"from far away, still exact", {0, 0, -5000}, Physics::kInfinity, all, near, 5004.5f},
      {"starting inside a box skips that box", {0, 0, 5}, Physics::kInfinity, all, terrain, 4.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RaycastHit hit;
    bool got = Physics::Raycast(c.origin, {0, 0, 1}, hit, c.maxDistance, c.mask);
    ASSERT_EQ(got, c.expected != nullptr);
    if (!got) continue;
    EXPECT_EQ(hit.gameObject(), c.expected);
    EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
    EXPECT_NEAR(hit.point.z, c.origin.z + c.distance, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
  }
  RaycastHit down;
  // Shoots upward from y = -1 into the bottom of the child shape, which spans y 0 to 2 and z 19.5
  // to 20.5. The hit names the child's collider but the parent's body.
  ASSERT_TRUE(Physics::Raycast({0, -1, 20.2f}, {0, 1, 0}, down, Physics::kInfinity, Mask(kHero)));
  EXPECT_EQ(down.collider, heroShape->GetComponent<Collider>());
  EXPECT_EQ(down.rigidbody(), hero->GetComponent<Rigidbody>());
}

TEST_F(PhysicsTest, SphereOverlapFindsExactlyWhatLiesWithinItsRadius) {
  // A sphere of radius 2 at the origin; near misses are 0.05 to 0.1 outside it.
  struct Item {
    const char* name;
    bool inside;
  };
  // Each shape with the answer expected for it. Shapes that the filters must drop are left out of
  // the list and show up only through the total count.
  std::vector<std::pair<GameObject*, bool>> items;
  auto box = [&](const char* n, Vec3 p, bool inside) { items.push_back({Box(n, p, {1, 1, 1}), inside}); };
  auto sphere = [&](const char* n, Vec3 p, bool inside) {
    GameObject* g = Create(n);
    g->transform.localPosition = p;
    g->AddComponent<SphereCollider>()->radius = 0.5f;
    items.push_back({g, inside});
  };
  // Nearest points decide, not centres: a face at 2.4 - 0.5 = 1.9 is in, one at 2.1 is out. The
  // corner case has its nearest edge at (-1.6, -1.6), about 2.26 away, although its bounding box
  // overlaps the sphere's.
  box("box face inside", {2.4f, 0, 0}, true);
  box("box face 0.1 outside", {0, 2.6f, 0}, false);
  sphere("sphere inside", {0, 0, -2.45f}, true);
  sphere("sphere 0.05 outside", {0, 0, 2.55f}, false);
  box("box corner outside", {-2.1f, -2.1f, 0}, false);
  box("wholly inside", {0.2f, 0.2f, 0.2f}, true);
  GameObject* trigger = Box("trigger inside", {-1, 0, 0}, {0.5f, 0.5f, 0.5f});
  trigger->GetComponent<Collider>()->isTrigger = true;
  items.push_back({trigger, true});
  GameObject* other = Box("other layer", {0, -1, 0}, {1, 1, 1});
  other->layer = Layers::kNight;
  // This box and the disabled one lie within the radius, so only their being switched off keeps
  // them out of the count.
  GameObject* off = Box("inactive", {1, 1, 0}, {1, 1, 1});
  off->SetActive(false);
  GameObject* disabled = Box("disabled", {-1, 1, 0}, {1, 1, 1});
  disabled->GetComponent<Collider>()->SetEnabled(false);
  Frames(1);

  std::vector<Collider*> found;
  int n = Physics::OverlapSphere({0, 0, 0}, 2.0f, ~Mask(Layers::kNight), found);
  EXPECT_EQ(n, static_cast<int>(found.size()));
  for (auto& [g, inside] : items) {
    bool got = std::find(found.begin(), found.end(), g->GetComponent<Collider>()) != found.end();
    EXPECT_EQ(got, inside) << g->name;
  }
  // Face inside, sphere inside, wholly inside and the trigger.
  EXPECT_EQ(n, 4);
  // With every layer allowed the box on kNight joins in. The vector still holds the first four on
  // entry, and the returned count must be 5, not 9.
  EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 2.0f, Physics::kAllLayers, found), 5);
}

TEST_F(PhysicsTest, BoundsFollowTheTransform) {
  GameObject* parent = Create("parent");
  parent->transform.localScale = {2, 2, 2};
  parent->transform.localPosition = {10, 0, 0};
  GameObject* g = Box("box", {1, 0, 0}, {1, 1, 1}, &parent->transform);
  g->transform.localRotation = Quat::Euler(0, 45, 0);
  auto* col = g->GetComponent<BoxCollider>();
  col->center = {0, 0.5f, 0};
  // Asked without running a frame, so the bounds have to come from the transforms as they are now.
  // The parent's scale of 2 gives x = 10 + 2 * 1 = 12 and y = 2 * 0.5 = 1.
  Bounds b = col->bounds();
  EXPECT_NEAR(b.center.x, 12.0f, 1e-4f);
  EXPECT_NEAR(b.center.y, 1.0f, 1e-4f);
  EXPECT_NEAR(b.extents.x, std::sqrt(2.0f), 1e-4f);  // a rotated cube of side 2
  EXPECT_NEAR(b.extents.y, 1.0f, 1e-4f);
  EXPECT_TRUE(b.Contains({12 + 1.4f, 1.9f, 0}));
  EXPECT_FALSE(b.Contains({12 + 1.5f, 1.0f, 0}));
  EXPECT_FALSE(b.Contains({12, 2.1f, 0}));
}

TEST_F(PhysicsTest, LayerMatrixLetsABodyPassThrough) {
  GameObject* wall = Box("wall", {0, 0, 3}, {4, 4, 1});
  wall->layer = kBarrier;
  GameObject* hero = Box("hero", {0, 0, 0}, {1, 1, 1});
  hero->layer = kHero;
  Rigidbody* rb = Body(hero, false);
  auto* rec = hero->AddComponent<Recorder>();
  Physics::IgnoreLayerCollision(kHero, kBarrier);
  // Asked with the layers swapped: the setting belongs to the pair, not to an order.
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(kBarrier, kHero));
  rb->SetVelocity({0, 0, 5});
  Run(2.0);
  EXPECT_EQ(rec->enters, 0);
  // Unhindered, the hero covers about 10 units in two seconds; the wall would have held it at
  // about z = 2.
  EXPECT_GT(hero->transform.position().z, 5.0f);
  Physics::IgnoreLayerCollision(kHero, kBarrier, false);
  rb->SetVelocity({0, 0, -5});
  Run(2.0);
  EXPECT_EQ(rec->enters, 1);
  // The wall's far face is at 3.5, so a stopped hero's centre stays near 4, while one passing
  // through would end near 0.
  EXPECT_GT(hero->transform.position().z, 3.4f);  // stopped by the wall this time
}

TEST_F(PhysicsTest, HandlersMayDestroyAndDeactivateDuringCallbacks) {
  GameObject* ground = Ground();
  auto* groundRec = ground->AddComponent<Recorder>();
  std::vector<GameObject*> boxes;
  for (int i = 0; i < 4; ++i) {
    // Centres at x = -3, -1, 1 and 3 keep the boxes apart, and y = 0.45 sinks each 0.05 into the
    // ground so that all four contacts begin in the same step.
    GameObject* b = Box("box", {i * 2.0f - 3, 0.45f, 0}, {1, 1, 1});
    Body(b);
    b->AddComponent<Recorder>();
    boxes.push_back(b);
  }
  // The first contact the ground hears destroys the box that hit it and switches off
  // another box and the ground itself, while three more contacts of this step wait.
  bool first = true;
  groundRec->onEnter = [&](Recorder&, const Collision& c) {
    if (!first) return;
    first = false;
    Engine::Get().Destroy(c.gameObject);
    boxes[3]->SetActive(false);
    ground->SetActive(false);
  };
  Frames(3);
  // The contacts still waiting must not reach the ground once it is inactive.
  EXPECT_EQ(groundRec->enters, 1);
  EXPECT_EQ(Physics::colliderCount(), 2);  // two boxes left in the world
  ground->SetActive(true);
  boxes[3]->SetActive(true);
  Run(0.5);
  EXPECT_EQ(Physics::colliderCount(), 4);
  // Four colliders are the ground and the three boxes not destroyed; each of those three begins a
  // new contact with the reactivated ground.
  EXPECT_EQ(groundRec->enters, 1 + 3);
}

TEST_F(PhysicsTest, CopiesAndResetsStartClean) {
  GameObject* tpl = Box("template", {0, 5, 0}, {1, 1, 1});
  Body(tpl, false);
  GameObject* copy = Engine::Get().Instantiate(tpl);
  // Three units aside, so the copy and the template do not overlap and push each other.
  copy->transform.localPosition = {3, 5, 0};
  copy->GetComponent<Rigidbody>()->SetVelocity({0, 1, 0});
  Run(1.0);
  // The template must stay put while its copy rises one unit, which shows that the two do not
  // share a body.
  EXPECT_NEAR(tpl->transform.position().y, 5.0f, 1e-4f);
  EXPECT_NEAR(copy->transform.position().y, 6.0f, 0.03f);
  EXPECT_EQ(Physics::colliderCount(), 2);
  EXPECT_EQ(Physics::bodyCount(), 2);
  Engine::ResetForTests();
  EXPECT_EQ(Physics::colliderCount(), 0);
  // The world steps again after a reset.
  Ground();
  GameObject* box = Box("box", {0, 2, 0}, {1, 1, 1});
  Body(box);
  Run(1.5);
  EXPECT_NEAR(box->transform.position().y, 0.5f, 0.02f);
}

// The way the runner uses its body: a Rigidbody on the root, the collider on a child,
// gravity off once landed, the track moving under it, the collider halved to roll.
TEST_F(PhysicsTest, CharacterOnAChildColliderRunsAcrossMovingSegments) {
  GameObject* track = Create("track");
  // The segments cover z -5 to 5 and 5 to 15 and meet edge to edge with their tops at 0, so the
  // hero crosses the seam without a step.
  GameObject* first = Box("segA", {0, -0.5f, 0}, {6, 1, 10}, &track->transform);
  GameObject* second = Box("segB", {0, -0.5f, 10}, {6, 1, 10}, &track->transform);
  first->layer = second->layer = kTerrain;
  GameObject* hero = Create("hero");
  hero->transform.localPosition = {0, 0.3f, 0};
  Rigidbody* rb = Body(hero, true);
  // Centre 1 and half height 1 put the shape's bottom at the hero's own y, so a hero standing on
  // the ground has y near 0.
  GameObject* shape = Box("myCollider", {0, 1, 0}, {1, 2, 1}, &hero->transform);
  shape->layer = kHero;
  auto* rec = hero->AddComponent<Recorder>();
  // Runs on every new contact, so reaching the second segment stops the body again as landing did.
  rec->onEnter = [&](Recorder&, const Collision&) {
    rb->useGravity = false;
    rb->SetVelocity(Vec3::Zero());
  };
  Run(0.5);
  ASSERT_EQ(rec->enters, 1);
  EXPECT_EQ(rec->lastThis, shape->GetComponent<Collider>());
  EXPECT_EQ(rec->lastOtherId, first->GetInstanceID());
  const float restY = hero->transform.position().y;
  EXPECT_NEAR(restY, 0.0f, 0.05f);

  track->AddComponent<Slide>()->perFrame = {0, 0, -0.1f};
  for (int f = 0; f < 100; ++f) {
    if (f == 20) {  // roll: half height, half local y; the bottom stays where it was
      shape->transform.localScale.y = 0.5f;
      shape->transform.localPosition.y = 0.5f;
    }
    // Both changes of shape happen while only the first segment is touched, as the second arrives
    // around frame 45. A contact dropped by resizing would therefore show up as an extra exit or
    // enter.
    if (f == 40) {
      shape->transform.localScale.y = 1.0f;
      shape->transform.localPosition.y = 1.0f;
    }
    Frames(1);
    float z = track->transform.localPosition.z;
    // The second segment reaches the hero at z = -4.5 and the first leaves it at -5.5, so up to
    // here the first contact must be unbroken.
    if (z > -4.5f) {
      ASSERT_EQ(rec->exits, 0) << "left the first segment early at " << z;
    }
  }
  EXPECT_EQ(rec->enters, 2);  // the second segment
  EXPECT_EQ(rec->exits, 1);   // and the first one left behind
  // The segments overlap the hero together for about ten frames, so the exit from the first comes
  // after the enter of the second and is the last event recorded.
  EXPECT_EQ(rec->lastOtherId, first->GetInstanceID());
  EXPECT_NEAR(hero->transform.position().y, restY, 0.02f);
  EXPECT_NEAR(hero->transform.position().z, 0.0f, 1e-3f);

  // A downward ray from above the character finds its child collider first.
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, hit));
  EXPECT_EQ(hit.collider, shape->GetComponent<Collider>());
  // The terrain mask lets the ray pass the hero's shape. After 100 frames the track has moved by
  // -10, which puts the second segment's centre at z = 0 under the ray.
  ASSERT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, hit, Physics::kInfinity, Mask(kTerrain)));
  EXPECT_EQ(hit.gameObject(), second);
  EXPECT_NEAR(hit.point.y, 0.0f, 1e-4f);
}

}  // namespace
