// Sound through OpenAL Soft: the device (a real one, OpenAL Soft's null device
// when there is no sound hardware, or a loopback device for tests), the clips'
// device buffers, and AudioSource, which keeps its own clock so is-playing is the
// same with or without a device.
#include "platform/audio/audio.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>

#include "platform/audio/synth.h"
#include "platform/core/log.h"
#include "platform/time/time.h"

namespace zv {

namespace {

// Device copy of a clip that the synthesiser did not make. data and size record which samples were
// uploaded, so a different clip at the same address can be told apart.
struct ForeignBuffer {
  unsigned buffer = 0;
  const int16_t* data = nullptr;
  size_t size = 0;
};

// Everything behind AudioSystem, device or not. The clips outlive Shutdown; only their device
// buffers are dropped and later uploaded again.
struct State {
  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  bool initTried = false;
  bool loopback = false;
  int loopbackRate = 0;
  LPALCRENDERSAMPLESSOFT renderSamples = nullptr;
  // Held by pointer so the addresses that Clip hands out stay valid as the map grows.
  std::map<std::string, std::unique_ptr<AudioClip>> clips;
  std::map<const AudioClip*, ForeignBuffer> foreign;  // clips made outside the synthesiser
  std::vector<AudioSource*> sources;
  std::vector<float> scratch;  // loopback mix
  float appliedListenerGain = -1;
};

State& S() {
  static State state;
  return state;
}

bool Exists(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0;
}

// A cheap look for sound hardware or a sound server before the first ALC call:
// OpenAL Soft reads ALSOFT_DRIVERS only then, and with nothing there its default
// device fails to open.
bool SoundOutputLikely() {
  if (std::getenv("PULSE_SERVER")) return true;
  if (const char* run = std::getenv("XDG_RUNTIME_DIR"))
    if (Exists(std::string(run) + "/pulse/native") || Exists(std::string(run) + "/pipewire-0")) return true;
  bool found = false;
  if (DIR* dir = opendir("/dev/snd")) {
    // Playback devices are listed as pcmC entries, for example pcmC0D0p; a sound card's control
    // node alone does not count.
    while (dirent* e = readdir(dir))
      if (std::strncmp(e->d_name, "pcmC", 4) == 0) found = true;
    closedir(dir);
  }
  return found;
}

// Returns 0 for an empty clip or on any OpenAL error, and callers treat 0 as no buffer. Needs a
// current context.
unsigned Upload(const AudioClip& clip) {
  if (clip.samples.empty()) return 0;
  ALuint buffer = 0;
  // Clears an error left by an earlier call, which would otherwise be taken for a failure of
  // alGenBuffers.
  alGetError();
  alGenBuffers(1, &buffer);
  if (alGetError() != AL_NO_ERROR) return 0;
  // The size is in bytes, two for each 16-bit sample.
  alBufferData(buffer, AL_FORMAT_MONO16, clip.samples.data(), static_cast<ALsizei>(clip.samples.size() * 2),
               clip.sampleRate);
  if (alGetError() != AL_NO_ERROR) {
    alDeleteBuffers(1, &buffer);
    return 0;
  }
  return buffer;
}

// Touches the device only when the gain changed, since every playing source with a device source
// calls this on each update.
void ApplyListenerGain() {
  State& s = S();
  float gain = std::max(0.0f, AudioSystem::Get().listenerGain);
  if (s.context && gain != s.appliedListenerGain) {
    alListenerf(AL_GAIN, gain);
    s.appliedListenerGain = gain;
  }
}

}  // namespace

// ---- AudioSystem ---------------------------------------------------------------

AudioSystem& AudioSystem::Get() {
  static AudioSystem system;
  return system;
}

// Takes over the device: on failure it is closed here and callers must not use it again. On
// success clips rendered earlier, without a device or under a previous one, get new buffers.
bool AudioSystem::OpenContext(void* handle, const int* attributes) {
  State& s = S();
  ALCdevice* device = static_cast<ALCdevice*>(handle);
  ALCcontext* context = alcCreateContext(device, attributes);
  if (!context || alcMakeContextCurrent(context) != ALC_TRUE) {
    if (context) alcDestroyContext(context);
    alcCloseDevice(device);
    return false;
  }
  s.device = device;
  s.context = context;
  // A new context has its own default gain. As gains are clamped to zero or more, -1 never matches
  // and forces the first write.
  s.appliedListenerGain = -1;
  for (auto& entry : s.clips) entry.second->buffer = Upload(*entry.second);
  ApplyListenerGain();
  return true;
}

void AudioSystem::Init() {
  State& s = S();
  if (s.initTried) return;
  // Set before the attempt, so a failed open is not repeated by each Play; Shutdown clears it.
  s.initTried = true;
  if (!std::getenv("ALSOFT_DRIVERS") && !SoundOutputLikely()) setenv("ALSOFT_DRIVERS", "null", 0);
  ALCdevice* device = alcOpenDevice(nullptr);
  if (!device) device = alcOpenDevice("No Output");  // OpenAL Soft's null backend by name
  if (!device || !OpenContext(device)) {
    LogInfo("audio: no sound device; sounds keep time silently");
  }
  // The effects are made now (a few milliseconds); music loops on first use.
  for (const std::string& name : synth::ClipNames())
    if (!synth::IsMusic(name)) Clip(name);
}

bool AudioSystem::InitLoopback(int sampleRate) {
  // Must come first: it releases objects of the old context while that is still current, and it
  // clears the state filled in below.
  Shutdown();
  State& s = S();
  // Keeps a later Play from opening the normal device through Init. This holds even if the
  // loopback setup fails below, in which case sources run silently until Shutdown.
  s.initTried = true;
  if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) return false;
  auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
  s.renderSamples = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
  if (!open || !s.renderSamples) return false;
  ALCdevice* device = open(nullptr);
  if (!device) return false;
  // Float output: OpenAL Soft dithers 16-bit output, which would differ run to run.
  const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
                               ALC_FREQUENCY, sampleRate, 0};
  if (!OpenContext(device, attributes)) return false;
  s.loopback = true;
  s.loopbackRate = sampleRate;
  return true;
}

