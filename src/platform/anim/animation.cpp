/*
 * Plays clips by name, keeping one state per clip with its own time, layer and binding. Play only
 * marks a state as playing; the pose changes when Advance or Sample applies it. Advance moves each
 * playing state's time, applies the pose, settles whether the clip has ended and then fires its
 * events. Event handlers can call back into this component, so that order and the checks after the
 * events matter.
 */
#include "platform/anim/animation.h"

#include <algorithm>

#include "platform/anim/anim_system.h"
#include "platform/object/game_object.h"

namespace zv {

WrapMode AnimationState::effectiveWrapMode() const {
  if (wrapMode != WrapMode::Default) return wrapMode;
  return clip && clip->wrapMode != WrapMode::Default ? clip->wrapMode : WrapMode::Once;
}

void Animation::AddClip(std::shared_ptr<const AnimationClip> c, const std::string& name) {
  if (!c) return;
  std::string key = name.empty() ? c->name : name;
  // Replacing the clip keeps the state's time, speed, layer and playing flag, so a playing state
  // carries on in the new clip from its current time.
  if (AnimationState* s = GetState(key)) {
    s->clip = std::move(c);
    return;
  }
  AnimationState s;
  s.name = std::move(key);
  s.clip = std::move(c);
  states_.push_back(std::move(s));
}

std::unique_ptr<Component> Animation::Clone() const {
  auto copy = std::make_unique<Animation>(*this);
  if (copy->clip && !copy->GetState(copy->clip->name)) copy->AddClip(copy->clip);
  for (AnimationState& s : copy->states_)
    if (s.clip) s.binding_.Reserve(s.clip->tracks.size());
  return copy;
}

AnimationState* Animation::GetState(std::string_view name) {
  for (AnimationState& s : states_)
    if (s.name == name) return &s;
  return nullptr;
}

bool Animation::Play(std::string_view name) {
  AnimationState* s = GetState(name);
  if (!s) return false;
  for (AnimationState& o : states_) {
    if (&o == s || o.layer != s->layer || !o.playing_) continue;
    o.playing_ = false;
    o.time = 0;
  }
  // A clip that is already playing is not restarted: it keeps its time, and the events at its
  // start don't fire again.
  if (!s->playing_) {
    s->playing_ = true;
    s->fresh_ = true;
  }
  return true;
}

bool Animation::Play() {
  if (!clip) return false;
  if (!GetState(clip->name)) AddClip(clip);
  return Play(clip->name);
}

void Animation::Stop() {
  for (AnimationState& s : states_) {
    s.playing_ = false;
    s.time = 0;
  }
}

void Animation::Stop(std::string_view name) {
  if (AnimationState* s = GetState(name)) {
    s->playing_ = false;
    s->time = 0;
  }
}

bool Animation::isPlaying() const {
  return std::any_of(states_.begin(), states_.end(), [](const AnimationState& s) { return s.playing_; });
}

bool Animation::IsPlaying(std::string_view name) const {
  for (const AnimationState& s : states_)
    if (s.name == name) return s.playing_;
  return false;
}

// The default clip starts at Start (so code that sets `clip` right after adding the
// component is in time) and again whenever the component is re-enabled.
void Animation::Start() {
  if (playAutomatically && clip && !isPlaying()) Play();
}

void Animation::OnEnable() {
  AnimationSystem::Add(this);
  if (started()) Start();
}

void Animation::OnDisable() { AnimationSystem::Remove(this); }

void Animation::ApplyState(AnimationState& s, float t) { s.binding_.Apply(*transform(), *s.clip, t); }

void Animation::Sample() {
  // Fires no events and leaves fresh_ set, so the next Advance still reports events at the start
  // time.
  for (AnimationState& s : states_) {
    if (!s.playing_ || !s.clip) continue;
    float len = s.length();
    float t = s.effectiveWrapMode() == WrapMode::Loop && len > 0 ? mathf::Repeat(s.time, len) : std::min(s.time, len);
    ApplyState(s, t);
  }
}

void Animation::Advance(float dt) {
  Ref<Animation> self(this);
  int lo = 0, hi = 0;
  // Both bounds start at 0, so states on layers -1 and 2 give passes for -1, 0, 1 and 2.
  for (const AnimationState& s : states_) lo = std::min(lo, s.layer), hi = std::max(hi, s.layer);
  // Lower layers first, so a higher layer wins where two drive the same property.
  for (int layer = lo; layer <= hi; ++layer) {
    // Indexed because a handler may add a clip and reallocate states_; the reference s must not be
    // used once events have fired.
    for (size_t i = 0; i < states_.size(); ++i) {
      AnimationState& s = states_[i];
      if (s.layer != layer || !s.playing_ || !s.clip) continue;
      const AnimationClip& c = *s.clip;
      const WrapMode wrap = s.effectiveWrapMode();
      const double from = s.time;
      const bool includeFrom = s.fresh_;
      s.fresh_ = false;
      s.time += dt * std::max(0.0f, s.speed);
      const float len = c.length;
      bool loop = wrap == WrapMode::Loop && len > 0;
      // With a length of 2 and a time of 5.5, a looping clip is sampled at 1.5 and any other at 2.
      float t = loop ? mathf::Repeat(s.time, len) : std::min(s.time, len);
      ApplyState(s, t);
      bool ended = wrap == WrapMode::Once && s.time >= len;
      // Loops pass the unwrapped time so that a wrap shows in the range: 1.9 to 2.1 in a clip of
      // length 2. Without looping the range stops at 2.0.
      double to = loop ? s.time : std::min<double>(s.time, len);
      // Rewound before the events fire, so a handler that plays this clip again starts it from 0
      // and nothing here overwrites that afterwards.
      if (ended) {
        s.playing_ = false;
        s.time = 0;
      }
      // Events last: a handler may stop clips, add clips or switch this object off.
      std::shared_ptr<const AnimationClip> keep = s.clip;
      if (!FireClipEvents(*this, *keep, from, to, includeFrom, loop) || !self || !isActiveAndEnabled()) return;
    }
  }
}

}  // namespace zv
