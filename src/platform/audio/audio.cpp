// Sound through OpenAL Soft: the device (a real one, OpenAL Soft's null device
// when there is no sound hardware, or a loopback device for tests), the clips'
// device buffers, the music read from Ogg files and its level (ducking), and
// AudioSource, which keeps its own clock so is-playing is the same with or
// without a device. Streaming lives in audio_stream.cpp.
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

#include <fstream>
#include <iterator>

#include "platform/audio/audio_stream.h"
#include "platform/audio/vorbis_stream.h"
#include "platform/core/log.h"
#include "platform/device/device.h"
#include "platform/time/time.h"

namespace zv {

namespace {

// Plays clips through one OpenAL context, kept in a single State with the clips and the registered
// sources, while each source advances its own clock. Play starts that clock, opens the device on
// first use, then attaches the clip's buffer or a stream; if the device side fails, the source
// stays silent but still keeps time. Each frame Update moves the clock, fade and music level
// before passing settings to the device. Opening a context uploads the kept clips again, and
// Shutdown removes sources, then buffers, then the context.
struct ForeignBuffer {
  unsigned buffer = 0;
  const int16_t* data = nullptr;
  size_t size = 0;
};

struct State {
  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  bool initTried = false;
  bool loopback = false;
  int loopbackRate = 0;
  LPALCRENDERSAMPLESSOFT renderSamples = nullptr;
  std::map<std::string, std::unique_ptr<AudioClip>> clips;  // kept clips, by name
  std::map<std::string, std::unique_ptr<AudioClip>> music;  // by file name; nullptr: could not be read
  std::map<const AudioClip*, ForeignBuffer> foreign;  // clips not kept here
  std::vector<AudioSource*> sources;
  std::vector<float> scratch;  // loopback mix
  // Real gains are clamped to 0 or more, so -1 matches none of them and forces the next
  // ApplyListenerGain to send its value.
  float appliedListenerGain = -1;
  // The music level and its duck.
  float musicLevel = 1.0f;
  float duckLevel = 1.0f;
  float duckLeft = 0;  // seconds the duck still holds
  int musicStepFrame = -1;
};

// Clips decoded whole rather than streamed: stingers and other short music.
constexpr float kDecodeWholeSeconds = 10.0f;
// The music level moves at most this much per second: down fast (a duck is in
// place within a tenth of a second), up slowly so the music comes back gently.
constexpr float kDuckDownPerSecond = 10.0f;
// A full climb from 0 to 1 takes about 0.7 seconds.
constexpr float kDuckUpPerSecond = 1.4f;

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
  // Looks for a sound server by environment variable or socket first, then for PCM device nodes,
  // whose names look like pcmC0D0p.
  if (std::getenv("PULSE_SERVER")) return true;
  if (const char* run = std::getenv("XDG_RUNTIME_DIR"))
    if (Exists(std::string(run) + "/pulse/native") || Exists(std::string(run) + "/pipewire-0")) return true;
  bool found = false;
  if (DIR* dir = opendir("/dev/snd")) {
    while (dirent* e = readdir(dir))
      if (std::strncmp(e->d_name, "pcmC", 4) == 0) found = true;
    closedir(dir);
  }
  return found;
}

// Needs a current context. Returns 0 for a clip without samples, which includes streamed ones, and
// when OpenAL reports an error. The first alGetError throws away any older error, so the checks
// that follow see only this upload's own; the size is in bytes, two per sample.
unsigned Upload(const AudioClip& clip) {
  if (clip.samples.empty()) return 0;
  const ALenum format = clip.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
  ALuint buffer = 0;
  alGetError();
  alGenBuffers(1, &buffer);
  if (alGetError() != AL_NO_ERROR) return 0;
  alBufferData(buffer, format, clip.samples.data(), static_cast<ALsizei>(clip.samples.size() * 2),
               clip.sampleRate);
  if (alGetError() != AL_NO_ERROR) {
    alDeleteBuffers(1, &buffer);
    return 0;
  }
  return buffer;
}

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

// Owns the device from the moment it is called: on failure the device is closed here and State is
// left alone, so the caller must not touch the handle again.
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
  // A new context starts at OpenAL's default listener gain, so the remembered value no longer
  // describes it.
  s.appliedListenerGain = -1;
  // Buffers belong to the device that just opened, so the kept clips are uploaded from their
  // samples again. Music entries can be null, left by a file that could not be read.
  for (auto* clips : {&s.clips, &s.music})
    for (auto& entry : *clips)
      if (entry.second) entry.second->buffer = Upload(*entry.second);
  ApplyListenerGain();
  return true;
}

