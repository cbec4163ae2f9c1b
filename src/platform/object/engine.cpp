/*
 * Keeps the game world and moves it on one frame per Tick: clocks first, then input, component
 * hooks, fixed steps, delayed calls, routines, drawing, and at the end of the frame destruction
 * and scene changes. GameObjects own their components, while the engine holds plain pointers to
 * them in components_ and, sorted by registration order, in candidates_. Hooks may create, destroy
 * or schedule at nearly any point, so removed entries are set to null and cleared out later, and
 * most new work waits in queues for a later step or frame.
 */
#include "platform/object/engine.h"

#include <algorithm>

#include "platform/core/log.h"

namespace zv {

namespace {
double gTime = 0;          // scaled seconds, kept in double so long runs stay exact
double gUnscaledTime = 0;
double gFixedTime = 0;
// Grows with each reset. Code that registered a system compares it with the count it stored to
// learn that its registration is gone.
int gResetCount = 0;
}  // namespace

int Engine::resetCount() { return gResetCount; }

Engine& Engine::Get() {
  static Engine engine;
  return engine;
}

Engine::Engine() : active_(std::make_unique<Scene>("Untitled")), persistent_(std::make_unique<Scene>("DontDestroyOnLoad")) {
  active_->loaded_ = true;
  persistent_->loaded_ = true;
}

void Engine::ResetForTests() {
  Engine& e = Get();
  ++gResetCount;
  for (Scene* s : {e.active_.get(), e.persistent_.get()}) {
    std::vector<GameObject*> roots;
    s->GetRootObjects(roots);
    for (GameObject* g : roots) e.DestroyNow(g);
  }
  e.Compact();
  e.PruneCandidates();
  for (auto& r : e.routines_)
    if (r.handle) r.handle.destroy();
  // The queues are emptied after the objects are destroyed, so anything that OnDestroy hooks
  // scheduled or started goes with them.
  e.routines_.clear();
  e.calls_.clear();
  e.parkedCalls_.clear();
  e.systems_.clear();
  e.loads_.clear();
  e.delayedDestroys_.clear();
  e.destroyQueue_.clear();
  e.pendingSceneSwitch_.clear();
  e.building_ = nullptr;
  e.active_ = std::make_unique<Scene>("Untitled");
  e.active_->loaded_ = true;
  e.fixedAccumulator_ = 0;
  gTime = gUnscaledTime = gFixedTime = 0;
  Time::Reset();
}

Scene& Engine::activeScene() { return *active_; }

// ---------------------------------------------------------------- objects

Scene& Engine::SceneFor(const Transform* parent) {
  // A child belongs to its parent's scene. A root goes to the scene being built, if there is one,
  // and otherwise to the active scene.
  if (parent) return *parent->gameObject()->scene();
  return building_ ? *building_ : *active_;
}

GameObject* Engine::CreateGameObject(std::string name, Transform* parent) {
  return SceneFor(parent).CreateGameObject(std::move(name), parent);
}

void Engine::Register(Component* c) {
  components_.push_back(c);
  c->order_ = nextOrder_++;
  c->listed_ = false;
  ListCandidate(c);
}

// The list stays sorted by order_, so a component that was pruned and comes back takes its old
// place: with orders 3, 7 and 9 listed, order 5 goes in at index 1.
void Engine::ListCandidate(Component* c) {
  if (c->listed_) return;
  c->listed_ = true;
  auto at = std::upper_bound(candidates_.begin(), candidates_.end(), c->order_,
                             [](uint64_t order, const Candidate& other) { return order < other.order; });
  // The index matters to a pass in progress. With the cursor at 2 and an insertion at 1, the
  // component being run moves to 3; were the cursor not moved along, its hook would run twice.
  const size_t index = static_cast<size_t>(at - candidates_.begin());
  candidates_.insert(at, Candidate{c->order_, c});
  // Inserted before (or at) the running pass's place: the pass keeps its place.
  if (passCursor_ != SIZE_MAX && index <= passCursor_) ++passCursor_;
}

// Moves entries together, so it must not run during a hook pass, whose cursor is an index into
// this list. A dropped component loses its listed_ mark, without which ListCandidate would refuse
// to take it back.
void Engine::PruneCandidates() {
  size_t kept = 0;
  for (const Candidate& entry : candidates_) {
    Component* c = entry.component;
    if (!c) continue;
    if (c->isActiveAndEnabled()) candidates_[kept++] = entry;
    else c->listed_ = false;
  }
  candidates_.resize(kept);
}

// Sets the entry to null and does not erase it, so the cursor of a running pass still points at
// the right place.
void Engine::ForgetCandidate(const Component* c) {
  if (!c->listed_) return;
  for (Candidate& entry : candidates_)
    if (entry.component == c) entry.component = nullptr;
}

// Calls the hook on active, enabled components in registration order. The size is read again at
// each turn because hooks may add entries, and those registered after this frame began are held
// back by frameOrderLimit_. There is one cursor, with SIZE_MAX meaning no pass, so a hook must not
// start another pass.
template <class Hook>
void Engine::RunHook(Hook hook) {
  for (passCursor_ = 0; passCursor_ < candidates_.size(); ++passCursor_) {
    Component* c = candidates_[passCursor_].component;
    if (c && c->order_ < frameOrderLimit_ && c->isActiveAndEnabled()) hook(c);
  }
  passCursor_ = SIZE_MAX;
}

// Awake comes once in a component's life, even when it is disabled; OnEnable comes each time it
// becomes active and enabled. The marks are set before the hooks, so a hook that leads back here
// does not get a second delivery. The loop goes by index because a hook may add components.
void Engine::Activate(GameObject* g) {
  for (size_t i = 0; i < g->components_.size(); ++i) {
    Component* c = g->components_[i].get();
    if (!g->activeInHierarchy_) return;  // a hook deactivated us
    if (!c->awakened_) {
      c->awakened_ = true;
      c->Awake();
    }
    if (c->enabled_ && !c->enabledCalled_ && g->activeInHierarchy_) {
      c->enabledCalled_ = true;
      c->OnEnable();
    }
  }
}

// Climbs to the root and moves the whole tree, since a scene switch destroys from the roots down
// and would take a child along with its parent.
void Engine::DontDestroyOnLoad(GameObject* object) {
  if (!object) return;
  while (object->transform.parent()) object = object->transform.parent()->gameObject();
  if (object->scene_ == persistent_.get()) return;
  // A local copy: the hooks below may destroy other objects and reuse the scratch.
  std::vector<GameObject*> subtree;
  subtree.swap(destroySubtree_);
  subtree.clear();
  subtree.push_back(object);
  for (size_t i = 0; i < subtree.size(); ++i)
    for (Transform* c : subtree[i]->transform.children()) subtree.push_back(c->gameObject());
  for (GameObject* g : subtree) {
    std::unique_ptr<GameObject> owned = g->scene_->Release(g);
    if (owned) persistent_->Adopt(std::move(owned));
  }
}

// Lists a parent before its children. Instantiate counts on that: the template itself is at index
// 0, and siblings keep their order in the copy.
static void CollectSubtree(const GameObject* g, std::vector<const GameObject*>& out) {
  out.push_back(g);
  for (Transform* c : g->transform.children()) CollectSubtree(c->gameObject(), out);
}

GameObject* Engine::Instantiate(const GameObject* original, Transform* parent, bool worldPositionStays) {
  if (!original) return nullptr;
  std::vector<const GameObject*> nodes;
  CollectSubtree(original, nodes);

  // Reserve the copy's handles first, in creation order, so references between
  // objects of the copy can be redirected while components are copied.
  ObjectTable::Remap remap;
  // The order of reservation, object, transform, then components, has to match the order in which
  // the loop below constructs them.
  auto reserveFor = [&](const Object& o) {
    auto slot = ObjectTable::Reserve();
    remap.slots[o.Slot()] = slot;
    remap.reserved.push_back(slot);
  };
  for (const GameObject* n : nodes) {
    reserveFor(*n);
    reserveFor(n->transform);
    for (auto& c : n->components_) reserveFor(*c);
  }

  std::vector<std::unique_ptr<GameObject>> copies;
  std::vector<std::vector<std::unique_ptr<Component>>> copiedComponents;
  // A shared static, so it is in force only while the copies are made and is taken down before
  // scenes or hooks are involved.
  ObjectTable::activeRemap = &remap;
  for (const GameObject* n : nodes) {
    auto g = std::make_unique<GameObject>(n->name);
    g->tag = n->tag;
    g->layer = n->layer;
    g->activeSelf_ = n->activeSelf_;
    g->transform.localPosition = n->transform.localPosition;
    g->transform.localRotation = n->transform.localRotation;
    g->transform.localScale = n->transform.localScale;
    std::vector<std::unique_ptr<Component>> comps;
    for (auto& c : n->components_) comps.push_back(c->Clone());
    copies.push_back(std::move(g));
    copiedComponents.push_back(std::move(comps));
  }
  ObjectTable::activeRemap = nullptr;

  // Rebuild the hierarchy inside the copy.
  std::unordered_map<const GameObject*, GameObject*> copyOf;
  for (size_t i = 0; i < nodes.size(); ++i) {
    copyOf[nodes[i]] = copies[i].get();
    // Spare places for effects parented there for a while (a short glint, still
    // fading when the next one comes), so they cost no allocation mid-run.
    if (size_t n = nodes[i]->transform.children_.size()) copies[i]->transform.children_.reserve(n + 2);
  }
  // Starts at 1 because the template's own parent is not part of the copy. The links are set
  // directly, as the local poses have already been copied.
  for (size_t i = 1; i < nodes.size(); ++i) {
    GameObject* p = copyOf[nodes[i]->transform.parent()->gameObject()];
    copies[i]->transform.parent_ = &p->transform;
    p->transform.children_.push_back(&copies[i]->transform);
  }
  GameObject* root = copies[0].get();
  if (!parent || !worldPositionStays) {
    // Without a parent the copy starts at the template's world pose.
    if (!parent) {
      // World values become local ones here: a template at x 2 under an unrotated, unscaled parent
      // at x 5 gives a copy at x 7.
      root->transform.localPosition = original->transform.position();
      root->transform.localRotation = original->transform.rotation();
      root->transform.localScale = original->transform.lossyScale();
    }
  }
  Scene& scene = SceneFor(parent);
  for (auto& g : copies) scene.Adopt(std::move(g));
  for (size_t i = 0; i < nodes.size(); ++i) {
    GameObject* g = copyOf[nodes[i]];
    for (auto& c : copiedComponents[i]) {
      c->gameObject_ = g;
      // Registered parents first, so the hooks of the copy run in the same relative order as the
      // components were listed.
      Register(c.get());
      g->components_.push_back(std::move(c));
    }
  }
  if (parent) {
    if (worldPositionStays) {
      // The world pose is read from the template and applied after linking, because the setters
      // work against the new parent. The scale keeps its copied local value.
      Vec3 wp = original->transform.position();
      Quat wr = original->transform.rotation();
      root->transform.parent_ = parent;
      parent->children_.push_back(&root->transform);
      root->transform.SetPosition(wp);
      root->transform.SetRotation(wr);
    } else {
      // The local pose stays as copied, so a template at local x 2 ends at local x 2 under the new
      // parent, wherever that is.
      root->transform.parent_ = parent;
      parent->children_.push_back(&root->transform);
    }
  }
  // Comes last, when the copy is complete and linked, so hooks that run from here find their
  // siblings and children in place.
  root->RefreshActive();
  return root;
}

GameObject* Engine::Instantiate(const GameObject* original, Vec3 position, Quat rotation, Transform* parent) {
  GameObject* g = Instantiate(original, parent, true);
  if (g) {
    g->transform.SetPosition(position);
    g->transform.SetRotation(rotation);
  }
  return g;
}

// Nothing is destroyed here; EndFrame does it. The delay counts scaled time: asked for at 10 with
// a delay of 2, the object goes in the first frame whose time reaches 12, and never while time
// stands still. Asking twice is harmless, because the handle is empty the second time.
void Engine::Destroy(GameObject* object, float delaySeconds) {
  if (!object || object->destroyed_) return;
  if (delaySeconds > 0) {
    delayedDestroys_.push_back({Ref<GameObject>(object), gTime + delaySeconds});
    return;
  }
  destroyQueue_.push_back(Ref<GameObject>(object));
}

void Engine::Destroy(Component* component) {
  if (!component || !component->gameObject_) return;
  GameObject* g = component->gameObject_;
  // Removed at once from the object's list; the memory goes at the end of the frame.
  if (component->enabledCalled_) {
    component->enabledCalled_ = false;
    component->OnDisable();
  }
  if (component->awakened_) component->OnDestroy();
  StopRoutines(component);
  for (size_t i = 0; i < g->components_.size(); ++i) {
    if (g->components_[i].get() == component) {
      // The engine's lists must let go before the erase below, which frees the component. Its
      // pending delayed calls may stay, as their handles then read empty.
      std::replace(components_.begin(), components_.end(), component, static_cast<Component*>(nullptr));
      ForgetCandidate(component);
      componentsDirty_ = true;
      g->components_.erase(g->components_.begin() + static_cast<long>(i));
      break;
    }
  }
}

// Works in stages over the subtree: disable, OnDestroy, unlink, free. Nothing is freed until the
// hooks have run, so a hook can still reach other objects of the same tree.
void Engine::DestroyNow(GameObject* object) {
  if (!object || object->destroyed_) return;
  // A local copy: the hooks below may destroy other objects and reuse the scratch.
  std::vector<GameObject*> subtree;
  subtree.swap(destroySubtree_);
  subtree.clear();
  subtree.push_back(object);
  for (size_t i = 0; i < subtree.size(); ++i)
    for (Transform* c : subtree[i]->transform.children()) subtree.push_back(c->gameObject());
  // Disable hooks first (the whole subtree leaves the hierarchy), then destroy hooks.
  object->destroyed_ = true;
  object->RefreshActive();
  for (GameObject* g : subtree) {
    g->destroyed_ = true;
    for (auto& c : g->components_) {
      StopRoutines(c.get());
      if (c->awakened_) c->OnDestroy();
    }
  }
  // Only the top object is taken from its parent's list; the links below it vanish along with the
  // tree.
  if (Transform* p = object->transform.parent()) {
    auto& sib = p->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), &object->transform), sib.end());
  }
  for (GameObject* g : subtree) {
    for (auto& c : g->components_) {
      auto it = std::find(components_.begin(), components_.end(), c.get());
      if (it != components_.end()) *it = nullptr;
      ForgetCandidate(c.get());
    }
    componentsDirty_ = true;
  }
  // The list holds parents before children, so walking it backwards frees children first.
  for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
    std::unique_ptr<GameObject> owned = (*it)->scene_->Release(*it);
    owned.reset();
  }
  subtree.clear();
  // Hands the larger buffer back as the scratch, so later destructions need not allocate again.
  if (subtree.capacity() > destroySubtree_.capacity()) destroySubtree_.swap(subtree);
}

