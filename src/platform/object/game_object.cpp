/*
 * Combines an object's own flag, its ancestors' state and its scene's loaded flag into one
 * effective active state, and turns changes of that state into engine calls and hooks. SetActive
 * and a change of parent both end in RefreshActive, which works downwards because a child reads
 * its parent's updated state. Attach activates a new component at once only when the object is
 * already active.
 */
#include "platform/object/game_object.h"

#include "platform/object/engine.h"

namespace zv {

GameObject::GameObject(std::string objectName) : name(std::move(objectName)) {
  transform.gameObject_ = this;
}

GameObject::~GameObject() = default;

void GameObject::SetActive(bool on) {
  if (activeSelf_ == on) return;
  activeSelf_ = on;
  // Under an inactive parent only the flag changes: true && false stays false, so no hooks run
  // here.
  OnHierarchyActiveChanged(activeInHierarchy_);
}

void GameObject::Attach(std::unique_ptr<Component> component) {
  Component* c = component.get();
  c->gameObject_ = this;
  components_.push_back(std::move(component));
  Engine::Get().Register(c);
  if (activeInHierarchy_) Engine::Get().Activate(this);
}

void GameObject::RemoveComponent(Component* c) { Engine::Get().Destroy(c); }

void GameObject::OnHierarchyActiveChanged(bool /*wasActive*/) { RefreshActive(); }

// Wakes and enables (or disables) what changed in this subtree. Lists are walked
// by index because hooks may add components and children as they run.
void GameObject::RefreshActive() {
  Transform* p = transform.parent_;
  bool parentActive = p ? p->gameObject_->activeInHierarchy_ : (scene_ && scene_->loaded());
  bool now = activeSelf_ && parentActive && !destroyed_;
  if (now != activeInHierarchy_) {
    activeInHierarchy_ = now;
    if (now) {
      for (size_t i = 0; i < components_.size(); ++i) Engine::Get().ListCandidate(components_[i].get());
      Engine::Get().Activate(this);
    } else {
      for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        Engine::Get().StopRoutines(c);
        // Clearing the flag before the hook keeps a nested deactivation from calling OnDisable
        // twice.
        if (c->enabledCalled_) {
          c->enabledCalled_ = false;
          c->OnDisable();
        }
      }
    }
  }
  for (size_t i = 0; i < transform.children_.size(); ++i) transform.children_[i]->gameObject_->RefreshActive();
}

GameObject* GameObject::Find(std::string_view objectName) {
  Engine& e = Engine::Get();
  if (GameObject* g = e.activeScene().Find(objectName)) return g;
  return e.persistentScene().Find(objectName);
}

}  // namespace zv
