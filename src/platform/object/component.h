// Components are plain classes with public fields attached to a GameObject. The
// engine calls their hooks in the frame order of engine.h. A component class
// derives from ComponentT<Self> so that copies of templates can clone it.
//
// Named operations: a component registers the operations that may be called by
// name (delayed calls, animation events, messages) in its constructor with
// Method("Name", &Self::Name). Invoke("Name", seconds) then schedules it.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/object/object.h"

namespace zv {

class GameObject;
class Transform;
class Collider;
struct Collision;
class Routine;

class Component : public Object {
 public:
  Component() = default;
  Component(const Component& other);
  ~Component() override = default;

  GameObject* gameObject() const { return gameObject_; }
  Transform* transform() const;
  bool enabled() const { return enabled_; }
  void SetEnabled(bool on);
  bool isActiveAndEnabled() const;
  bool started() const { return started_; }

  // Hooks, in the order the engine calls them over a component's life.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnCollisionEnter(const Collision&) {}
  virtual void OnCollisionExit(const Collision&) {}
  virtual void OnTriggerEnter(Collider&) {}

  virtual std::unique_ptr<Component> Clone() const = 0;

  // Delayed calls by name. Scheduling a name again adds another pending call;
  // cancelling a name removes every pending call of that name on this component.
  void Invoke(std::string_view method, float delaySeconds);
  void InvokeRepeating(std::string_view method, float delaySeconds, float repeatSeconds);
  void CancelInvoke(std::string_view method);
  void CancelInvoke();
  bool IsInvoking(std::string_view method) const;
  bool IsInvoking() const;

  // Calls a registered operation; returns false when there is none of that name.
  bool SendMessage(std::string_view method, int argument = 0);
  bool HasMethod(std::string_view method) const { return FindMethod(method) >= 0; }

  // Routines (coroutines) owned by this component; they stop when its object is
  // destroyed or deactivated.
  void StartCoroutine(Routine routine);
  void StopAllCoroutines();

  template <class T>
  T* GetComponent() const;

  int FindMethod(std::string_view name) const;
  void CallMethod(int index, int argument);

 protected:
  template <class T>
  void Method(const char* name, void (T::*fn)()) {
    methods_.push_back({name, [fn](Component* c, int) { (static_cast<T*>(c)->*fn)(); }});
  }
  template <class T>
  void Method(const char* name, void (T::*fn)(int)) {
    methods_.push_back({name, [fn](Component* c, int a) { (static_cast<T*>(c)->*fn)(a); }});
  }

 private:
  friend class GameObject;
  friend class Engine;
  struct NamedMethod {
    const char* name;
    std::function<void(Component*, int)> call;
  };
  GameObject* gameObject_ = nullptr;
  std::vector<NamedMethod> methods_;
  bool enabled_ = true;
  bool awakened_ = false;
  bool started_ = false;
  bool enabledCalled_ = false;  // OnEnable delivered and OnDisable not yet
  uint64_t order_ = 0;          // registration order: the order hooks run in
  bool listed_ = false;         // in the engine's list of hook candidates
};

template <class Self, class Base = Component>
class ComponentT : public Base {
 public:
  std::unique_ptr<Component> Clone() const override {
    return std::make_unique<Self>(static_cast<const Self&>(*this));
  }
};

}  // namespace zv