// Called between passes and not from the destroy functions, which merely leave nulls behind.
void Engine::Compact() {
  if (!componentsDirty_) return;
  components_.erase(std::remove(components_.begin(), components_.end(), nullptr), components_.end());
  componentsDirty_ = false;
}

// ---------------------------------------------------------------- systems

int Engine::AddSystem(Phase phase, std::function<void()> run) {
  int id = nextSystemId_++;
  systems_.push_back({id, phase, std::move(run)});
  return id;
}

void Engine::RemoveSystem(int id) {
  systems_.erase(std::remove_if(systems_.begin(), systems_.end(), [id](const System& s) { return s.id == id; }),
                 systems_.end());
}

// Systems of the same phase run in the order they were added.
void Engine::RunSystems(Phase phase) {
  for (size_t i = 0; i < systems_.size(); ++i)
    if (systems_[i].phase == phase) systems_[i].run();
}

// ---------------------------------------------------------------- delayed calls

// Pending calls form a min-heap on (due, order): the earliest call, and among
// equal times the first scheduled, is on top.
static bool LaterCall(const Engine::DelayedCall& a, const Engine::DelayedCall& b) {
  return a.due > b.due || (a.due == b.due && a.order > b.order);
}

// A negative delay counts as zero, and a repeat of zero or less means the call runs once. Times
// are scaled, so a paused game holds its calls back.
void Engine::Schedule(Component* c, int method, double delay, double repeat) {
  calls_.push_back({Ref<Component>(c), method, gTime + std::max(0.0, delay), repeat, callOrder_++});
  std::push_heap(calls_.begin(), calls_.end(), LaterCall);
}

