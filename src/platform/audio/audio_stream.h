// A streaming source's parts (inside the audio runtime only): its decoder, the
// device buffers it keeps queued, and the chunk they are filled from.
#pragma once
#include <vector>

#include "platform/audio/audio.h"
#include "platform/audio/vorbis_stream.h"

namespace zv {

// 8 x 2048 frames queued: 0.37 s at 44.1 kHz, so a long frame does not starve
// the device, while one refill costs a fraction of a millisecond.
constexpr int kStreamBuffers = 8;
constexpr int kStreamChunkFrames = 2048;
// Refills per frame at most: a frame after a stall catches up over a few frames.
constexpr int kStreamRefillsPerFrame = 3;

struct AudioSource::Stream {
  VorbisStream decoder;
  unsigned buffers[kStreamBuffers] = {};
  std::vector<int16_t> chunk;
  bool ended = false;  // a stream that does not loop has given its last frames
};

}  // namespace zv
