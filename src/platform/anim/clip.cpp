/*
 * Turns keyframe data into changes on live objects and calls the events that fall inside a time
 * step. Applying a clip first resolves its track paths to weak references, kept until another clip
 * or track count is seen, then samples each track and writes the value to its target. Sampling and
 * event firing both rely on keys and events being in time order, which UpdateLength establishes
 * along with the clip length. Event firing stops as soon as a handler has taken the owner out of
 * play.
 */
#include "platform/anim/clip.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/object/game_object.h"

namespace zv {

int AnimTrack::ComponentCount(AnimProperty p) {
  switch (p) {
    case AnimProperty::Active: return 1;
    case AnimProperty::Color: return 4;
    default: return 3;
  }
}

// A track with no keys leaves out as the caller filled it; otherwise only the first ComponentCount
// values are written.
void AnimTrack::Sample(float t, float out[4]) const {
  if (keys.empty()) return;
  const int n = ComponentCount(property);
  auto copy = [&](const AnimKey& k) {
    for (int i = 0; i < n; ++i) out[i] = k.value[i];
  };
  if (t <= keys.front().time) return copy(keys.front());
  if (t >= keys.back().time) return copy(keys.back());
  // The two early returns leave t strictly between the first and last key times, so next is
  // neither begin nor end and next - 1 is valid. A key exactly at t becomes a, not b.
  auto next = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const AnimKey& k) { return v < k.time; });
  const AnimKey& b = *next;
  const AnimKey& a = *(next - 1);
  if (interpolation == Interpolation::Constant || property == AnimProperty::Active) return copy(a);
  float span = b.time - a.time;
  float u = span > 0 ? (t - a.time) / span : 1.0f;
  // Smoothstep: u = 0.25 becomes 0.0625 * 2.5 = 0.156, while 0, 0.5 and 1 stay put.
  if (interpolation == Interpolation::Smooth) u = u * u * (3 - 2 * u);
  for (int i = 0; i < n; ++i) out[i] = a.value[i] + (b.value[i] - a.value[i]) * u;
}

void AnimationClip::UpdateLength() {
  float end = 0;
  for (AnimTrack& tr : tracks) {
    // Stable, so keys that share a time keep their authored order; the same goes for events below,
    // which fire in that order.
    std::stable_sort(tr.keys.begin(), tr.keys.end(), [](const AnimKey& x, const AnimKey& y) { return x.time < y.time; });
    if (!tr.keys.empty()) end = std::max(end, tr.keys.back().time);
  }
  std::stable_sort(events.begin(), events.end(),
                   [](const AnimationEvent& x, const AnimationEvent& y) { return x.time < y.time; });
  if (!events.empty()) end = std::max(end, events.back().time);
  length = end;
}

void ClipBinding::Bind(Transform& root, const AnimationClip& clip) {
  clip_ = &clip;
  targets_.clear();
  tints_.clear();
  Reserve(clip.tracks.size());
  for (const AnimTrack& tr : clip.tracks) {
    Transform* t = tr.path.empty() ? &root : root.Find(tr.path);
    // Pushed even when the path finds nothing: targets_ and tints_ must stay index for index with
    // clip.tracks.
    targets_.push_back(Ref<Transform>(t));
    Component* tint = nullptr;
    if (t && tr.property == AnimProperty::Color) {
      for (auto& c : t->gameObject()->components())
        if (dynamic_cast<Tintable*>(c.get())) {
          tint = c.get();
          break;
        }
    }
    tints_.push_back(Ref<Component>(tint));
  }
}

void ClipBinding::Apply(Transform& root, const AnimationClip& clip, float t) {
  if (clip_ != &clip || targets_.size() != clip.tracks.size()) Bind(root, clip);
  for (size_t i = 0; i < clip.tracks.size(); ++i) {
    Transform* target = targets_[i].get();
    if (!target) continue;
    const AnimTrack& tr = clip.tracks[i];
    float v[4] = {0, 0, 0, 0};
    tr.Sample(t, v);
    switch (tr.property) {
      case AnimProperty::Position: target->localPosition = {v[0], v[1], v[2]}; break;
      case AnimProperty::Rotation: target->localRotation = Quat::Euler(v[0], v[1], v[2]); break;
      case AnimProperty::Scale: target->localScale = {v[0], v[1], v[2]}; break;
      case AnimProperty::Active: target->gameObject()->SetActive(v[0] >= 0.5f); break;
      case AnimProperty::Color:
        // Bind stored this component only after the same cast succeeded, so the cast result needs
        // no check.
        if (Component* c = tints_[i].get()) dynamic_cast<Tintable*>(c)->SetAnimatedColor({v[0], v[1], v[2], v[3]});
        break;
    }
  }
}

namespace {

// Calls one event on every component of the owner's object that has the operation.
bool CallEvent(Component& owner, const AnimationEvent& e) {
  Ref<Component> self(&owner);
  GameObject* g = owner.gameObject();
  bool handled = false;
  // Indexed and re-measured on each turn because a handler may change the component list while it
  // is being walked.
  for (size_t i = 0; i < g->components().size(); ++i) {
    Component* c = g->components()[i].get();
    int m = c->FindMethod(e.function);
    if (m < 0) continue;
    handled = true;
    Ref<Component> target(c);
    c->CallMethod(m, e.intParameter);
    // self is tested first: once the owner is gone, g may be gone too and must not be read.
    if (!self || !g->activeInHierarchy()) return false;
    if (!target) --i;  // the handler removed itself from the list
  }
  if (!handled) LogWarning("animation event '" + e.function + "' has no receiver on '" + g->name + "'");
  return true;
}

bool FireRange(Component& owner, const AnimationClip& clip, double from, double to, bool includeFrom) {
  for (const AnimationEvent& e : clip.events) {
    // Events are sorted by time, so nothing later can be in range.
    if (e.time > to) break;
    if (e.time < from || (e.time == from && !includeFrom)) continue;
    if (!CallEvent(owner, e)) return false;
  }
  return true;
}

}  // namespace

bool FireClipEvents(Component& owner, const AnimationClip& clip, double from, double to, bool includeFrom,
                    bool loop) {
  if (clip.events.empty() || to < from) return true;
  const double len = clip.length;
  if (!loop || len <= 0) return FireRange(owner, clip, from, std::min(to, len > 0 ? len : to), includeFrom);
  // One range per pass; every pass after the first includes its own start.
  double passStart = std::floor(from / len) * len;
  for (; passStart <= to; passStart += len) {
    double a = std::max(from, passStart) - passStart;
    double b = std::min(to, passStart + len) - passStart;
    bool first = passStart <= from;
    if (!FireRange(owner, clip, a, b, first ? includeFrom : true)) return false;
  }
  return true;
}

}  // namespace zv