// A negative method matches any call of the component. The parked list is searched too, because an
// operation may cancel a call that RunDelayedCalls has just set aside.
void Engine::Cancel(const Component* c, int method) {
  auto match = [&](const DelayedCall& d) { return d.target.get() == c && (method < 0 || d.method == method); };
  parkedCalls_.erase(std::remove_if(parkedCalls_.begin(), parkedCalls_.end(), match), parkedCalls_.end());
  auto gone = std::remove_if(calls_.begin(), calls_.end(), match);
  if (gone == calls_.end()) return;
  calls_.erase(gone, calls_.end());
  // Removing entries from the middle breaks the heap order, so it is built anew.
  std::make_heap(calls_.begin(), calls_.end(), LaterCall);
}

bool Engine::IsScheduled(const Component* c, int method) const {
  for (const auto* list : {&calls_, &parkedCalls_})
    for (const DelayedCall& d : *list)
      if (d.target.get() == c && (method < 0 || d.method == method)) return true;
  return false;
}

void Engine::RunDelayedCalls() {
  // Calls scheduled while this runs wait for the next frame, even with no delay:
  // they are parked outside the heap until the loop ends.
  const uint64_t limit = callOrder_;
  while (!calls_.empty() && calls_.front().due <= gTime) {
    std::pop_heap(calls_.begin(), calls_.end(), LaterCall);
    DelayedCall call = std::move(calls_.back());
    calls_.pop_back();
    // Without this a call scheduled again with no delay by its own operation would keep the loop
    // from ending.
    if (call.order >= limit) {
      parkedCalls_.push_back(std::move(call));
      continue;
    }
    Component* target = call.target.get();
    if (!target) continue;  // its component is gone
    // Queued again before it runs, so the operation can cancel its own repetition. The next time
    // counts from the due time and not from now, which avoids drift: due at 1.0 and repeating
    // every 0.1, a call run at 1.25 is next due at 1.1. It is parked for this frame and runs in
    // the next, so missed turns are caught up one per frame.
    if (call.repeat > 0) {
      DelayedCall again = call;
      again.due = call.due + call.repeat;
      again.order = callOrder_++;
      calls_.push_back(std::move(again));
      std::push_heap(calls_.begin(), calls_.end(), LaterCall);
    }
    target->CallMethod(call.method, 0);
  }
  for (DelayedCall& d : parkedCalls_) {
    calls_.push_back(std::move(d));
    std::push_heap(calls_.begin(), calls_.end(), LaterCall);
  }
  parkedCalls_.clear();
}

