/*
 * Drives game objects through the engine frame by frame and checks their hooks, destruction,
 * handles, copies, transforms and scene switches. Recorder components append to one shared log,
 * which the fixture empties before each test, and tests compare it with the exact hooks expected
 * since the last clear. Some effects are immediate, such as waking and enabling, while starting,
 * destruction and scene switches need a frame to pass, so the place of each tick matters. Spawner
 * and Killer change the world from inside an update, and Holder carries the references that
 * copying must redirect.
 */
#include <string>
#include <vector>

#include "common/fixture.h"
#include "platform/object/engine.h"

using namespace zv;

namespace {

// Kept outside the components so that entries written while one is being destroyed can still be
// read afterwards.
std::vector<std::string> gLog;

// Records every hook it receives as "name:hook".
class Recorder : public ComponentT<Recorder> {
 public:
  std::string id;
  // The name comes in through the constructor because Awake already runs inside AddComponent,
  // before a caller could set the field.
  explicit Recorder(std::string name = "r") : id(std::move(name)) {}
  void Awake() override { gLog.push_back(id + ":awake"); }
  void OnEnable() override { gLog.push_back(id + ":enable"); }
  void Start() override { gLog.push_back(id + ":start"); }
  void FixedUpdate() override { gLog.push_back(id + ":fixed"); }
  void Update() override { gLog.push_back(id + ":update"); }
  void LateUpdate() override { gLog.push_back(id + ":late"); }
  void OnDisable() override { gLog.push_back(id + ":disable"); }
  void OnDestroy() override { gLog.push_back(id + ":destroy"); }
};

// Spawns another recorder from inside its first Update.
class Spawner : public ComponentT<Spawner> {
 public:
  bool done = false;
  void Update() override {
    // Without this guard every later frame would add another object.
    if (done) return;
    done = true;
    Engine::Get().CreateGameObject("late")->AddComponent<Recorder>("late");
  }
};

// Destroys its target from inside Update.
class Killer : public ComponentT<Killer> {
 public:
  // A handle, not a plain pointer: it turns empty once the target has gone, so later updates do
  // nothing instead of touching a dead object.
  Ref<GameObject> target;
  void Update() override {
    if (GameObject* g = target.get()) Engine::Get().Destroy(g);
  }
};

// Has one reference of each kind a copy must handle: to an object inside the copied tree, to one
// outside it, to a transform, and to components held in a vector.
class Holder : public ComponentT<Holder> {
 public:
  Ref<GameObject> inner;
  Ref<GameObject> outer;
  Ref<Transform> innerTransform;
  std::vector<Ref<Holder>> holders;
  int value = 0;
};

class ObjectTest : public zvtest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    gLog.clear();
  }
};

TEST_F(ObjectTest, HookOrderOverALife) {
  GameObject* g = Create("a");
  g->AddComponent<Recorder>("a");
  // Both hooks have run by the time AddComponent returns; Start waits for the next frame.
  EXPECT_EQ(gLog, (std::vector<std::string>{"a:awake", "a:enable"}));
  gLog.clear();
  // One frame of exactly one fixed step: start, fixed, update, late.
  engine().Tick(0.02);
  EXPECT_EQ(gLog, (std::vector<std::string>{"a:start", "a:fixed", "a:update", "a:late"}));
  gLog.clear();
  // The tick while inactive logs nothing, and switching back on brings only the enable hook, with
  // no second awake or start.
  g->SetActive(false);
  engine().Tick(0.02);
  g->SetActive(true);
  engine().Destroy(g);
  EXPECT_EQ(gLog, (std::vector<std::string>{"a:disable", "a:enable"}));
  gLog.clear();
  engine().Tick(0.02);  // still alive during the frame, gone at its end
  EXPECT_EQ(gLog, (std::vector<std::string>{"a:fixed", "a:update", "a:late", "a:disable", "a:destroy"}));
}

TEST_F(ObjectTest, ComponentAddedDuringFrameUpdatesNextFrame) {
  Create("spawner")->AddComponent<Spawner>();
  engine().Tick(0.01);  // no fixed step
  EXPECT_EQ(gLog, (std::vector<std::string>{"late:awake", "late:enable"}));
  gLog.clear();
  engine().Tick(0.01);
  // The two ticks of 0.01 s add up to one fixed step of 0.02 s, so the fixed hook appears in this
  // frame, after Start.
  EXPECT_EQ(gLog, (std::vector<std::string>{"late:start", "late:fixed", "late:update", "late:late"}));
}

