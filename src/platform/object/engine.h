// The engine: scenes, the frame loop, delayed calls and routines.
//
// Frame order, written down once here (Engine::Tick):
//   1. input systems
//   2. Start for components that became ready before this frame
//   3. fixed steps of Time::fixedDeltaTime from an accumulator, only while the
//      time scale is above 0: FixedUpdate hooks, then the physics systems
//      (which deliver contact and trigger callbacks), then fixed-step routines
//   4. Update hooks
//   5. due delayed calls
//   6. routines (seconds, realtime, next frame, predicate)
//   7. animation systems (sampling clips, controllers, particles)
//   8. LateUpdate hooks
//   9. draw systems
//  10. end of frame: end-of-frame routines, then destruction of what was destroyed,
//      then a pending scene switch
// A component added during a frame gets its first Start/Update on the next frame.
// The clock is whatever the caller passes to Tick, so headless runs are exact.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/object/scene.h"
#include "platform/time/routine.h"
#include "platform/time/time.h"

namespace zv {

enum class Phase { Input, Physics, Animation, Draw, EndOfFrame, Count };

// Progress of a background scene load. progress stops at 0.9 until
// allowSceneActivation is set; then the scene switches at the end of a frame.
struct SceneLoad {
  std::string sceneName;
  float progress = 0;
  bool allowSceneActivation = true;
  bool isDone = false;
};

class Engine {
 public:
  static Engine& Get();
  // Destroys every scene and pending call and gives Time its initial values.
  static void ResetForTests();
  // How many times ResetForTests ran: a module that registered a system keeps the
  // count it saw and registers again when it changes.
  static int resetCount();

  // Runs one frame of realDelta seconds (before the time scale).
  void Tick(double realDelta);
  // True while Tick runs (a click inside a frame, not between two).
  bool ticking() const { return ticking_; }
  // Called at the start of every frame, once the clock has moved and before the
  // input phase, with the frame's length exactly as given (null by default).
  static inline void (*onFrameBegin)(double realDelta) = nullptr;

  // The clocks: scaled, unscaled and fixed-step time, the fixed step's leftover,
  // and the frame and step counts.
  struct Clock {
    double time = 0, unscaledTime = 0, fixedTime = 0, fixedLeftover = 0;
    int frames = 0, fixedSteps = 0;
  };
  Clock clock() const;
  // Sets the clocks, moving every pending call, delayed destruction and routine
  // wait by as much, so what waits keeps the time it has left (a replay takes up
  // the recorded game's clock).
  void SetClock(const Clock& clock);

  // Scenes
  Scene& activeScene();
  Scene& persistentScene() { return *persistent_; }
  void DontDestroyOnLoad(GameObject* object);
  using SceneBuilder = std::function<void(Scene&)>;
  void RegisterScene(const std::string& name, SceneBuilder builder);
  bool HasScene(const std::string& name) const { return builders_.count(name) > 0; }
  // Replaces the active scene at the end of this frame.
  void LoadScene(const std::string& name);
  std::shared_ptr<SceneLoad> LoadSceneAsync(const std::string& name);

  // Objects. Without a parent an object goes into the scene being built, when a
  // scene builder is running, otherwise into the active scene: what a builder
  // makes belongs to its scene, even while another scene is still showing.
  GameObject* CreateGameObject(std::string name, Transform* parent = nullptr);
  // Copies a template's subtree. References inside the copied subtree point into
  // the copy; the others are kept.
  GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr,
                          bool worldPositionStays = false);
  GameObject* Instantiate(const GameObject* original, Vec3 position, Quat rotation,
                          Transform* parent = nullptr);
  void Destroy(GameObject* object, float delaySeconds = 0);
  void Destroy(Component* component);

  // Systems run at fixed points of the frame (physics, animation, drawing...).
  int AddSystem(Phase phase, std::function<void()> run);
  void RemoveSystem(int id);

  // Delayed calls
  void Schedule(Component* c, int method, double delay, double repeat);
  void Cancel(const Component* c, int method);  // method < 0: every call of c
  bool IsScheduled(const Component* c, int method) const;
  size_t pendingCallCount() const { return calls_.size() + parkedCalls_.size(); }