// ---------------------------------------------------------------- routines

void Engine::StartRoutine(Component* owner, Routine routine) {
  Routine::Handle h = routine.Release();
  if (!h) return;
  if (!owner || !owner->gameObject_ || !owner->gameObject_->activeInHierarchy()) {
    h.destroy();  // a routine cannot start on an inactive object
    return;
  }
  // Listed before its first stretch runs, so that stretch can already be found by StopRoutines. It
  // runs at once, up to the first wait.
  routines_.push_back({h, Ref<Component>(owner)});
  h.resume();
  if (h.done()) {
    // Looked up by handle, as the routine may have started others and moved the list. The entry is
    // emptied and not erased, because ResumeRoutines may be walking the list by index.
    for (auto& r : routines_)
      if (r.handle == h) {
        r.handle.destroy();
        r.handle = {};
      }
  }
}

size_t Engine::routineCount() const {
  size_t n = 0;
  for (auto& r : routines_) n += r.handle ? 1 : 0;
  return n;
}

// Leaves emptied entries in place; the next ResumeRoutines removes them.
void Engine::StopRoutines(const Component* owner) {
  for (auto& r : routines_) {
    if (r.handle && r.owner.get() == owner) {
      r.handle.destroy();
      r.handle = {};
    }
  }
}

void Engine::ResumeRoutines(WaitKind phase) {
  // The count is taken once, so routines started during this pass wait for a later one.
  const size_t count = routines_.size();
  for (size_t i = 0; i < count; ++i) {
    Routine::Handle h = routines_[i].handle;
    if (!h) continue;
    Component* owner = routines_[i].owner.get();
    // An inactive owner ends the routine for good; it does not go on when the object becomes
    // active again.
    if (!owner || !owner->gameObject_->activeInHierarchy()) {
      h.destroy();
      routines_[i].handle = {};
      continue;
    }
    auto& p = h.promise();
    bool ready = false;
    // Each call serves one group of waits. A routine that waits for the next frame in frame 10
    // goes on in frame 11. Seconds follow scaled time, while Realtime goes on during a pause.
    switch (phase) {
      case WaitKind::FixedStep:
        ready = p.wait == WaitKind::FixedStep && Time::fixedStepCount > p.frame;
        break;
      case WaitKind::EndOfFrame:
        ready = p.wait == WaitKind::EndOfFrame;
        break;
      default:
        ready = (p.wait == WaitKind::Seconds && gTime >= p.until) ||
                (p.wait == WaitKind::Realtime && gUnscaledTime >= p.until) ||
                (p.wait == WaitKind::NextFrame && Time::frameCount > p.frame) ||
                (p.wait == WaitKind::Until && p.predicate && p.predicate());
        break;
    }
    if (!ready) continue;
    h.resume();
    // The routine may have been stopped (by itself or others) while it ran.
    if (routines_[i].handle && h.done()) {
      h.destroy();
      routines_[i].handle = {};
    }
  }
  routines_.erase(std::remove_if(routines_.begin(), routines_.end(), [](const RunningRoutine& r) { return !r.handle; }),
                  routines_.end());
}