TEST_F(ObjectTest, ObjectDestroyedDuringFrameFinishesThatFrame) {
  GameObject* victim = Create("victim");
  // Updates follow the order in which components were added. The Killer is added before the
  // victim's Recorder, so it runs first although the victim's object is older.
  Killer* killer = Create("killer")->AddComponent<Killer>();
  victim->AddComponent<Recorder>("v");
  // Gets the victim's Start out of the way while the target is still empty, and leaves half a
  // fixed step over, so the next tick logs a fixed hook too.
  engine().Tick(0.01);
  gLog.clear();
  killer->target = victim;
  engine().Tick(0.01);  // the killer updates first, the victim still updates and late-updates, then goes
  EXPECT_EQ(gLog, (std::vector<std::string>{"v:fixed", "v:update", "v:late", "v:disable", "v:destroy"}));
  gLog.clear();
  engine().Tick(0.01);
  EXPECT_TRUE(gLog.empty());
}

TEST_F(ObjectTest, InactiveParentHoldsBackChildHooks) {
  GameObject* parent = Create("p");
  // Switched off before the child exists, so the child's Awake is held back as well as its enable
  // hook.
  parent->SetActive(false);
  GameObject* child = Create("c", &parent->transform);
  child->AddComponent<Recorder>("c");
  EXPECT_FALSE(child->activeInHierarchy());
  EXPECT_TRUE(gLog.empty());
  parent->SetActive(true);
  EXPECT_EQ(gLog, (std::vector<std::string>{"c:awake", "c:enable"}));
  gLog.clear();
  Recorder* r = child->GetComponent<Recorder>();
  // Enabling and disabling call their hooks at once, with no tick, and do not wake the component
  // again.
  r->SetEnabled(false);
  r->SetEnabled(true);
  EXPECT_EQ(gLog, (std::vector<std::string>{"c:disable", "c:enable"}));
}

TEST_F(ObjectTest, HandleToDestroyedObjectIsEmpty) {
  GameObject* g = Create("doomed");
  Ref<GameObject> ref(g);
  Ref<Transform> tref(&g->transform);
  // Handles to the transform and the component must empty along with the one to the object,
  // although only the object is destroyed.
  Ref<Recorder> cref(g->AddComponent<Recorder>());
  engine().Destroy(g);
  EXPECT_TRUE(ref);  // destruction takes effect at the end of the frame
  engine().Tick(0.01);
  EXPECT_FALSE(ref);
  EXPECT_FALSE(tref);
  EXPECT_FALSE(cref);
  // A new object in the recycled slot is not reachable through the old handle.
  GameObject* again = Create("again");
  EXPECT_FALSE(ref);
  // The old handle must not resolve to the new object, even if both used the same storage.
  EXPECT_NE(ref.get(), again);
}

TEST_F(ObjectTest, DelayedDestroyAndChildrenGoTogether) {
  GameObject* g = Create("parent");
  GameObject* c = Create("child", &g->transform);
  Ref<GameObject> child(c);
  engine().Destroy(g, 0.5f);
  // Still before the 0.5 s delay; the next run brings the total to 0.6 s, past it. Only the parent
  // was named, so the child's handle shows that the whole tree goes.
  Run(0.4);
  EXPECT_TRUE(child);
  Run(0.2);
  EXPECT_FALSE(child);
}

