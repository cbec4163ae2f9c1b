// Ogg Vorbis through stb_vorbis (the stb package): a stream's facts (channels,
// rate, length and the LOOPSTART/LOOPLENGTH comments our music carries), a whole
// decode for short clips, and a decoder that reads a stream held in memory chunk
// by chunk, round its loop. The decoder's working memory is given to it once, so
// reading allocates nothing.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct stb_vorbis;

namespace zv {

struct VorbisInfo {
  int channels = 0;
  int sampleRate = 0;
  size_t frames = 0;
  size_t loopStart = 0;   // frames; loopLength 0 = no loop written in the file
  size_t loopLength = 0;
};

// False with a message when the bytes are no Vorbis stream.
bool ReadVorbisInfo(const std::vector<uint8_t>& bytes, VorbisInfo& info, std::string& error);
// The whole stream as interleaved 16-bit samples.
bool DecodeVorbis(const std::vector<uint8_t>& bytes, std::vector<int16_t>& interleaved, std::string& error);

class VorbisStream {
 public:
  VorbisStream() = default;
  VorbisStream(const VorbisStream&) = delete;
  VorbisStream& operator=(const VorbisStream&) = delete;
  ~VorbisStream();

  // From the start of `bytes` (kept by the caller while this reads). With `loop`,
  // reading goes on at loopStart after loopStart + loopLength frames (after the
  // end when loopLength is 0).
  bool Open(const std::vector<uint8_t>& bytes, bool loop, size_t loopStart, size_t loopLength);
  void Close();
  // Up to `frames` interleaved frames into `out`; fewer only at the end of a
  // stream that does not loop. The frames written.
  int Read(int16_t* out, int frames);
  int channels() const { return channels_; }
  int sampleRate() const { return sampleRate_; }
  // Frames into the stream of the next frame Read gives.
  size_t position() const { return position_; }

 private:
  bool Rewind();
  stb_vorbis* decoder_ = nullptr;
  std::vector<char> arena_;  // every allocation of the decoder, made here once
  int channels_ = 0, sampleRate_ = 0;
  bool loop_ = false;
  size_t loopStart_ = 0, loopEnd_ = 0, position_ = 0;
};

}  // namespace zv