// ---------------------------------------------------------------- scenes

void Engine::RegisterScene(const std::string& name, SceneBuilder builder) { builders_[name] = std::move(builder); }

// Only the name is noted, and EndFrame does the switch. Of several calls in one frame the last one
// wins.
void Engine::LoadScene(const std::string& name) { pendingSceneSwitch_ = name; }

// The caller follows the load through the returned object: progress reads 0.9 once the scene is
// built and 1 after the switch, which waits for allowSceneActivation.
std::shared_ptr<SceneLoad> Engine::LoadSceneAsync(const std::string& name) {
  auto status = std::make_shared<SceneLoad>();
  status->sceneName = name;
  loads_.push_back({status, nullptr});
  return status;
}

// While building_ is set, new root objects go into this scene. The former value is put back, so
// one build may run inside another.
void Engine::BuildScene(const SceneBuilder& builder, Scene& scene) {
  Scene* outer = building_;
  building_ = &scene;
  builder(scene);
  building_ = outer;
}

// The old scene's objects go while it is still the active one. The new scene is marked loaded
// before its roots are refreshed, which is when its objects come to life; persistent objects are
// not touched.
void Engine::SwitchScene(std::unique_ptr<Scene> next) {
  std::vector<GameObject*> roots;
  active_->GetRootObjects(roots);
  for (GameObject* g : roots) DestroyNow(g);
  active_ = std::move(next);
  active_->loaded_ = true;
  roots.clear();
  active_->GetRootObjects(roots);
  for (GameObject* g : roots) g->RefreshActive();
}