TEST_F(ObjectTest, CopyOfTemplateRemapsInnerReferences) {
  // Stays out of the template's tree, so a reference to it must come through the copy unchanged.
  GameObject* outside = Create("outside");
  GameObject* tpl = Create("tpl");
  GameObject* part = Create("part", &tpl->transform);
  auto* h = tpl->AddComponent<Holder>();
  h->inner = part;
  h->outer = outside;
  h->innerTransform = &part->transform;
  h->value = 7;
  auto* ph = part->AddComponent<Holder>();
  // A reference inside a vector needs the same redirection as a plain field.
  h->holders.push_back(ph);
  tpl->transform.localPosition = {1, 2, 3};

  GameObject* copy = engine().Instantiate(tpl);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->name, "tpl");
  auto* ch = copy->GetComponent<Holder>();
  ASSERT_NE(ch, nullptr);
  EXPECT_EQ(ch->value, 7);
  GameObject* copiedPart = copy->transform.Find("part")->gameObject();
  // References into the template's tree now lead to the matching parts of the copy. Left as they
  // were, the copy would act on the template's own part.
  EXPECT_EQ(ch->inner.get(), copiedPart);
  EXPECT_EQ(ch->innerTransform.get(), &copiedPart->transform);
  EXPECT_EQ(ch->outer.get(), outside);
  ASSERT_EQ(ch->holders.size(), 1u);
  EXPECT_EQ(ch->holders[0].get(), copiedPart->GetComponent<Holder>());
  // The copy has no parent, so its world position is exactly the local one and needs no tolerance.
  EXPECT_EQ(copy->transform.position(), (Vec3{1, 2, 3}));
  // The template is untouched.
  EXPECT_EQ(h->inner.get(), part);
}

TEST_F(ObjectTest, ReparentKeepsWorldPoseOrLocalValues) {
  GameObject* a = Create("a");
  a->transform.localPosition = {10, 0, 0};
  a->transform.SetLocalEulerAngles({0, 90, 0});
  GameObject* b = Create("b");
  b->transform.localPosition = {1, 2, 3};
  // With true, the world pose stays and the local values are worked out anew: (1,2,3) less the
  // parent's (10,0,0) is (-9,2,3), which turned back by 90 degrees gives the local position
  // (-3,2,-9).
  b->transform.SetParent(&a->transform, true);
  Vec3 p = b->transform.position();
  EXPECT_NEAR(p.x, 1, 1e-4);
  EXPECT_NEAR(p.y, 2, 1e-4);
  EXPECT_NEAR(p.z, 3, 1e-4);
  GameObject* c = Create("c");
  c->transform.localPosition = {0, 0, 1};
  // With false, the local values stay and the object moves in the world: the parent's x of 10 plus
  // the turned offset of 1 gives 11.
  c->transform.SetParent(&a->transform, false);
  p = c->transform.position();  // (0,0,1) rotated 90 degrees about y is (1,0,0)
  EXPECT_NEAR(p.x, 11, 1e-4);
  EXPECT_NEAR(p.z, 0, 1e-4);
}

TEST_F(ObjectTest, EulerAnglesReadBackInZeroTo360) {
  struct Case {
    Vec3 in, out;
  };
  // Angles outside the range wrap by a full turn: -90 reads back as 270, -25 as 335 and 370 as 10.
  // The case with three angles also pins the order in which the axes are combined.
  for (const Case& c : {Case{{0, -90, 0}, {0, 270, 0}}, Case{{10, 20, 30}, {10, 20, 30}},
                        Case{{-25, 0, 0}, {335, 0, 0}}, Case{{0, 0, 370}, {0, 0, 10}}}) {
    Vec3 e = Quat::Euler(c.in).EulerAngles();
    EXPECT_NEAR(e.x, c.out.x, 1e-3);
    EXPECT_NEAR(e.y, c.out.y, 1e-3);
    EXPECT_NEAR(e.z, c.out.z, 1e-3);
  }
  // A positive x angle pitches the forward axis down.
  EXPECT_LT((Quat::Euler(25, 0, 0) * Vec3::Forward()).y, 0);
}

TEST_F(ObjectTest, ChildSearchNamesAndTags) {
  GameObject* root = Create("root");
  GameObject* a = Create("a", &root->transform);
  Create("b", &a->transform)->tag = "Coin";
  EXPECT_NE(root->transform.Find("a/b"), nullptr);
  // A plain name matches direct children only; a grandchild needs its path, as in "a/b". The
  // global Find below reaches it by name alone.
  EXPECT_EQ(root->transform.Find("b"), nullptr);
  EXPECT_TRUE(root->transform.Find("a/b")->gameObject()->CompareTag("Coin"));
  EXPECT_EQ(GameObject::Find("b"), root->transform.Find("a/b")->gameObject());
}

