/*
 * Keeps a component's enabled state and its table of operations that can be called by name.
 * SetEnabled pairs OnEnable with OnDisable. The calls by name look it up in methods_ and go on
 * with its index, which the engine stores with a delayed call and later hands back to CallMethod.
 */
#include "platform/object/component.h"

#include <cstring>

#include "platform/core/log.h"
#include "platform/object/engine.h"
#include "platform/object/game_object.h"

namespace zv {

// The table can be copied because its functions take the component as an argument. The owner, the
// hook flags and the order stay at their defaults, so the copy goes through its own Awake and
// Start.
Component::Component(const Component& other)
    : Object(other), methods_(other.methods_), enabled_(other.enabled_) {}

Transform* Component::transform() const { return gameObject_ ? &gameObject_->transform : nullptr; }

bool Component::isActiveAndEnabled() const {
  return enabled_ && gameObject_ && gameObject_->activeInHierarchy();
}

void Component::SetEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  if (on) Engine::Get().ListCandidate(this);
  if (!gameObject_ || !gameObject_->activeInHierarchy()) return;
  // Before Awake only the flag changes, and Engine::Activate sends OnEnable later. enabledCalled_
  // is set before the hook, so a hook that turns the component off again gets its OnDisable.
  if (on && awakened_ && !enabledCalled_) {
    enabledCalled_ = true;
    OnEnable();
  } else if (!on && enabledCalled_) {
    enabledCalled_ = false;
    OnDisable();
  }
}

int Component::FindMethod(std::string_view name) const {
  for (size_t i = 0; i < methods_.size(); ++i)
    if (name == methods_[i].name) return static_cast<int>(i);
  return -1;
}

void Component::CallMethod(int index, int argument) {
  if (index >= 0 && index < static_cast<int>(methods_.size())) methods_[index].call(this, argument);
}

bool Component::SendMessage(std::string_view method, int argument) {
  int i = FindMethod(method);
  if (i < 0) return false;
  CallMethod(i, argument);
  return true;
}

void Component::Invoke(std::string_view method, float delaySeconds) {
  // Only a repeat above 0 is rescheduled, so -1 means once.
  InvokeRepeating(method, delaySeconds, -1.0f);
}

void Component::InvokeRepeating(std::string_view method, float delaySeconds, float repeatSeconds) {
  int i = FindMethod(method);
  if (i < 0) {
    LogWarning("Invoke of unknown operation '" + std::string(method) + "'");
    return;
  }
  Engine::Get().Schedule(this, i, delaySeconds, repeatSeconds);
}

void Component::CancelInvoke(std::string_view method) {
  int i = FindMethod(method);
  // The check matters: -1 would tell the engine to cancel every call of this component.
  if (i >= 0) Engine::Get().Cancel(this, i);
}

void Component::CancelInvoke() { Engine::Get().Cancel(this, -1); }

bool Component::IsInvoking(std::string_view method) const {
  int i = FindMethod(method);
  return i >= 0 && Engine::Get().IsScheduled(this, i);
}

bool Component::IsInvoking() const { return Engine::Get().IsScheduled(this, -1); }

void Component::StartCoroutine(Routine routine) { Engine::Get().StartRoutine(this, std::move(routine)); }

void Component::StopAllCoroutines() { Engine::Get().StopRoutines(this); }

}  // namespace zv
