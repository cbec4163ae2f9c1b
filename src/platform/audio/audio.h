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

// isPlaying and time follow the source's own clock (unscaled seconds x pitch by
// default), the same with or without a device, so game logic never depends on
// the sound card. The device only makes it audible.
class AudioSource : public ComponentT<AudioSource> {
 public:
  AudioSource() = default;
  AudioSource(const AudioSource& other);  // a copy gets its own device source
  AudioSource& operator=(const AudioSource&) = delete;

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

  // What the device itself reports (false with no device); tests use it with the
  // loopback device.
  bool playingOnDevice() const;

 private:
  friend class AudioSystem;
  void Release();
  void ApplySettings();
  unsigned source_ = 0;
  bool playing_ = false;
  bool pausedOnDevice_ = false;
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
  // Every name Clip knows.
  const std::vector<std::string>& ClipNames() const;
  float listenerGain = 1.0f;

  // Tests: an OpenAL loopback device that mixes only when asked, so results are
  // the same run after run. Replaces any open device; false when unavailable.
  bool InitLoopback(int sampleRate = 44100);
  // Mixes `frames` stereo frames on the loopback device (into `out` when given).
  void RenderLoopback(int frames, std::vector<int16_t>* out = nullptr);
  int loopbackSampleRate() const;

  // The device buffer of a clip (uploaded on first use); 0 with no device.
  unsigned BufferFor(const AudioClip& clip);

 private:
  friend class AudioSource;
  void Register(AudioSource* source);
  void Unregister(AudioSource* source);
  // A context on `device` (closed when that fails), with the ALC attribute list when
  // given, made current and holding every clip.
  bool OpenContext(void* device, const int* attributes = nullptr);
};

}  // namespace zv