TEST_F(ObjectTest, ObjectsSurviveSceneChange) {
  engine().RegisterScene("Next", [](Scene& s) { s.CreateGameObject("fresh"); });
  GameObject* keep = Create("keep");
  keep->AddComponent<Recorder>("keep");
  Ref<GameObject> gone(Create("gone"));
  engine().DontDestroyOnLoad(keep);
  Ref<GameObject> kept(keep);
  engine().LoadScene("Next");
  // The switch has happened by the end of this tick: the kept object is still there, the other is
  // gone and the builder's object can be found.
  engine().Tick(0.01);
  EXPECT_TRUE(kept);
  EXPECT_FALSE(gone);
  EXPECT_NE(GameObject::Find("fresh"), nullptr);
}

TEST_F(ObjectTest, AsyncLoadHoldsActivationAndReportsProgress) {
  bool built = false;
  engine().RegisterScene("Main", [&](Scene& s) {
    built = true;
    s.CreateGameObject("mainRoot")->AddComponent<Recorder>("main");
  });
  auto load = engine().LoadSceneAsync("Main");
  // Set before the first frame runs, or the scene could be switched in as soon as it was built.
  load->allowSceneActivation = false;
  EXPECT_EQ(load->progress, 0.0f);
  Frames(3);
  EXPECT_TRUE(built);
  // 0.9 means built but held back; progress reaches 1 only on activation.
  EXPECT_FLOAT_EQ(load->progress, 0.9f);
  EXPECT_FALSE(load->isDone);
  EXPECT_TRUE(gLog.empty());  // nothing in the held scene has woken
  load->allowSceneActivation = true;
  Frames(1);
  EXPECT_TRUE(load->isDone);
  EXPECT_FLOAT_EQ(load->progress, 1.0f);
  // Start is not in the list yet, since the scene's objects wake in this frame and start in a
  // later one.
  EXPECT_EQ(gLog, (std::vector<std::string>{"main:awake", "main:enable"}));
}

// A builder that makes templates the way content loaders do (no parent, through
// the engine) must make them in the scene it builds, whatever scene is showing:
// else they vanish with the old scene at the switch.
TEST_F(ObjectTest, ParentlessObjectsOfABuilderBelongToTheSceneItBuilds) {
  struct Case {
    const char* what;
    bool background;
  };
  const Case cases[] = {{"background load", true}, {"immediate load", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Ref<GameObject> made, copy, child;
    Scene* builtInto = nullptr;
    // Registered again on each pass because the builder captures that pass's local variables by
    // reference.
    engine().RegisterScene("Built", [&](Scene& s) {
      GameObject* root = s.CreateGameObject("root");
      GameObject* tpl = engine().CreateGameObject("template");
      tpl->SetActive(false);
      child = engine().CreateGameObject("part", &tpl->transform);
      made = tpl;
      copy = engine().Instantiate(tpl);
      builtInto = &s;
      // Checked inside the builder, while the scene being built is not yet the active one in the
      // background case.
      EXPECT_EQ(tpl->scene(), &s);
      EXPECT_EQ(copy->scene(), &s);
      EXPECT_EQ(root->scene(), &s);
    });
    // Belongs to the scene showing now, so its handle emptying later proves that the old scene was
    // really dropped.
    Ref<GameObject> before(Create("before"));
    if (c.background) {
      auto load = engine().LoadSceneAsync("Built");
      load->allowSceneActivation = false;
      Frames(2);
      // The builder has run although activation is held, so the next check compares two live
      // scenes.
      ASSERT_NE(builtInto, nullptr);
      EXPECT_NE(&engine().activeScene(), builtInto);  // still showing the old scene
      load->allowSceneActivation = true;
    } else {
      engine().LoadScene("Built");
    }
    Frames(2);
    // Compares addresses: the scene handed to the builder is the very one that becomes active, not
    // a copy.
    EXPECT_EQ(&engine().activeScene(), builtInto);
    EXPECT_FALSE(before) << "the old scene's objects go at the switch";
    ASSERT_TRUE(made) << "the builder's template went with the old scene";
    EXPECT_TRUE(copy);
    EXPECT_TRUE(child);
    EXPECT_EQ(made->scene(), &engine().activeScene());
    // Outside a builder, parentless objects go into the active scene again.
    EXPECT_EQ(engine().CreateGameObject("after")->scene(), &engine().activeScene());
  }
}

}  // namespace
