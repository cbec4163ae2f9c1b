// Legacy animation: a component that plays clips by name on its object and its
// children. Play(name) starts a clip and stops the other clips of its layer at once
// (CrossFade is the same, without blending). Sampling happens once per frame in
// Phase::Animation with the scaled frame time, after routines and before LateUpdate.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/clip.h"
#include "platform/object/component.h"

namespace zv {

class AnimationState {
 public:
  std::string name;
  std::shared_ptr<const AnimationClip> clip;
  float speed = 1;
  float time = 0;  // seconds into the clip (keeps counting past the end when looping)
  WrapMode wrapMode = WrapMode::Default;
  int layer = 0;

  bool isPlaying() const { return playing_; }
  float length() const { return clip ? clip->length : 0; }
  float normalizedTime() const { return length() > 0 ? time / length() : 0; }
  WrapMode effectiveWrapMode() const;

 private:
  friend class Animation;
  bool playing_ = false;
  bool fresh_ = false;  // started since the last sample: events at the start time fire
  ClipBinding binding_;
};

class Animation : public ComponentT<Animation> {
 public:
  std::shared_ptr<const AnimationClip> clip;  // the default clip, played by Play()
  bool playAutomatically = true;              // play the default clip from Start and when re-enabled

  // Adds a state for the clip under a name (the clip's own name when empty). A name
  // added again replaces that state's clip.
  void AddClip(std::shared_ptr<const AnimationClip> c, const std::string& name = "");
  AnimationState* GetState(std::string_view name);
  int GetClipCount() const { return static_cast<int>(states_.size()); }

  // False (and nothing changes) when there is no clip of that name.
  bool Play(std::string_view name);
  bool Play();
  bool CrossFade(std::string_view name, float /*fadeLength*/ = 0.3f) { return Play(name); }
  // Stopping rewinds; the pose stays as it was last sampled.
  void Stop();
  void Stop(std::string_view name);
  bool isPlaying() const;
  bool IsPlaying(std::string_view name) const;
  // Applies the playing clips at their current times now, without advancing.
  void Sample();

  // A copy (a pooled object) comes with its default clip's state and room to bind
  // every clip, so its first play in a run allocates nothing.
  std::unique_ptr<Component> Clone() const override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

  // Called by the animation system once per frame.
  void Advance(float dt);

 private:
  void ApplyState(AnimationState& s, float t);
  std::vector<AnimationState> states_;
};

}  // namespace zv
