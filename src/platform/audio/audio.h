// Sound: clips made by the game (synthesised samples) or read from Ogg Vorbis
// files, and audio sources that play them through OpenAL Soft (long music
// streamed, decoded a chunk at a time as it plays). With no sound device the sources still keep
// time (is-playing ends at the clip's end, pitch applied) so the game behaves
// the same, silently.
#pragma once
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/object/component.h"

namespace zv {

struct AudioClip {
  std::string name;
  int sampleRate = 44100;
  int channels = 1;              // 2: samples interleaved left, right
  std::vector<int16_t> samples;  // empty when streamed
  // A streamed clip: the Ogg Vorbis file, its length and its loop in frames (a
  // looping source plays the start once, then loopStart..loopStart+loopLength).
  std::vector<uint8_t> encoded;
  size_t streamFrames = 0, loopStart = 0, loopLength = 0;
  unsigned buffer = 0;  // OpenAL buffer, 0 when there is no device or the clip streams
  bool streamed() const { return !encoded.empty(); }
  size_t frames() const { return streamed() ? streamFrames : samples.size() / static_cast<size_t>(std::max(1, channels)); }
  float length() const { return sampleRate > 0 ? static_cast<float>(frames()) / sampleRate : 0.0f; }
  // Where a looping source goes on after the end, in seconds.
  float loopStartSeconds() const {
    return streamed() && loopLength > 0 && sampleRate > 0 ? static_cast<float>(loopStart) / sampleRate : 0.0f;
  }
};

// isPlaying and time follow the source's own clock (unscaled seconds x pitch by
// default), the same with or without a device, so game logic never depends on
// the sound card. The device only makes it audible.
class AudioSource : public ComponentT<AudioSource> {
 public:
  AudioSource();
  AudioSource(const AudioSource& other);  // a copy gets its own device source
  AudioSource& operator=(const AudioSource&) = delete;
  ~AudioSource() override;

  const AudioClip* clip = nullptr;
  float pitch = 1.0f;
  float volume = 1.0f;
  bool loop = false;
  bool playOnAwake = false;
  bool ignoreTimeScale = true;  // sound keeps playing while the game is paused
  // Seconds a change of volume from silent to full takes (0: at once). Sources
  // with a fade also fade in from silence when they start.
  float fade = 0;
  // Music plays at the music level too (AudioSystem::DuckMusic lowers it).
  bool music = false;
  // A small change of pitch and level for one play, heard on the device only:
  // the source's clock ignores it, so nothing the game decides depends on it.
  float variationPitch = 1.0f;
  float variationGain = 1.0f;

  void Play();  // from the start
  void Stop();
  // Plays `next` from its start: with a fade, once the clip playing now has faded
  // out. Nothing changes when `next` is already playing.
  void CrossTo(const AudioClip* next);
  bool isPlaying() const;
  // Seconds into the clip.
  float time() const { return position_; }
  // The level the fade has reached (volume once it settles), before the music level.
  float fadedVolume() const { return faded_; }

  void Awake() override;
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;

  // What the device itself reports (false with no device); tests use it with the
  // loopback device.
  bool playingOnDevice() const;

  struct Stream;  // the streaming parts, known only inside the audio runtime

 private:
  friend class AudioSystem;
  void Release();
  void DropDevice();  // the device goes: its source and stream buffers with it
  void ApplySettings();
  void StepFade(float dt);
  bool StartStream();
  void FeedStream();
  unsigned source_ = 0;
  bool playing_ = false;
  bool pausedOnDevice_ = false;
  float position_ = 0;
  float faded_ = 1.0f;
  const AudioClip* pending_ = nullptr;  // CrossTo's next clip, waiting for the fade-out
  std::unique_ptr<Stream> stream_;
};

class AudioSystem {
 public:
  static AudioSystem& Get();
  // Opens the default device, or a null device when there is none (or when
  // ALSOFT_DRIVERS=null). Safe to call twice.
  void Init();
  void Shutdown();
  bool hasDevice() const;
  // Keeps a clip the game made (synthesised samples) for the rest of the process:
  // its device buffer is made now and again on every device opened later. One
  // clip per name: a name kept before gives back the clip kept then.
  const AudioClip* KeepClip(std::unique_ptr<AudioClip> clip);
  // A piece of music the build rendered (Device::musicFolder()/name.ogg), read once:
  // long pieces stream as they play, short ones (stingers) are decoded now.
  // nullptr, with a line in the log, when the file is missing or unreadable.
  const AudioClip* Music(const std::string& name);
  float listenerGain = 1.0f;

  // The music level: every source marked `music` plays at it. DuckMusic brings it
  // down to `level` within a few hundredths of a second, holds it for `seconds`
  // of unscaled time, then lets it back up over most of a second; overlapping
  // ducks hold the deepest level until the last ends.
  void DuckMusic(float level, float seconds);
  float musicLevel() const;
  // Moves the music level on by one frame (once per frame, however many music
  // sources ask).
  void StepMusicLevel();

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
