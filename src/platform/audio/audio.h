// Sound: clips synthesised at start-up and audio sources that play them through
// OpenAL Soft. With no sound device the sources still keep time (is-playing ends
// at the clip's end, pitch applied) so the game behaves the same, silently.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/object/component.h"

namespace zv {

struct AudioClip {
  std::string name;
  int sampleRate = 44100;
  std::vector<int16_t> samples;  // mono
  unsigned buffer = 0;           // OpenAL buffer, 0 when there is no device
  float length() const { return sampleRate > 0 ? static_cast<float>(samples.size()) / sampleRate : 0.0f; }
};

class AudioSource : public ComponentT<AudioSource> {
 public:
  const AudioClip* clip = nullptr;
  float pitch = 1.0f;
  float volume = 1.0f;
  bool loop = false;
  bool playOnAwake = false;
  bool ignoreTimeScale = true;  // sound keeps playing while the game is paused

  void Play();  // from the start
  void Stop();
  bool isPlaying() const;
  // Seconds into the clip.
  float time() const { return position_; }

  void Awake() override;
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void Release();
  unsigned source_ = 0;
  bool playing_ = false;
  float position_ = 0;
};

class AudioSystem {
 public:
  static AudioSystem& Get();
  // Opens the default device, or a null device when there is none (or when
  // ALSOFT_DRIVERS=null). Safe to call twice.
  void Init();
  void Shutdown();
  bool hasDevice() const;
  // Every clip the game uses, synthesised once: the effects named in the game's
  // resource list and the two music loops. nullptr for an unknown name.
  const AudioClip* Clip(const std::string& name);
  float listenerGain = 1.0f;
};

}  // namespace zv