void AudioSystem::Init() {
  State& s = S();
  if (s.initTried) return;
  // Set before anything can fail, so a machine without sound is probed once and not again at each
  // Play. Shutdown clears it.
  s.initTried = true;
  if (!std::getenv("ALSOFT_DRIVERS") && !SoundOutputLikely()) setenv("ALSOFT_DRIVERS", "null", 0);
  ALCdevice* device = alcOpenDevice(nullptr);
  if (!device) device = alcOpenDevice("No Output");  // OpenAL Soft's null backend by name
  if (!device || !OpenContext(device)) {
    LogInfo("audio: no sound device; sounds keep time silently");
  }
}

bool AudioSystem::InitLoopback(int sampleRate) {
  Shutdown();
  State& s = S();
  // Marks the system as started even if the loopback fails below, so a later Play does not open
  // the real device in its place.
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
  // Two floats per frame, left and right. The mix is rendered even when out is null, which moves
  // the device's playback on; a call that returns early leaves out unchanged.
  s.scratch.resize(static_cast<size_t>(frames) * 2);
  s.renderSamples(s.device, s.scratch.data(), frames);
  if (!out) return;
  out->resize(s.scratch.size());
  // Clamping first keeps loud mixes from overflowing 16 bits: 1.5 becomes 32767, and 0.5 gives
  // 16383.5, rounded to 16384.
  for (size_t i = 0; i < s.scratch.size(); ++i)
    (*out)[i] = static_cast<int16_t>(std::lround(std::clamp(s.scratch[i], -1.0f, 1.0f) * 32767.0f));
}

int AudioSystem::loopbackSampleRate() const { return S().loopback ? S().loopbackRate : 0; }

void AudioSystem::Shutdown() {
  State& s = S();
  // Sources go first, while the context is still current: OpenAL refuses to delete a buffer that a
  // source still uses. Their playing flags and positions are left alone, so they keep time
  // silently until a later Play makes a new device source.
  for (AudioSource* source : s.sources) source->DropDevice();
  if (s.context) {
    for (auto* clips : {&s.clips, &s.music})
      for (auto& entry : *clips)
        if (entry.second && entry.second->buffer) {
          alDeleteBuffers(1, &entry.second->buffer);
          entry.second->buffer = 0;
        }
    for (auto& entry : s.foreign) alDeleteBuffers(1, &entry.second.buffer);
    s.foreign.clear();
    // A context has to be released before it is destroyed, and a device can only be closed once
    // its contexts are gone.
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(s.context);
  }
  if (s.device) alcCloseDevice(s.device);
  s.device = nullptr;
  s.context = nullptr;
  s.loopback = false;
  s.loopbackRate = 0;
  s.initTried = false;
  s.musicLevel = 1.0f;  // a new device starts with the music up
  s.duckLeft = 0;
}

// True for the null and loopback devices as well, so it means OpenAL calls are possible, not that
// anything is heard.
bool AudioSystem::hasDevice() const { return S().context != nullptr; }

