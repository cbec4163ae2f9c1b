// The Vorbis decoder over stb_vorbis (see vorbis_stream.h).
#include "platform/audio/vorbis_stream.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>

namespace zv {

namespace {

// Open tries the first size and doubles it up to the largest: 256 KB, 512 KB, 1, 2, 4 and 8 MB, so
// six tries at most.
constexpr size_t kFirstArena = 256 * 1024;
constexpr size_t kLargestArena = 8 * 1024 * 1024;

// "NAME=value" comments, case-insensitive name; `fallback` when absent.
size_t CommentNumber(stb_vorbis* v, const char* name, size_t fallback) {
  stb_vorbis_comment c = stb_vorbis_get_comment(v);
  const size_t n = std::strlen(name);
  for (int i = 0; i < c.comment_list_length; ++i) {
    const char* entry = c.comment_list[i];
    // The '=' test keeps a longer name that merely begins the same, such as LOOPSTARTX, from
    // matching. A value that is no number reads as 0.
    if (strncasecmp(entry, name, n) == 0 && entry[n] == '=') return std::strtoull(entry + n + 1, nullptr, 10);
  }
  return fallback;
}

const char* ErrorText(int error) {
  switch (error) {
    case VORBIS_outofmem: return "out of memory";
    case VORBIS_unexpected_eof: return "the file ends early";
    case VORBIS_invalid_first_page:
    case VORBIS_missing_capture_pattern: return "not an Ogg Vorbis file";
    default: return "a damaged Vorbis stream";
  }
}

}  // namespace

bool ReadVorbisInfo(const std::vector<uint8_t>& bytes, VorbisInfo& info, std::string& error) {
  int code = 0;
  // No arena is passed, so this short-lived decoder takes its memory from the heap and has to be
  // closed before the checks below return.
  stb_vorbis* v = stb_vorbis_open_memory(bytes.data(), static_cast<int>(bytes.size()), &code, nullptr);
  if (!v) {
    error = ErrorText(code);
    return false;
  }
  stb_vorbis_info i = stb_vorbis_get_info(v);
  info.channels = i.channels;
  info.sampleRate = static_cast<int>(i.sample_rate);
  info.frames = stb_vorbis_stream_length_in_samples(v);
  // The start is clamped first so that the subtraction for the length cannot wrap: with 1000
  // frames, a start of 900 and a length of 500 become 900 and 100.
  info.loopStart = std::min(CommentNumber(v, "LOOPSTART", 0), info.frames);
  info.loopLength = std::min(CommentNumber(v, "LOOPLENGTH", 0), info.frames - info.loopStart);
  stb_vorbis_close(v);
  if (info.channels < 1 || info.channels > 2 || info.sampleRate <= 0 || info.frames == 0) {
    error = "a Vorbis stream that is neither mono nor stereo, or empty";
    return false;
  }
  return true;
}

bool DecodeVorbis(const std::vector<uint8_t>& bytes, std::vector<int16_t>& interleaved, std::string& error) {
  VorbisInfo info;
  if (!ReadVorbisInfo(bytes, info, error)) return false;
  VorbisStream stream;
  if (!stream.Open(bytes, false, 0, 0)) {
    error = "the decoder did not start";
    return false;
  }
  interleaved.resize(info.frames * static_cast<size_t>(info.channels));
  int got = stream.Read(interleaved.data(), static_cast<int>(info.frames));
  // Cuts the buffer back to what was decoded, in case the stream gives fewer frames than its
  // stated length.
  interleaved.resize(static_cast<size_t>(got) * static_cast<size_t>(info.channels));
  return got > 0;
}

VorbisStream::~VorbisStream() { Close(); }

bool VorbisStream::Open(const std::vector<uint8_t>& bytes, bool loop, size_t loopStart, size_t loopLength) {
  // The previous decoder lives inside arena_, so it must be closed before the arena is resized or
  // handed to a new one.
  Close();
  // The arena grows (at a Play, never while reading) until the file's set-up fits.
  if (arena_.empty()) arena_.resize(kFirstArena);
  for (;;) {
    stb_vorbis_alloc alloc{arena_.data(), static_cast<int>(arena_.size())};
    int error = 0;
    decoder_ = stb_vorbis_open_memory(bytes.data(), static_cast<int>(bytes.size()), &error, &alloc);
    // Only a lack of memory is worth another try with a larger arena; other errors would come back
    // the same. The grown arena is kept for later calls.
    if (decoder_ || error != VORBIS_outofmem || arena_.size() >= kLargestArena) break;
    arena_.resize(arena_.size() * 2);
  }
  if (!decoder_) return false;
  stb_vorbis_info i = stb_vorbis_get_info(decoder_);
  channels_ = i.channels;
  sampleRate_ = static_cast<int>(i.sample_rate);
  loop_ = loop;
  const size_t frames = stb_vorbis_stream_length_in_samples(decoder_);
  loopStart_ = std::min(loopStart, frames);
  // With 1000 frames and a start of 200, a length of 300 ends the loop at 500 and a length of 0
  // ends it at 1000. Playing still begins at frame 0, so what lies before the loop is heard once.
  loopEnd_ = loopLength > 0 ? std::min(frames, loopStart_ + loopLength) : frames;
  position_ = 0;
  return true;
}

void VorbisStream::Close() {
  if (decoder_) stb_vorbis_close(decoder_);
  decoder_ = nullptr;
  position_ = 0;
}

bool VorbisStream::Rewind() {
  if (!stb_vorbis_seek(decoder_, static_cast<unsigned>(loopStart_))) return false;
  position_ = loopStart_;
  return true;
}

int VorbisStream::Read(int16_t* out, int frames) {
  if (!decoder_ || frames <= 0) return 0;
  int done = 0;
  int stalls = 0;  // reads that gave nothing: a stream that cannot go round stops
  while (done < frames && stalls < 2) {
    int want = frames - done;
    if (loop_) {
      if (position_ >= loopEnd_ && !Rewind()) break;
      // Stops the read exactly at the loop's end. At position 400 with a loop of 200 to 500, a
      // request for 2048 frames takes 100, rewinds to 200, then takes 300 a round until it is
      // filled.
      want = static_cast<int>(std::min<size_t>(static_cast<size_t>(want), loopEnd_ - position_));
    }
    // The length passed counts 16-bit values over all channels, while the result counts frames,
    // hence the factor on one side only.
    int got = stb_vorbis_get_samples_short_interleaved(decoder_, channels_, out + static_cast<size_t>(done) * channels_,
                                                       want * channels_);
    if (got <= 0) {
      // A looping stream that runs out before loopEnd_ goes round early. An empty loop also lands
      // here, and the second stall in a row ends the read.
      if (!loop_ || !Rewind()) break;
      ++stalls;
      continue;
    }
    stalls = 0;
    done += got;
    position_ += static_cast<size_t>(got);
  }
  return done;
}

}  // namespace zv
