// Streaming sources: a clip that streams is decoded a chunk at a time into a
// ring of device buffers, refilled each frame as the device plays them. All
// memory is made at the first Play; refills allocate nothing.
#include "platform/audio/audio_stream.h"

#include <AL/al.h>

#include <algorithm>

namespace zv {

namespace {

ALenum Format(int channels) { return channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16; }

// Decodes the next chunk into `buffer`; false when the stream has nothing more.
bool Fill(AudioSource::Stream& s, unsigned buffer) {
  if (s.ended) return false;
  const int channels = std::max(1, s.decoder.channels());
  int got = s.decoder.Read(s.chunk.data(), kStreamChunkFrames);
  if (got < kStreamChunkFrames) s.ended = true;
  if (got <= 0) return false;
  alBufferData(buffer, Format(channels), s.chunk.data(), static_cast<ALsizei>(got * channels * 2), s.decoder.sampleRate());
  return true;
}

}  // namespace

bool AudioSource::StartStream() {
  if (!stream_) stream_ = std::make_unique<Stream>();
  Stream& s = *stream_;
  if (!s.buffers[0]) {
    alGetError();
    alGenBuffers(kStreamBuffers, s.buffers);
    if (alGetError() != AL_NO_ERROR) {
      std::fill(std::begin(s.buffers), std::end(s.buffers), 0u);
      return false;
    }
  }
  if (!s.decoder.Open(clip->encoded, loop, clip->loopStart, clip->loopLength)) return false;
  s.chunk.resize(static_cast<size_t>(kStreamChunkFrames) * static_cast<size_t>(std::max(1, s.decoder.channels())));
  s.ended = false;
  int queued = 0;
  for (unsigned buffer : s.buffers) {
    if (!Fill(s, buffer)) break;
    alSourceQueueBuffers(source_, 1, &buffer);
    ++queued;
  }
  return queued > 0;
}

void AudioSource::FeedStream() {
  Stream& s = *stream_;
  ALint processed = 0, state = AL_PLAYING;
  alGetSourcei(source_, AL_BUFFERS_PROCESSED, &processed);
  alGetSourcei(source_, AL_SOURCE_STATE, &state);
  // A device that ran dry (a long stall) gets every buffer back before it plays on,
  // so it never replays old chunks.
  const bool dry = state == AL_STOPPED && !pausedOnDevice_;
  const int refills = dry ? processed : std::min<int>(processed, kStreamRefillsPerFrame);
  for (int i = 0; i < refills; ++i) {
    ALuint buffer = 0;
    alSourceUnqueueBuffers(source_, 1, &buffer);
    if (Fill(s, buffer)) alSourceQueueBuffers(source_, 1, &buffer);
  }
  ALint queued = 0;
  alGetSourcei(source_, AL_BUFFERS_QUEUED, &queued);
  if (dry && queued > 0) alSourcePlay(source_);
}

}  // namespace zv
