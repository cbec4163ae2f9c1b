/*
 * Holds raw pointers to the enabled components and advances them in one engine pass, animators
 * before legacy animations. Add registers that pass with the engine when needed and ignores a
 * component already listed. Remove looks at running_ to decide whether an entry is erased or just
 * nulled, which keeps Run's indices valid while handlers add and remove components.
 */
#include "platform/anim/anim_system.h"

#include <algorithm>

#include "platform/anim/animation.h"
#include "platform/anim/animator.h"
#include "platform/object/engine.h"

namespace zv {

AnimationSystem& AnimationSystem::Get() {
  // Never destroyed: components may still leave while the process exits.
  static AnimationSystem* system = new AnimationSystem();
  return *system;
}

void AnimationSystem::EnsureRegistered() {
  // An id from before an engine reset doesn't count: a changed reset count makes the next Add
  // register the pass again.
  if (systemId_ != 0 && registeredReset_ == Engine::resetCount()) return;
  systemId_ = Engine::Get().AddSystem(Phase::Animation, [this] { Run(); });
  registeredReset_ = Engine::resetCount();
}

template <class T>
void AnimationSystem::Erase(std::vector<T*>& list, T* item, bool running) {
  auto it = std::find(list.begin(), list.end(), item);
  if (it == list.end()) return;
  if (running) {
    *it = nullptr;  // compacted when the pass ends
  } else {
    list.erase(it);
  }
}

void AnimationSystem::Add(Animation* a) {
  AnimationSystem& s = Get();
  s.EnsureRegistered();
  if (std::find(s.animations_.begin(), s.animations_.end(), a) == s.animations_.end()) s.animations_.push_back(a);
}
void AnimationSystem::Remove(Animation* a) { Erase(Get().animations_, a, Get().running_); }
void AnimationSystem::Add(Animator* a) {
  AnimationSystem& s = Get();
  s.EnsureRegistered();
  if (std::find(s.animators_.begin(), s.animators_.end(), a) == s.animators_.end()) s.animators_.push_back(a);
}
void AnimationSystem::Remove(Animator* a) { Erase(Get().animators_, a, Get().running_); }

void AnimationSystem::Run() {
  running_ = true;
  // Components that join during the pass start next frame.
  const size_t animators = animators_.size(), animations = animations_.size();
  // Both counts were taken before this loop, so a component that leaves and rejoins mid-pass lands
  // beyond them and waits for the next frame.
  for (size_t i = 0; i < animators; ++i)
    if (Animator* a = animators_[i]) a->Advance(a->unscaledTime ? Time::unscaledDeltaTime : Time::deltaTime);
  for (size_t i = 0; i < animations; ++i)
    if (Animation* a = animations_[i]) a->Advance(Time::deltaTime);
  running_ = false;
  animators_.erase(std::remove(animators_.begin(), animators_.end(), nullptr), animators_.end());
  animations_.erase(std::remove(animations_.begin(), animations_.end(), nullptr), animations_.end());
}

}  // namespace zv
