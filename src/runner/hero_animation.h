// Clip playback on the character's skeleton: one clip at a time (playing a clip
// stops the other at once, no cross-fade), keyframes of local position and
// rotation on named bones, linear in between. This is the small player the runner
// needs for its state machine (play, play once, is-playing, speed, time, length).
#pragma once
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/object/component.h"
#include "platform/object/transform.h"

struct HeroKey {
  float time = 0;
  zv::Vec3 value{};
};

// Keys of one property of one bone.
struct HeroTrack {
  enum Property { position = 0, rotation = 1 };
  std::string bone;
  int property = rotation;
  std::vector<HeroKey> keys;  // ordered by time
};

struct HeroClip {
  std::string name;
  float length = 1.0f;
  bool loop = true;  // default wrap mode of the clip
  std::vector<HeroTrack> tracks;
  // The value of a track at time t (clamped to its first and last keys).
  static zv::Vec3 Sample(const HeroTrack& track, float t);
};

class HeroAnimation : public zv::ComponentT<HeroAnimation> {
 public:
  const HeroClip* clip = nullptr;  // the clip playing (or that last played)
  float time = 0;
  float speed = 1;
  bool loop = true;
  bool playing = false;

  // Plays a clip: wrap mode loop or once, at a speed; resetTime false keeps the
  // time when the same clip is asked for again.
  void Play(const HeroClip* newClip, bool loopClip, float playSpeed, bool resetTime = true);
  void Stop() { playing = false; }
  // A looping clip plays until stopped; a play-once clip until its end.
  bool IsPlaying() const { return playing && clip != nullptr; }
  bool IsPlaying(const HeroClip* c) const { return IsPlaying() && clip == c; }

  void Update() override;      // advances the clock
  void LateUpdate() override;  // poses the bones

 private:
  void BindBones();
  const HeroClip* boundClip_ = nullptr;
  std::vector<zv::Ref<zv::Transform>> bones_;  // one per track of boundClip_
};