void AudioSystem::RenderLoopback(int frames, std::vector<int16_t>* out) {
  State& s = S();
  if (!s.loopback || !s.device || frames <= 0) return;
  // Two interleaved floats per stereo frame, so 512 frames need 1024.
  s.scratch.resize(static_cast<size_t>(frames) * 2);
  // Mixes even when out is null, which moves the loopback device forward by that many frames.
  s.renderSamples(s.device, s.scratch.data(), frames);
  if (!out) return;
  out->resize(s.scratch.size());
  for (size_t i = 0; i < s.scratch.size(); ++i)
    (*out)[i] = static_cast<int16_t>(std::lround(std::clamp(s.scratch[i], -1.0f, 1.0f) * 32767.0f));
}

int AudioSystem::loopbackSampleRate() const { return S().loopback ? S().loopbackRate : 0; }

void AudioSystem::Shutdown() {
  State& s = S();
  // Sources go before buffers because OpenAL refuses to delete a buffer still attached to a
  // source. They stay registered with source_ at 0, so their clocks carry on and a later Play
  // creates a new device source.
  for (AudioSource* source : s.sources)
    if (source->source_) {
      alSourceStop(source->source_);
      alDeleteSources(1, &source->source_);
      source->source_ = 0;
    }
  if (s.context) {
    for (auto& entry : s.clips)
      if (entry.second->buffer) {
        alDeleteBuffers(1, &entry.second->buffer);
        entry.second->buffer = 0;
      }
    // An entry may hold 0 after a failed upload; OpenAL ignores that name when deleting.
    for (auto& entry : s.foreign) alDeleteBuffers(1, &entry.second.buffer);
    s.foreign.clear();
    // The context is released before it is destroyed, and the device is closed only after its
    // context is gone.
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(s.context);
  }
  if (s.device) alcCloseDevice(s.device);
  s.device = nullptr;
  s.context = nullptr;
  s.loopback = false;
  s.loopbackRate = 0;
  s.initTried = false;
}

bool AudioSystem::hasDevice() const { return S().context != nullptr; }

// Renders a clip on first request and returns the same pointer afterwards. With no context the
// buffer stays 0 until OpenContext uploads it.
const AudioClip* AudioSystem::Clip(const std::string& name) {
  State& s = S();
  auto found = s.clips.find(name);
  if (found != s.clips.end()) return found->second.get();
  if (!synth::HasClip(name)) return nullptr;
  auto clip = std::make_unique<AudioClip>();
  clip->name = name;
  clip->sampleRate = synth::kSampleRate;
  clip->samples = synth::RenderClip(name);
  if (s.context) clip->buffer = Upload(*clip);
  // Taken before the move below, which leaves clip empty.
  const AudioClip* result = clip.get();
  s.clips.emplace(name, std::move(clip));
  return result;
}

const std::vector<std::string>& AudioSystem::ClipNames() const { return synth::ClipNames(); }

unsigned AudioSystem::BufferFor(const AudioClip& clip) {
  State& s = S();
  if (!s.context) return 0;
  // Clips from the synthesiser normally carry their own buffer; others, and those whose upload
  // failed, go through the foreign map, where a failed upload is tried again on the next call.
  if (clip.buffer) return clip.buffer;
  ForeignBuffer& f = s.foreign[&clip];
  if (f.buffer && (f.data != clip.samples.data() || f.size != clip.samples.size())) {
    alDeleteBuffers(1, &f.buffer);  // another clip now lives at this address
    f.buffer = 0;
  }
  if (!f.buffer) {
    f.buffer = Upload(clip);
    f.data = clip.samples.data();
    f.size = clip.samples.size();
  }
  return f.buffer;
}