void Engine::StepSceneLoads() {
  for (size_t i = 0; i < loads_.size(); ++i) {
    PendingLoad& load = loads_[i];
    if (!load.scene) {
      auto it = builders_.find(load.status->sceneName);
      if (it == builders_.end()) {
        LogWarning("no scene named '" + load.status->sceneName + "'");
        // An unknown name also ends as done, so a caller waiting on isDone does not wait forever;
        // progress then shows no finished load.
        load.status->isDone = true;
        continue;
      }
      // Built in one go while not yet loaded: its objects get no hooks until it switches in.
      load.scene = std::make_unique<Scene>(load.status->sceneName);
      BuildScene(it->second, *load.scene);
      load.status->progress = 0.9f;
    } else if (load.status->allowSceneActivation) {
      SwitchScene(std::move(load.scene));
      load.status->progress = 1.0f;
      load.status->isDone = true;
    }
  }
  loads_.erase(std::remove_if(loads_.begin(), loads_.end(), [](const PendingLoad& l) { return l.status->isDone; }),
               loads_.end());
}

// ---------------------------------------------------------------- the frame

void Engine::RunStarts() {
  // A component that is inactive now is passed over and gets its Start in the first frame that
  // finds it active.
  RunHook([](Component* c) {
    if (c->started_) return;
    c->started_ = true;
    c->Start();
  });
}