// Takes ownership. With a name already kept, the new clip is discarded and the earlier one
// returned. The returned pointer stays valid as the map grows, because the clip itself lives on
// the heap.
const AudioClip* AudioSystem::KeepClip(std::unique_ptr<AudioClip> clip) {
  State& s = S();
  if (!clip) return nullptr;
  auto found = s.clips.find(clip->name);
  if (found != s.clips.end()) return found->second.get();
  if (s.context) clip->buffer = Upload(*clip);
  const AudioClip* result = clip.get();
  const std::string name = clip->name;
  s.clips.emplace(name, std::move(clip));
  return result;
}

const AudioClip* AudioSystem::Music(const std::string& name) {
  State& s = S();
  auto found = s.music.find(name);
  if (found != s.music.end()) return found->second.get();
  // The entry is made before the file is read, so a failure leaves a null behind and later calls
  // for that name return it without reading or logging again.
  std::unique_ptr<AudioClip>& slot = s.music[name];
  const std::string path = Device::musicFolder() + "/" + name + ".ogg";
  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  VorbisInfo info;
  std::string error = in ? "" : "missing";
  if (error.empty() && !ReadVorbisInfo(bytes, info, error)) error = error.empty() ? "unreadable" : error;
  auto clip = std::make_unique<AudioClip>();
  clip->name = name;
  clip->sampleRate = info.sampleRate;
  clip->channels = info.channels;
  // At 44100 Hz the limit is 441000 frames. Longer music keeps its encoded bytes and loop points
  // for the decoder; shorter music is decoded now, carries no loop points and so loops from its
  // start.
  if (error.empty() && static_cast<float>(info.frames) <= kDecodeWholeSeconds * static_cast<float>(info.sampleRate)) {
    if (DecodeVorbis(bytes, clip->samples, error) && s.context) clip->buffer = Upload(*clip);
  } else if (error.empty()) {
    clip->encoded = std::move(bytes);
    clip->streamFrames = info.frames;
    clip->loopStart = info.loopStart;
    clip->loopLength = info.loopLength;
  }
  if (!error.empty()) {
    LogInfo("audio: music " + path + ": " + error);
    return nullptr;
  }
  slot = std::move(clip);
  return slot.get();
}

void AudioSystem::DuckMusic(float level, float seconds) {
  State& s = S();
  level = std::clamp(level, 0.0f, 1.0f);
  // An earlier duck that has run out no longer counts, otherwise the deeper level wins. With 0.3
  // still held for 1 second, a duck to 0.6 for 3 seconds keeps 0.3 and holds it for 3.
  s.duckLevel = s.duckLeft > 0 ? std::min(s.duckLevel, level) : level;
  s.duckLeft = std::max(s.duckLeft, seconds);
}

float AudioSystem::musicLevel() const { return S().musicLevel; }

void AudioSystem::StepMusicLevel() {
  State& s = S();
  // Each playing or idle music source asks for this from its Update, so without the frame check
  // two sources would move the level twice as fast.
  if (s.musicStepFrame == Time::frameCount) return;
  s.musicStepFrame = Time::frameCount;
  const float dt = Time::unscaledDeltaTime;
  // The target is chosen before the hold time is reduced, so the step in which a duck runs out
  // still counts as ducked. At 0.02 s a frame, a duck to 0.2 arrives in four steps: 0.8, 0.6, 0.4,
  // 0.2.
  const float target = s.duckLeft > 0 ? s.duckLevel : 1.0f;
  s.duckLeft = std::max(0.0f, s.duckLeft - dt);
  if (s.musicLevel > target) s.musicLevel = std::max(target, s.musicLevel - kDuckDownPerSecond * dt);
  else s.musicLevel = std::min(target, s.musicLevel + kDuckUpPerSecond * dt);
}

