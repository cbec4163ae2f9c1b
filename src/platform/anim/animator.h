// Animation controllers: named states that each play a clip, and transitions between
// them on a trigger, a bool parameter, or when the state's clip has played to its end.
// An Animator runs a controller on its object (one layer, layer 0); a disabled
// Animator does nothing, and enabling it again starts over in the default state with
// no triggers set. With unscaledTime it runs on real time, so a dialog still animates
// while the game is paused (Time::timeScale 0).
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/clip.h"
#include "platform/object/component.h"

namespace zv {

struct AnimatorStateDef {
  std::string name;
  std::shared_ptr<const AnimationClip> clip;  // may be empty: a state that only waits
  float speed = 1;
  bool loop = false;  // otherwise the clip holds its last pose once it ends
};

// Fires when every condition it names holds. `from` "*" is any state but `to` itself.
struct AnimatorTransition {
  std::string from;
  std::string to;
  std::string trigger;   // consumed when the transition fires
  bool onEnd = false;    // the state's clip has played one full pass
  std::string boolName;  // with boolValue
  bool boolValue = true;
};

struct AnimatorController {
  std::string name;
  std::vector<AnimatorStateDef> states;
  std::vector<AnimatorTransition> transitions;  // tried in order; the first that fires wins
  std::string defaultState;                     // the first state when empty
  int FindState(std::string_view stateName) const;
};

struct AnimatorStateInfo {
  std::string_view name;
  float normalizedTime = 0;  // 1 at the end of the first pass
  float length = 0;
  bool IsName(std::string_view n) const { return name == n; }
};

class Animator : public ComponentT<Animator> {
 public:
  std::shared_ptr<const AnimatorController> controller;
  bool unscaledTime = false;
  float speed = 1;

  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;

  // Layer 0 is the only layer.
  AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer = 0) const;
  std::string_view currentStateName() const;
  bool IsInState(std::string_view stateName) const { return currentStateName() == stateName; }
  // Jumps to a state now, from its start.
  void Play(std::string_view stateName);

  // A copy (a pooled object) has room to bind its controller's largest clip and
  // to hold its triggers, so its first play in a run allocates nothing.
  std::unique_ptr<Component> Clone() const override;
  void OnEnable() override;
  void OnDisable() override;

  // Called by the animation system once per frame.
  void Advance(float dt);

 private:
  void Enter(int state);
  bool TriggerSet(std::string_view name) const;
  int current_ = -1;
  double time_ = 0;
  bool fresh_ = false;
  std::vector<std::string> triggers_;
  std::vector<std::pair<std::string, bool>> bools_;
  ClipBinding binding_;
  std::shared_ptr<const AnimatorController> started_;  // the controller current_ indexes
};

}  // namespace zv