// Awake and Play both register, so a source already in the list is ignored.
void AudioSystem::Register(AudioSource* source) {
  auto& list = S().sources;
  if (std::find(list.begin(), list.end(), source) == list.end()) list.push_back(source);
}

void AudioSystem::Unregister(AudioSource* source) {
  auto& list = S().sources;
  list.erase(std::remove(list.begin(), list.end(), source), list.end());
}

// ---- AudioSource ---------------------------------------------------------------

AudioSource::AudioSource(const AudioSource& other)
    : ComponentT<AudioSource>(other),
      clip(other.clip),
      pitch(other.pitch),
      volume(other.volume),
      loop(other.loop),
      playOnAwake(other.playOnAwake),
      ignoreTimeScale(other.ignoreTimeScale) {}

void AudioSource::Awake() {
  AudioSystem::Get().Register(this);
  if (playOnAwake) Play();
}

// Repeated on each update, so changes to pitch, volume or loop are heard mid-play. OpenAL needs a
// pitch above zero, hence the lower clamp.
void AudioSource::ApplySettings() {
  alSourcef(source_, AL_PITCH, std::clamp(pitch, 0.01f, 8.0f));
  alSourcef(source_, AL_GAIN, std::max(0.0f, volume));
  alSourcei(source_, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
  ApplyListenerGain();
}

void AudioSource::Play() {
  if (!clip) {
    playing_ = false;
    return;
  }
  AudioSystem& audio = AudioSystem::Get();
  audio.Init();  // no-op once started
  audio.Register(this);
  // The clock starts before any device work, so every early return below still leaves a source
  // that plays silently and ends on time.
  playing_ = true;
  pausedOnDevice_ = false;
  position_ = 0;
  if (!audio.hasDevice()) return;
  unsigned buffer = audio.BufferFor(*clip);
  // The device source is created on first play and reused until Release or Shutdown. If OpenAL has
  // none left, the next Play tries again.
  if (!source_) {
    alGetError();
    alGenSources(1, &source_);
    if (alGetError() != AL_NO_ERROR) source_ = 0;
  }
  if (!source_ || !buffer) return;
  // OpenAL rejects a new buffer on a source that is playing or paused, so it is stopped first.
  alSourceStop(source_);
  alSourcei(source_, AL_BUFFER, static_cast<ALint>(buffer));
  ApplySettings();
  alSourcePlay(source_);
}

void AudioSource::Stop() {
  playing_ = false;
  position_ = 0;
  if (source_) alSourceStop(source_);
}

bool AudioSource::isPlaying() const { return playing_; }

// Asks OpenAL, so it can differ from isPlaying, which follows the source's own clock.
bool AudioSource::playingOnDevice() const {
  if (!source_ || !AudioSystem::Get().hasDevice()) return false;
  ALint state = AL_STOPPED;
  alGetSourcei(source_, AL_SOURCE_STATE, &state);
  return state == AL_PLAYING;
}

void AudioSource::Update() {
  if (!playing_) return;
  float dt = ignoreTimeScale ? Time::unscaledDeltaTime : Time::deltaTime;
  position_ += dt * std::max(0.0f, pitch);
  // A clip set to null while playing counts as length 0, which ends playback on this update.
  float length = clip ? clip->length() : 0.0f;
  if (position_ >= length) {
    // With length 0.8, a position of 1.0 wraps to 0.2. The length test keeps an empty looping clip
    // out of fmod, so it ends instead.
    if (loop && length > 0) {
      position_ = std::fmod(position_, length);
    } else {
      playing_ = false;
      position_ = 0;
    }
  }
  if (!source_) return;
  ApplySettings();
  // A source on scaled time holds still while the game is paused.
  bool hold = !ignoreTimeScale && Time::timeScale <= 0;
  // pausedOnDevice_ limits this to one pause and one resume per hold; calling alSourcePlay on a
  // source that is already playing would restart it.
  if (hold && !pausedOnDevice_ && playing_) {
    alSourcePause(source_);
    pausedOnDevice_ = true;
  } else if (!hold && pausedOnDevice_) {
    alSourcePlay(source_);
    pausedOnDevice_ = false;
  }
}

// Also rewinds, so a source disabled mid-clip does not pick up where it left off.
void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { Release(); }

// Unregistering is required on destruction, since Shutdown walks the list of raw pointers. The
// device calls are skipped when no context exists.
void AudioSource::Release() {
  if (source_ && AudioSystem::Get().hasDevice()) {
    alSourceStop(source_);
    alDeleteSources(1, &source_);
  }
  source_ = 0;
  playing_ = false;
  AudioSystem::Get().Unregister(this);
}

}  // namespace zv