// Turns the frame's uneven time into steps of equal length and carries the rest over. With steps
// of 0.02 and 0.05 gathered, two steps run and 0.01 stays for the next frame. During the steps
// Time shows the fixed clock, and the frame's values are put back afterwards.
void Engine::RunFixedSteps() {
  if (Time::timeScale <= 0) return;
  fixedAccumulator_ += Time::deltaTime;
  const double step = Time::fixedDeltaTime;
  const float frameTime = Time::time, frameDelta = Time::deltaTime;
  // The small margin lets a sum that rounding left just short of a whole step count as one.
  while (fixedAccumulator_ + 1e-9 >= step) {
    fixedAccumulator_ -= step;
    gFixedTime += step;
    ++Time::fixedStepCount;
    Time::fixedTime = static_cast<float>(gFixedTime);
    Time::time = Time::fixedTime;
    Time::deltaTime = Time::fixedDeltaTime;
    Time::inFixedStep = true;
    RunHook([](Component* c) {
      if (c->started_) c->FixedUpdate();
    });
    RunSystems(Phase::Physics);
    Time::inFixedStep = false;
    ResumeRoutines(WaitKind::FixedStep);
  }
  Time::time = frameTime;
  Time::deltaTime = frameDelta;
}

void Engine::EndFrame() {
  ResumeRoutines(WaitKind::EndOfFrame);
  RunSystems(Phase::EndOfFrame);
  // Those now due join destroyQueue_, so they go in this same frame.
  for (size_t i = 0; i < delayedDestroys_.size();) {
    if (delayedDestroys_[i].due <= gTime) {
      if (GameObject* g = delayedDestroys_[i].object.get()) Destroy(g);
      delayedDestroys_.erase(delayedDestroys_.begin() + static_cast<long>(i));
    } else {
      ++i;
    }
  }
  // Destroying may queue more (hooks calling Destroy); drain until empty.
  while (!destroyQueue_.empty()) {
    // The hooks of the batch add to the emptied queue and not to the list being walked.
    destroyBatch_.swap(destroyQueue_);
    // A queued child may already have gone with its parent: its handle is empty then.
    for (auto& g : destroyBatch_) DestroyNow(g.get());
    destroyBatch_.clear();
  }
  Compact();
  if (!pendingSceneSwitch_.empty()) {
    std::string name;
    // Taken out before the switch, so a scene asked for by the hooks that run during it is kept
    // for the next frame.
    name.swap(pendingSceneSwitch_);
    auto it = builders_.find(name);
    if (it == builders_.end()) {
      LogWarning("no scene named '" + name + "'");
    } else {
      auto next = std::make_unique<Scene>(name);
      BuildScene(it->second, *next);
      SwitchScene(std::move(next));
    }
  }
  StepSceneLoads();
  Compact();
}