unsigned AudioSystem::BufferFor(const AudioClip& clip) {
  State& s = S();
  if (!s.context) return 0;
  if (clip.buffer) return clip.buffer;
  // Clips outside the kept maps are tracked by address, with the sample pointer and count as a
  // check on whether the buffer still matches. A failed upload stores 0, so the next call tries
  // again.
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

// Does nothing for a source already listed, which lets both Awake and Play call it. Shutdown finds
// device sources only through this list.
void AudioSystem::Register(AudioSource* source) {
  auto& list = S().sources;
  if (std::find(list.begin(), list.end(), source) == list.end()) list.push_back(source);
}

void AudioSystem::Unregister(AudioSource* source) {
  auto& list = S().sources;
  list.erase(std::remove(list.begin(), list.end(), source), list.end());
}

// ---- AudioSource ---------------------------------------------------------------

AudioSource::AudioSource() = default;

// Copies the settings but not the playback state, the device handle, the stream or the per-play
// variation, so the copy starts stopped.
AudioSource::AudioSource(const AudioSource& other)
    : ComponentT<AudioSource>(other),
      clip(other.clip),
      pitch(other.pitch),
      volume(other.volume),
      loop(other.loop),
      playOnAwake(other.playOnAwake),
      ignoreTimeScale(other.ignoreTimeScale),
      fade(other.fade),
      music(other.music) {}

// Defined here because destroying stream_ needs the full Stream type, which the header only
// declares.
AudioSource::~AudioSource() = default;

void AudioSource::Awake() {
  AudioSystem::Get().Register(this);
  if (playOnAwake) Play();
}

// Needs a valid source_. Volume enters through faded_, and the pitch is kept above zero because
// OpenAL accepts only positive values. The clock in Update uses plain pitch, without the
// variation.
void AudioSource::ApplySettings() {
  const float level = music ? AudioSystem::Get().musicLevel() : 1.0f;
  alSourcef(source_, AL_PITCH, std::clamp(pitch * variationPitch, 0.01f, 8.0f));
  alSourcef(source_, AL_GAIN, std::max(0.0f, faded_ * variationGain * level));
  // A stream goes round its loop in the decoder; the device only plays the queue.
  alSourcei(source_, AL_LOOPING, loop && !(clip && clip->streamed()) ? AL_TRUE : AL_FALSE);
  ApplyListenerGain();
}

// The step is measured against the full range from 0 to 1: with a fade of 2 seconds, a volume of
// 0.5 reaches silence in 1 second. A pending clip pulls the target to 0, and the swap happens here
// once silence is reached.
void AudioSource::StepFade(float dt) {
  const float target = pending_ ? 0.0f : std::max(0.0f, volume);
  if (fade <= 0) {
    faded_ = target;
  } else {
    const float step = dt / fade;
    faded_ = faded_ < target ? std::min(target, faded_ + step) : std::max(target, faded_ - step);
  }
  if (pending_ && faded_ <= 0) {
    clip = pending_;
    pending_ = nullptr;
    Play();
  }
}

void AudioSource::CrossTo(const AudioClip* next) {
  if (next && next == clip && playing_) {
    pending_ = nullptr;  // a fade-out towards another clip is called off
    return;
  }
  // With nothing audible to fade out, the next clip starts at once. Otherwise it waits in
  // pending_, and a later call during the fade-out replaces it.
  if (!playing_ || fade <= 0 || faded_ <= 0) {
    pending_ = nullptr;
    clip = next;
    Play();
    return;
  }
  pending_ = next;
}

void AudioSource::Play() {
  if (!clip) {
    playing_ = false;
    return;
  }
  AudioSystem& audio = AudioSystem::Get();
  audio.Init();  // no-op once started
  audio.Register(this);
  // The clock state is set before any device check, so each early return below leaves a source
  // that plays silently and ends on time.
  playing_ = true;
  pausedOnDevice_ = false;
  position_ = 0;
  pending_ = nullptr;
  faded_ = fade > 0 ? 0.0f : std::max(0.0f, volume);  // a fading source comes in from silence
  if (!audio.hasDevice()) return;
  if (!source_) {
    alGetError();
    alGenSources(1, &source_);
    if (alGetError() != AL_NO_ERROR) source_ = 0;
  }
  if (!source_) return;
  // OpenAL does not allow the buffer to change while a source plays or is paused, so it is stopped
  // first. Setting buffer 0 also empties a stream's queue, leaving the source ready for either
  // kind of clip.
  alSourceStop(source_);
  alSourcei(source_, AL_BUFFER, 0);
  if (clip->streamed()) {
    if (!StartStream()) return;
  } else {
    unsigned buffer = audio.BufferFor(*clip);
    if (!buffer) return;
    alSourcei(source_, AL_BUFFER, static_cast<ALint>(buffer));
  }
  // Settings go in before playback starts, so a fading source is not heard at its old level first.
  ApplySettings();
  alSourcePlay(source_);
}

void AudioSource::Stop() {
  playing_ = false;
  position_ = 0;
  pending_ = nullptr;
  if (source_) {
    alSourceStop(source_);
    // A stopped source still holds its queued stream buffers until its buffer is set to 0.
    if (stream_) alSourcei(source_, AL_BUFFER, 0);
  }
}

bool AudioSource::isPlaying() const { return playing_; }

bool AudioSource::playingOnDevice() const {
  if (!source_ || !AudioSystem::Get().hasDevice()) return false;
  ALint state = AL_STOPPED;
  alGetSourcei(source_, AL_SOURCE_STATE, &state);
  return state == AL_PLAYING;
}

void AudioSource::Update() {
  if (music) AudioSystem::Get().StepMusicLevel();
  if (!playing_) return;
  float dt = ignoreTimeScale ? Time::unscaledDeltaTime : Time::deltaTime;
  position_ += dt * std::max(0.0f, pitch);
  float length = clip ? clip->length() : 0.0f;
  if (position_ >= length) {
    const float from = clip ? clip->loopStartSeconds() : 0.0f;
    // The length check avoids a division by zero in fmod, so an empty clip ends even when looping.
    // For a 10-second clip looping from 2, position 10.5 becomes 2 + fmod(8.5, 8) = 2.5.
    if (loop && length > from) {
      position_ = from + std::fmod(position_ - from, length - from);
    } else {
      playing_ = false;
      position_ = 0;
    }
  }
  // Fades use unscaled time even for a source on scaled time, so they go on while the game is
  // paused.
  StepFade(Time::unscaledDeltaTime);
  if (!source_) return;
  if (playing_ && stream_ && clip && clip->streamed()) FeedStream();
  ApplySettings();
  // A source on scaled time holds still while the game is paused.
  bool hold = !ignoreTimeScale && Time::timeScale <= 0;
  // The flag limits pausing and resuming to the frames where the state changes. Playing a paused
  // OpenAL source continues from where it stopped.
  if (hold && !pausedOnDevice_ && playing_) {
    alSourcePause(source_);
    pausedOnDevice_ = true;
  } else if (!hold && pausedOnDevice_) {
    alSourcePlay(source_);
    pausedOnDevice_ = false;
  }
}

// The device source is kept for the next Play; only OnDestroy gives it up.
void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { Release(); }

// Must run while the context is still current. The source is deleted before the stream buffers it
// may have queued, and the first handle stands for the whole set. Handles are zeroed even without
// a device, so no later call uses a stale one.
void AudioSource::DropDevice() {
  if (AudioSystem::Get().hasDevice()) {
    if (source_) {
      alSourceStop(source_);
      alDeleteSources(1, &source_);
    }
    if (stream_ && stream_->buffers[0]) alDeleteBuffers(kStreamBuffers, stream_->buffers);
  }
  if (stream_) std::fill(std::begin(stream_->buffers), std::end(stream_->buffers), 0u);
  source_ = 0;
}

void AudioSource::Release() {
  DropDevice();
  playing_ = false;
  AudioSystem::Get().Unregister(this);
}

}  // namespace zv
