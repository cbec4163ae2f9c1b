// The frame's animation pass: every enabled Animation and Animator advances once per
// frame in Phase::Animation. Components join in OnEnable and leave in OnDisable; the
// pass tolerates handlers (animation events) that switch components off or on.
#pragma once
#include <vector>

namespace zv {

class Animation;
class Animator;

class AnimationSystem {
 public:
  static void Add(Animation* a);
  static void Remove(Animation* a);
  static void Add(Animator* a);
  static void Remove(Animator* a);

 private:
  static AnimationSystem& Get();
  void EnsureRegistered();
  void Run();
  template <class T>
  static void Erase(std::vector<T*>& list, T* item, bool running);
  std::vector<Animation*> animations_;
  std::vector<Animator*> animators_;
  bool running_ = false;
  int systemId_ = 0;
  int registeredReset_ = -1;
};

}  // namespace zv
