/*
 * Runs an AnimatorController on one object: Advance picks a state, moves its time, poses the
 * object and fires the clip's events. SetTrigger and SetBool only record values, which a later
 * Advance tests against the transitions. current_ indexes the states of started_, so Advance and
 * Play both start over when controller has been swapped. OnEnable forgets the state and the
 * triggers but keeps the bools.
 */
#include "platform/anim/animator.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/anim_system.h"
#include "platform/object/game_object.h"

namespace zv {

int AnimatorController::FindState(std::string_view stateName) const {
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].name == stateName) return static_cast<int>(i);
  return -1;
}

void Animator::SetTrigger(std::string_view name) {
  if (!TriggerSet(name)) triggers_.emplace_back(name);
}

void Animator::ResetTrigger(std::string_view name) {
  triggers_.erase(std::remove(triggers_.begin(), triggers_.end(), name), triggers_.end());
}

bool Animator::TriggerSet(std::string_view name) const {
  return std::find(triggers_.begin(), triggers_.end(), name) != triggers_.end();
}

void Animator::SetBool(std::string_view name, bool value) {
  for (auto& b : bools_)
    if (b.first == name) {
      b.second = value;
      return;
    }
  bools_.emplace_back(std::string(name), value);
}

bool Animator::GetBool(std::string_view name) const {
  for (const auto& b : bools_)
    if (b.first == name) return b.second;
  return false;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int /*layer*/) const {
  AnimatorStateInfo info;
  // Between OnEnable and the first Advance or successful Play there is no state, so the name is
  // empty and IsName fails even for the default state.
  if (!started_ || current_ < 0) return info;
  const AnimatorStateDef& s = started_->states[current_];
  info.name = s.name;
  info.length = s.clip ? s.clip->length : 0;
  info.normalizedTime = info.length > 0 ? static_cast<float>(time_ / info.length) : 1.0f;
  return info;
}

std::string_view Animator::currentStateName() const { return GetCurrentAnimatorStateInfo().name; }

void Animator::Enter(int state) {
  current_ = state;
  time_ = 0;
  // Makes the next Advance include events at exactly time 0, which its range would otherwise leave
  // out.
  fresh_ = true;
}

void Animator::Play(std::string_view stateName) {
  if (!controller) return;
  if (started_ != controller) {
    started_ = controller;
    current_ = -1;
  }
  int s = controller->FindState(stateName);
  if (s >= 0) Enter(s);
}

std::unique_ptr<Component> Animator::Clone() const {
  auto copy = std::make_unique<Animator>(*this);
  size_t tracks = 0;
  if (controller)
    for (const AnimatorStateDef& s : controller->states)
      if (s.clip) tracks = std::max(tracks, s.clip->tracks.size());
  copy->binding_.Reserve(tracks);
  // Room for the triggers set between two advances, so a copy's first one allocates nothing either.
  copy->triggers_.reserve(4);
  return copy;
}

void Animator::OnEnable() {
  AnimationSystem::Add(this);
  // Like a fresh start: default state, no triggers left over from before.
  triggers_.clear();
  started_ = nullptr;
  current_ = -1;
}

void Animator::OnDisable() { AnimationSystem::Remove(this); }

void Animator::Advance(float dt) {
  if (!controller || controller->states.empty()) return;
  if (started_ != controller || current_ < 0) {
    started_ = controller;
    int first = controller->defaultState.empty() ? 0 : controller->FindState(controller->defaultState);
    Enter(std::max(first, 0));
  }
  const AnimatorController& ctl = *started_;

  // At most one transition a frame, decided before time moves on.
  const AnimatorStateDef& now = ctl.states[current_];
  const float nowLength = now.clip ? now.clip->length : 0;
  // Uses the time before this frame's step, so an onEnd transition fires on the frame after the
  // end is reached. A state without a clip has length 0 and counts as ended at once.
  const bool ended = time_ >= nowLength;
  for (const AnimatorTransition& tr : ctl.transitions) {
    // Without the test against `to`, a "*" transition on a bool would restart its target every
    // frame.
    bool fromHere = tr.from == "*" ? tr.to != now.name : tr.from == now.name;
    if (!fromHere) continue;
    if (!tr.trigger.empty() && !TriggerSet(tr.trigger)) continue;
    if (tr.onEnd && !ended) continue;
    if (!tr.boolName.empty() && GetBool(tr.boolName) != tr.boolValue) continue;
    int to = ctl.FindState(tr.to);
    if (to < 0) continue;
    if (!tr.trigger.empty()) ResetTrigger(tr.trigger);
    Enter(to);
    break;
  }

  const AnimatorStateDef& s = ctl.states[current_];
  const double from = time_;
  const bool includeFrom = fresh_;
  fresh_ = false;
  time_ += static_cast<double>(dt) * std::max(0.0f, speed * s.speed);
  if (!s.clip) return;
  const AnimationClip& c = *s.clip;
  const bool loop = s.loop && c.length > 0;
  float t = loop ? mathf::Repeat(static_cast<float>(time_), c.length) : std::min(static_cast<float>(time_), c.length);
  // self tells whether this Animator still exists once the pose is applied, and keep holds the
  // clip alive should started_ be reset meanwhile.
  Ref<Animator> self(this);
  std::shared_ptr<const AnimatorController> keep = started_;
  binding_.Apply(*transform(), c, t);
  if (!self || !isActiveAndEnabled()) return;
  // Past the end of a non-looping clip the range is empty, so no event repeats: with length 1, a
  // step from 0.9 to 1.1 covers up to 1, and the next starts at 1.1 but still ends at 1.
  FireClipEvents(*this, c, from, loop ? time_ : std::min<double>(time_, c.length), includeFrom, loop);
}

}  // namespace zv
