// Clip playback on the character's skeleton (see hero_animation.h).
#include "runner/hero_animation.h"

#include "platform/object/game_object.h"
#include "platform/time/time.h"

using zv::Vec3;

Vec3 HeroClip::Sample(const HeroTrack& track, float t) {
  const auto& k = track.keys;
  if (k.empty()) return {};
  if (t <= k.front().time) return k.front().value;
  if (t >= k.back().time) return k.back().value;
  for (size_t i = 1; i < k.size(); ++i) {
    if (t <= k[i].time) {
      float span = k[i].time - k[i - 1].time;
      float f = span > 1e-6f ? (t - k[i - 1].time) / span : 1.0f;
      return Vec3::Lerp(k[i - 1].value, k[i].value, f);
    }
  }
  return k.back().value;
}

void HeroAnimation::Play(const HeroClip* newClip, bool loopClip, float playSpeed, bool resetTime) {
  if (!newClip) return;
  if (resetTime || newClip != clip) time = 0;
  clip = newClip;
  loop = loopClip;
  speed = playSpeed;
  playing = true;
}

void HeroAnimation::Update() {
  if (!playing || !clip) return;
  time += zv::Time::deltaTime * speed;
  if (!loop && time >= clip->length) {
    time = clip->length;
    playing = false;
  }
}

void HeroAnimation::BindBones() {
  boundClip_ = clip;
  bones_.assign(clip->tracks.size(), zv::Ref<zv::Transform>());
  for (size_t i = 0; i < clip->tracks.size(); ++i) {
    // Bones are found by name anywhere below the character (depth first).
    std::vector<zv::Transform*> stack{&gameObject()->transform};
    while (!stack.empty()) {
      zv::Transform* t = stack.back();
      stack.pop_back();
      if (t != &gameObject()->transform && t->gameObject()->name == clip->tracks[i].bone) {
        bones_[i] = t;
        break;
      }
      for (auto it = t->children().rbegin(); it != t->children().rend(); ++it) stack.push_back(*it);
    }
  }
}

void HeroAnimation::LateUpdate() {
  if (!clip) return;
  if (boundClip_ != clip) BindBones();
  float t = time;
  if (loop && clip->length > 0) t = zv::mathf::Repeat(time, clip->length);
  for (size_t i = 0; i < clip->tracks.size(); ++i) {
    zv::Transform* bone = bones_[i].get();
    if (!bone) continue;
    const HeroTrack& track = clip->tracks[i];
    Vec3 v = HeroClip::Sample(track, t);
    if (track.property == HeroTrack::position) bone->localPosition = v;
    else bone->localRotation = zv::Quat::Euler(v);
  }
}
