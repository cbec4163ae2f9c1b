// Animation clips as data: keyframe tracks on the animated object or on its
// descendants (a path such as "Body/ArmL", relative to the animated object; "" is the
// object itself), for local position, local Euler rotation (degrees, interpolated as
// numbers so 0 -> 360 is a full turn), local scale, the active flag and colour.
// Events call an operation by name on the animated object's components.
//
// Clips are shared, read-only assets: components hold std::shared_ptr<const AnimationClip>.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/object/object.h"

namespace zv {

class Component;
class Transform;

enum class AnimProperty { Position, Rotation, Scale, Active, Color };

enum class Interpolation {
  Linear,
  Smooth,    // eases out of each key and into the next (flat at every key)
  Constant,  // holds a key's value until the next key (the active flag always does)
};

// Default: the clip's own wrap mode. Once stops at the end (the last pose stays),
// Loop starts again, ClampForever holds the last pose and keeps playing.
enum class WrapMode { Default, Once, Loop, ClampForever };

struct AnimKey {
  float time = 0;
  float value[4] = {0, 0, 0, 0};  // x y z, r g b a, or the active flag in value[0]
};

struct AnimTrack {
  std::string path;
  AnimProperty property = AnimProperty::Position;
  Interpolation interpolation = Interpolation::Linear;
  std::vector<AnimKey> keys;  // by increasing time

  // Values at time t; before the first key the first, after the last key the last.
  void Sample(float t, float out[4]) const;
  static int ComponentCount(AnimProperty p);
};

struct AnimationEvent {
  float time = 0;
  std::string function;  // an operation registered with Method("Name", ...)
  int intParameter = 0;
};

struct AnimationClip {
  std::string name;
  float length = 0;  // seconds; see UpdateLength
  WrapMode wrapMode = WrapMode::Once;
  std::vector<AnimTrack> tracks;
  std::vector<AnimationEvent> events;  // by increasing time

  // Length becomes the latest key or event time; sorts keys and events.
  void UpdateLength();
};

// Colour keys reach whatever can be tinted (a UI image, a renderer) through this.
class Tintable {
 public:
  virtual ~Tintable() = default;
  virtual void SetAnimatedColor(Color c) = 0;
};

// A clip's tracks resolved to the objects they drive under one animated object.
// Resolved once per clip; a target that was missing or has gone is skipped.
class ClipBinding {
 public:
  ClipBinding() = default;
  // A copy (Instantiate) resolves again under its own object.
  ClipBinding(const ClipBinding&) {}
  ClipBinding& operator=(const ClipBinding&) {
    clip_ = nullptr;
    return *this;
  }
  void Apply(Transform& root, const AnimationClip& clip, float t);
  // Room for a clip of this many tracks, so binding it later allocates nothing.
  void Reserve(size_t tracks) {
    targets_.reserve(tracks);
    tints_.reserve(tracks);
  }

 private:
  void Bind(Transform& root, const AnimationClip& clip);
  const AnimationClip* clip_ = nullptr;
  std::vector<Ref<Transform>> targets_;
  std::vector<Ref<Component>> tints_;
};

// Fires the clip's events whose time lies in (from, to] (or [from, to] with
// includeFrom), walking pass by pass when the clip loops (from and to then count
// seconds since the clip started). Returns false when a handler destroyed or
// deactivated the owner's object, so the caller stops touching it.
bool FireClipEvents(Component& owner, const AnimationClip& clip, double from, double to, bool includeFrom, bool loop);

}  // namespace zv