  // Routines
  void StartRoutine(Component* owner, Routine routine);
  void StopRoutines(const Component* owner);
  size_t routineCount() const;

  size_t componentCount() const { return components_.size(); }

 private:
  friend class GameObject;
  friend class Component;
  Engine();
  void Register(Component* c);
  // Puts a component that may have become active and enabled into the list the
  // hook passes walk (kept in registration order; pruned at the next frame).
  void ListCandidate(Component* c);
  void PruneCandidates();
  void ForgetCandidate(const Component* c);
  // Calls hook on every started, active, enabled component registered before
  // this frame, in registration order.
  template <class Hook>
  void RunHook(Hook hook);
  void Activate(GameObject* root);
  void RunStarts();
  void RunFixedSteps();
  void RunDelayedCalls();
  void ResumeRoutines(WaitKind kind);
  void RunSystems(Phase phase);
  void EndFrame();
  void DestroyNow(GameObject* object);
  void Compact();
  void SwitchScene(std::unique_ptr<Scene> next);
  void StepSceneLoads();
  // Runs a scene's builder with that scene as the target of parentless objects.
  void BuildScene(const SceneBuilder& builder, Scene& scene);
  Scene& SceneFor(const Transform* parent);

 public:
  struct DelayedCall {
    Ref<Component> target;
    int method = -1;
    double due = 0;
    double repeat = -1;
    uint64_t order = 0;
  };

 private:
  struct RunningRoutine {
    Routine::Handle handle;
    Ref<Component> owner;
  };
  struct System {
    int id;
    Phase phase;
    std::function<void()> run;
  };
  struct PendingLoad {
    std::shared_ptr<SceneLoad> status;
    std::unique_ptr<Scene> scene;
  };

  std::unique_ptr<Scene> active_;
  std::unique_ptr<Scene> persistent_;
  Scene* building_ = nullptr;  // the scene whose builder is running, if any
  std::unordered_map<std::string, SceneBuilder> builders_;
  std::vector<PendingLoad> loads_;
  std::string pendingSceneSwitch_;

  std::vector<Component*> components_;  // every live component; nulls compacted at frame end
  bool componentsDirty_ = false;
  // The components that may be active and enabled, in registration order: the
  // per-frame passes walk these instead of every registered component (most of
  // which sit inactive in pools). Entries that stopped qualifying are skipped
  // and pruned at the start of the next frame.
  struct Candidate {
    uint64_t order;  // kept when the component goes, so the list stays sorted
    Component* component;  // nullptr once destroyed
  };
  std::vector<Candidate> candidates_;
  uint64_t nextOrder_ = 0;
  bool ticking_ = false;
  uint64_t frameOrderLimit_ = 0;     // components registered from here on wait for the next frame
  size_t passCursor_ = SIZE_MAX;     // the candidate a pass is at (SIZE_MAX: no pass running)
  std::vector<DelayedCall> calls_;        // a min-heap on (due, order)
  std::vector<DelayedCall> parkedCalls_;  // made while calls run; join the heap after
  uint64_t callOrder_ = 0;
  std::vector<RunningRoutine> routines_;
  std::vector<System> systems_;
  int nextSystemId_ = 1;
  struct DelayedDestroy {
    Ref<GameObject> object;
    double due;
  };
  std::vector<DelayedDestroy> delayedDestroys_;
  std::vector<Ref<GameObject>> destroyQueue_;
  // Scratch kept between frames so destroying allocates nothing once warm.
  std::vector<Ref<GameObject>> destroyBatch_;
  std::vector<GameObject*> destroySubtree_;
  double fixedAccumulator_ = 0;
};

// Short forms used by game code.
inline GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr) {
  return Engine::Get().Instantiate(original, parent);
}
inline GameObject* Instantiate(const GameObject* original, Vec3 position, Quat rotation,
                               Transform* parent = nullptr) {
  return Engine::Get().Instantiate(original, position, rotation, parent);
}
inline void Destroy(GameObject* object, float delaySeconds = 0) { Engine::Get().Destroy(object, delaySeconds); }

}  // namespace zv