Engine::Clock Engine::clock() const {
  return {gTime, gUnscaledTime, gFixedTime, fixedAccumulator_, Time::frameCount, Time::fixedStepCount};
}

// Shifts pending times along with the clock, so what was left to wait stays the same: a call due
// at 12 when the time is 10 becomes due at 102 when the clock is set to 100. The differences must
// be taken before the clocks are overwritten.
void Engine::SetClock(const Clock& c) {
  const double scaled = c.time - gTime, unscaled = c.unscaledTime - gUnscaledTime;
  const int frames = c.frames - Time::frameCount, steps = c.fixedSteps - Time::fixedStepCount;
  for (DelayedCall& call : calls_) call.due += scaled;
  for (DelayedCall& call : parkedCalls_) call.due += scaled;
  for (DelayedDestroy& d : delayedDestroys_) d.due += scaled;
  for (RunningRoutine& r : routines_) {
    if (!r.handle) continue;
    auto& p = r.handle.promise();
    if (p.wait == WaitKind::Seconds) p.until += scaled;
    else if (p.wait == WaitKind::Realtime) p.until += unscaled;
    else if (p.wait == WaitKind::NextFrame) p.frame += frames;
    else if (p.wait == WaitKind::FixedStep) p.frame += steps;
  }
  gTime = c.time;
  gUnscaledTime = c.unscaledTime;
  gFixedTime = c.fixedTime;
  fixedAccumulator_ = c.fixedLeftover;
  Time::frameCount = c.frames;
  Time::fixedStepCount = c.fixedSteps;
  Time::time = static_cast<float>(gTime);
  Time::unscaledTime = static_cast<float>(gUnscaledTime);
  Time::realtimeSinceStartup = gUnscaledTime;
  Time::fixedTime = static_cast<float>(gFixedTime);
}

void Engine::Tick(double realDelta) {
  if (realDelta < 0) realDelta = 0;
  ++Time::frameCount;
  Time::unscaledDeltaTime = static_cast<float>(realDelta);
  gUnscaledTime += realDelta;
  Time::unscaledTime = static_cast<float>(gUnscaledTime);
  Time::realtimeSinceStartup = gUnscaledTime;
  // The cap limits what one long frame can add to game time, and with it the number of fixed
  // steps. With a maximum of 0.1 and a time scale of 0.5, a frame of 0.3 seconds adds 0.05 scaled
  // and 0.3 unscaled.
  double scaled = std::min(realDelta, static_cast<double>(Time::maximumDeltaTime)) * std::max(0.0f, Time::timeScale);
  gTime += scaled;
  Time::deltaTime = static_cast<float>(scaled);
  Time::time = static_cast<float>(gTime);
  // Fixed before any game code runs, so components created from here on get their first Start and
  // Update in the next frame.
  frameOrderLimit_ = nextOrder_;
  PruneCandidates();
  ticking_ = true;
  if (onFrameBegin) onFrameBegin(realDelta);

  RunSystems(Phase::Input);
  RunStarts();
  RunFixedSteps();
  RunHook([](Component* c) {
    // A component that became active after RunStarts has not had its Start yet, so it waits here.
    if (c->started_) c->Update();
  });
  // Delayed calls run after Update and before routines, so a routine already sees what this
  // frame's calls changed.
  RunDelayedCalls();
  ResumeRoutines(WaitKind::None);
  RunSystems(Phase::Animation);
  RunHook([](Component* c) {
    if (c->started_) c->LateUpdate();
  });
  RunSystems(Phase::Draw);
  EndFrame();
  ticking_ = false;
}

}  // namespace zv
