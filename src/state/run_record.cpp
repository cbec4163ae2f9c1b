// The run record's file form and its stream of frames and inputs.
#include "state/run_record.h"

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

// The first four bytes of a file. One version byte and the zlib-packed body follow.
constexpr char kMagic[4] = {'Z', 'V', 'R', 'R'};
// The body of a valid record never needs more than this once inflated.
constexpr size_t kMaxBodyBytes = RunRecord::kMaxStreamBytes + 4 * 1024 * 1024;

void PutU8(std::vector<uint8_t>& out, uint8_t v) { out.push_back(v); }
// Lowest byte first, whatever the machine's own order: 0x1234 in two bytes is written as 34 12.
// Reader::Fixed puts it together the same way.
void PutFixed(std::vector<uint8_t>& out, uint64_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
// Folds the sign into the lowest bit, so 0, -1, 1, -2 become 0, 1, 2, 3. Small negative numbers
// then stay short as varints, where plain two's complement would take ten bytes.
uint64_t ZigZag(long long v) { return (static_cast<uint64_t>(v) << 1) ^ static_cast<uint64_t>(v >> 63); }
// 3 gives 1 ^ -1, which is -2 again.
long long UnZigZag(uint64_t v) { return static_cast<long long>(v >> 1) ^ -static_cast<long long>(v & 1); }
// The length goes first and no terminator follows, so a text may hold any byte.
void PutText(std::vector<uint8_t>& out, const std::string& s) {
  AppendVarint(out, s.size());
  out.insert(out.end(), s.begin(), s.end());
}
// Copies the bit pattern, so a float comes back exactly as it was, without rounding through text.
uint32_t FloatBits(float f) {
  uint32_t b = 0;
  std::memcpy(&b, &f, sizeof b);
  return b;
}
float BitsFloat(uint32_t b) {
  float f = 0;
  std::memcpy(&f, &b, sizeof f);
  return f;
}

// Reads the body; every read is checked against the end.
class Reader {
 public:
  // Keeps the pointer without copying, so the buffer has to outlive the reader.
  Reader(const uint8_t* d, size_t n) : d_(d), n_(n) {}
  bool U8(uint8_t& v) {
    if (at_ >= n_) return false;
    v = d_[at_++];
    return true;
  }
  bool Fixed(uint64_t& v, int bytes) {
    // at_ never passes n_, so the subtraction can't wrap, whereas adding a huge length to at_
    // could. Text and Bytes compare in the same way.
    if (n_ - at_ < static_cast<size_t>(bytes)) return false;
    v = 0;
    for (int i = 0; i < bytes; ++i) v |= static_cast<uint64_t>(d_[at_++]) << (8 * i);
    return true;
  }
  bool Varint(uint64_t& v) {
    v = 0;
    // At most ten bytes are read. A tenth that still announces another is refused.
    for (int shift = 0; shift < 64; shift += 7) {
      uint8_t b = 0;
      if (!U8(b)) return false;
      v |= static_cast<uint64_t>(b & 0x7f) << shift;
      if (!(b & 0x80)) return true;
    }
    return false;
  }
  bool Text(std::string& s, size_t max) {
    uint64_t len = 0;
    // The length is checked against the limit and the bytes left before anything is copied, so a
    // false length can't cause a large allocation.
    if (!Varint(len) || len > max || n_ - at_ < len) return false;
    s.assign(reinterpret_cast<const char*>(d_ + at_), static_cast<size_t>(len));
    at_ += static_cast<size_t>(len);
    return true;
  }
  bool Bytes(std::vector<uint8_t>& out, size_t max) {
    uint64_t len = 0;
    if (!Varint(len) || len > max || n_ - at_ < len) return false;
    out.assign(d_ + at_, d_ + at_ + len);
    at_ += static_cast<size_t>(len);
    return true;
  }
  bool done() const { return at_ == n_; }

 private:
  const uint8_t* d_;
  size_t n_;
  size_t at_ = 0;
};

// The order of these writes is the format. ParseBody reads in exactly the same order, so a field
// added, dropped or moved here needs the same change there and a new kVersion for files already
// written.
std::vector<uint8_t> Body(const RunRecord& r) {
  std::vector<uint8_t> out;
  out.reserve(r.stream.size() + 64 * r.profile.size() + 256);
  PutText(out, r.build);
  PutFixed(out, r.content, 8);
  PutFixed(out, r.roadSeed, 8);
  AppendVarint(out, r.roadDraws);
  PutFixed(out, r.runSeed, 8);
  AppendVarint(out, r.runDraws);
  AppendVarint(out, ZigZag(r.clock));
  // The clocks are stored as raw bits, since a rounded time would not restore the same state.
  for (double d : {r.time, r.unscaledTime, r.fixedTime, r.fixedLeftover}) {
    uint64_t bits = 0;
    std::memcpy(&bits, &d, sizeof bits);
    PutFixed(out, bits, 8);
  }
  AppendVarint(out, ZigZag(r.frames));
  AppendVarint(out, ZigZag(r.fixedSteps));
  AppendVarint(out, r.profile.size());
  for (const RecordedValue& v : r.profile) {
    PutText(out, v.key);
    PutU8(out, v.kind);
    // The kind written before it tells the reader which form follows: a number for Int, a text for
    // the other kinds.
    if (v.kind == RecordedValue::Int) AppendVarint(out, ZigZag(v.i));
    else PutText(out, v.s);
  }
  AppendVarint(out, ZigZag(r.trackScene));
  AppendVarint(out, ZigZag(r.trackSegment));
  PutFixed(out, FloatBits(r.trackPoint), 4);
  PutFixed(out, FloatBits(r.trackHeroHeight), 4);
  PutText(out, r.trackCodes);
  PutFixed(out, FloatBits(r.result.score), 4);
  AppendVarint(out, ZigZag(r.result.coins));
  PutFixed(out, FloatBits(r.result.distance), 4);
  PutFixed(out, FloatBits(r.result.seconds), 4);
  // Bit 0 is ended and bit 1 is verifiable, so 3 means both. The parser refuses anything above 3.
  PutU8(out, static_cast<uint8_t>((r.ended ? 1 : 0) | (r.verifiable ? 2 : 0)));
  AppendVarint(out, r.stream.size());
  out.insert(out.end(), r.stream.begin(), r.stream.end());
  return out;
}

// Fills r as it goes, so after a failure r is half filled. DecodeRunRecord therefore passes a
// local record and hands it over only on success.
bool ParseBody(const uint8_t* d, size_t n, RunRecord& r, std::string& error) {
  Reader in(d, n);
  uint64_t count = 0, word = 0;
  uint8_t flags = 0;
  auto fail = [&](const char* what) {
    error = std::string("the record's ") + what + " is damaged or cut short";
    return false;
  };
  if (!in.Text(r.build, 64)) return fail("build name");
  if (!in.Fixed(r.content, 8) || !in.Fixed(r.roadSeed, 8) || !in.Varint(r.roadDraws) || !in.Fixed(r.runSeed, 8) ||
      !in.Varint(r.runDraws))
    return fail("header");
  // Restoring the generator skips the draws one by one: a bound keeps that short.
  if (r.roadDraws > RunRecord::kMaxDraws || r.runDraws > RunRecord::kMaxDraws) return fail("random generator");
  if (!in.Varint(word)) return fail("clock");
  r.clock = UnZigZag(word);
  for (double* d : {&r.time, &r.unscaledTime, &r.fixedTime, &r.fixedLeftover}) {
    uint64_t bits = 0;
    if (!in.Fixed(bits, 8)) return fail("clocks");
    std::memcpy(d, &bits, sizeof bits);
    // The isfinite test is needed because NaN would slip through both comparisons.
    if (!std::isfinite(*d) || *d < 0 || *d > 1e9) return fail("clocks");
  }
  for (int* n : {&r.frames, &r.fixedSteps}) {
    if (!in.Varint(word)) return fail("clocks");
    const long long v = UnZigZag(word);
    // The range is checked while the value is still 64 bits wide; after the cast an oversized
    // number would look valid.
    if (v < 0 || v > INT32_MAX) return fail("clocks");
    *n = static_cast<int>(v);
  }
  // Bounded before the loop, so a damaged count can't make the profile grow without limit.
  if (!in.Varint(count) || count > RunRecord::kMaxValues) return fail("starting profile");
  r.profile.clear();
  for (uint64_t k = 0; k < count; ++k) {
    RecordedValue v;
    uint8_t kind = 0;
    // The kind is checked as a plain byte before it is cast to the enum below.
    if (!in.Text(v.key, RunRecord::kMaxText) || !in.U8(kind) || kind > RecordedValue::CheckFailed)
      return fail("starting profile");
    v.kind = static_cast<RecordedValue::Kind>(kind);
    if (v.kind == RecordedValue::Int) {
      if (!in.Varint(word)) return fail("starting profile");
      const long long i = UnZigZag(word);
      if (i < INT32_MIN || i > INT32_MAX) return fail("starting profile");
      v.i = static_cast<int>(i);
    } else if (!in.Text(v.s, RunRecord::kMaxText)) {
      return fail("starting profile");
    }
    r.profile.push_back(std::move(v));
  }
  uint64_t point = 0, height = 0, scene = 0, segment = 0;
  if (!in.Varint(scene) || !in.Varint(segment) || !in.Fixed(point, 4) || !in.Fixed(height, 4) ||
      !in.Text(r.trackCodes, RunRecord::kMaxText))
    return fail("road position");
  const long long sceneIndex = UnZigZag(scene), segmentIndex = UnZigZag(segment);
  if (sceneIndex < -1000000 || sceneIndex > 1000000 || segmentIndex < -1000000 || segmentIndex > 1000000)
    return fail("road position");
  r.trackScene = static_cast<int>(sceneIndex);
  r.trackSegment = static_cast<int>(segmentIndex);
  r.trackPoint = BitsFloat(static_cast<uint32_t>(point));
  r.trackHeroHeight = BitsFloat(static_cast<uint32_t>(height));
  uint64_t score = 0, distance = 0, seconds = 0;
  if (!in.Fixed(score, 4) || !in.Varint(word) || !in.Fixed(distance, 4) || !in.Fixed(seconds, 4) || !in.U8(flags) ||
      flags > 3)
    return fail("result");
  const long long coins = UnZigZag(word);
  if (coins < INT32_MIN || coins > INT32_MAX) return fail("result");
  r.result = {BitsFloat(static_cast<uint32_t>(score)), static_cast<int>(coins), BitsFloat(static_cast<uint32_t>(distance)),
              BitsFloat(static_cast<uint32_t>(seconds))};
  r.ended = flags & 1;
  r.verifiable = flags & 2;
  if (!in.Bytes(r.stream, RunRecord::kMaxStreamBytes)) return fail("frames");
  // Bytes left over after the last field also make the record invalid.
  if (!in.done()) return fail("end");
  // The stream must read to its end.
  StreamReader frames(r.stream.data(), r.stream.size());
  StreamItem item;
  // The items are not used here. Next returns false both at the end and on an error, so only
  // error() tells the two apart.
  while (frames.Next(item)) {
  }
  if (!frames.error().empty()) {
    error = "the record's frames: " + frames.error();
    return false;
  }
  return true;
}

}  // namespace

// Seven bits a byte, lowest first, with the top bit set while more follow. 300 gives AC, then 300
// >> 7 = 2 gives 02. Zero still takes one byte.
void AppendVarint(std::vector<uint8_t>& out, uint64_t value) {
  while (value >= 0x80) {
    out.push_back(static_cast<uint8_t>(value | 0x80));
    value >>= 7;
  }
  out.push_back(static_cast<uint8_t>(value));
}

// Returns an empty vector when the compression fails, so the caller has to test for that before
// writing a file.
std::vector<uint8_t> EncodeRunRecord(const RunRecord& record) {
  const std::vector<uint8_t> body = Body(record);
  // The bound is the worst case for this body. compress2 replaces packed with the size really
  // used, and the buffer is then cut to it.
  uLongf packed = compressBound(static_cast<uLong>(body.size()));
  std::vector<uint8_t> out(sizeof kMagic + 1 + packed);
  std::memcpy(out.data(), kMagic, sizeof kMagic);
  out[sizeof kMagic] = static_cast<uint8_t>(RunRecord::kVersion);
  if (compress2(out.data() + sizeof kMagic + 1, &packed, body.data(), static_cast<uLong>(body.size()), 9) != Z_OK)
    return {};
  out.resize(sizeof kMagic + 1 + packed);
  return out;
}

bool DecodeRunRecord(const uint8_t* data, size_t size, RunRecord& out, std::string& error) {
  if (size > RunRecord::kMaxFileBytes) {
    error = "the record is larger than " + std::to_string(RunRecord::kMaxFileBytes) + " bytes";
    return false;
  }
  // The length is tested first, so the comparison and the version byte after it stay within the
  // data.
  if (size < sizeof kMagic + 1 || std::memcmp(data, kMagic, sizeof kMagic) != 0) {
    error = "this is not a run record";
    return false;
  }
  if (data[sizeof kMagic] != RunRecord::kVersion) {
    error = "the record is of format " + std::to_string(data[sizeof kMagic]) + ", this build reads " +
            std::to_string(RunRecord::kVersion);
    return false;
  }
  // Inflate in steps, never past the bound, whatever the compressed data claims.
  z_stream z{};
  if (inflateInit(&z) != Z_OK) {
    error = "the record could not be unpacked";
    return false;
  }
  z.next_in = const_cast<Bytef*>(data + sizeof kMagic + 1);
  z.avail_in = static_cast<uInt>(size - sizeof kMagic - 1);
  std::vector<uint8_t> body;
  uint8_t chunk[16384];
  int status = Z_OK;
  while (status == Z_OK) {
    z.next_out = chunk;
    z.avail_out = sizeof chunk;
    status = inflate(&z, Z_NO_FLUSH);
    if (status != Z_OK && status != Z_STREAM_END) break;
    // avail_out is what inflate left unused, so the difference is what this step produced.
    body.insert(body.end(), chunk, chunk + (sizeof chunk - z.avail_out));
    // Tested after each chunk, so the body passes the bound by at most one chunk of 16384 bytes.
    // The status set here merely keeps the record from counting as whole.
    if (body.size() > kMaxBodyBytes) {
      status = Z_MEM_ERROR;
      break;
    }
    if (status == Z_OK && z.avail_in == 0 && z.avail_out != 0) break;  // input ran out before the end
  }
  // Bytes after the end of the packed data are refused too, not ignored.
  const bool whole = status == Z_STREAM_END && z.avail_in == 0;
  // Comes before the returns below, so zlib's memory is released on failure as well.
  inflateEnd(&z);
  if (!whole) {
    error = body.size() > kMaxBodyBytes ? "the record unpacks to more than the bound" : "the record is damaged or cut short";
    return false;
  }
  RunRecord r;
  if (!ParseBody(body.data(), body.size(), r, error)) return false;
  out = std::move(r);
  return true;
}

// Gives one item per call. Once an error is set, further calls return false, because the start of
// the next item is no longer known.
bool StreamReader::Next(StreamItem& item) {
  if (at_ >= size_ || !error_.empty()) return false;
  const size_t start = at_;
  // Clears what the previous item left, so the fields this token does not carry hold their
  // defaults.
  item = StreamItem{};
  item.token = data_[at_++];
  auto need = [&](size_t n) {
    if (size_ - at_ >= n) return true;
    error_ = "cut short at byte " + std::to_string(start);
    return false;
  };
  using namespace record_token;
  switch (item.token) {
    case kFrameSame:
      // The repeated length has already passed the range test at the end, so this case returns
      // without it. It can't be the first frame of a stream.
      if (last_ <= 0) {
        error_ = "a frame repeats a length never given, at byte " + std::to_string(start);
        return false;
      }
      item.length = last_;
      return true;
    case kFrameMicros: {
      uint64_t us = 0;
      for (int shift = 0;; shift += 7) {
        // Five bytes at most. 9B 82 01 gives 27 + 256 + 16384 = 16667 microseconds, a frame of
        // 0.016667 seconds.
        if (shift >= 35 || !need(1)) {
          // When the data ran out, need has already set its own message, which is kept.
          if (error_.empty()) error_ = "a frame length is too long, at byte " + std::to_string(start);
          return false;
        }
        const uint8_t b = data_[at_++];
        us |= static_cast<uint64_t>(b & 0x7f) << shift;
        if (!(b & 0x80)) break;
      }
      item.length = static_cast<double>(us) / 1e6;
      break;
    }
    case kFrameExact: {
      if (!need(8)) return false;
      uint64_t bits = 0;
      for (int i = 0; i < 8; ++i) bits |= static_cast<uint64_t>(data_[at_++]) << (8 * i);
      std::memcpy(&item.length, &bits, sizeof bits);
      break;
    }
    case kRunner:
    case kStartInFrame:
    case kStartBetween:
      if (!need(1)) return false;
      item.arg = data_[at_++];
      // The queued flag is masked off first, so a command is accepted with or without it.
      if (item.token == kRunner && (item.arg & ~runner_command::kQueued) > runner_command::kBoard) {
        error_ = "an unknown runner command at byte " + std::to_string(start);
        return false;
      }
      if (item.token != kRunner && item.arg > 1) {
        error_ = "an unknown way to start at byte " + std::to_string(start);
        return false;
      }
      return true;
    case kClickInFrame:
    case kClickBetween: {
      uint64_t len = 0;
      for (int shift = 0;; shift += 7) {
        // A name's length takes three bytes at most; the limit on its value is tested after the
        // loop.
        if (shift >= 21 || !need(1)) {
          if (error_.empty()) error_ = "a button's name is too long, at byte " + std::to_string(start);
          return false;
        }
        const uint8_t b = data_[at_++];
        len |= static_cast<uint64_t>(b & 0x7f) << shift;
        if (!(b & 0x80)) break;
      }
      if (len == 0 || len > RunRecord::kMaxText || !need(static_cast<size_t>(len))) {
        if (error_.empty()) error_ = "a button's name is empty or too long, at byte " + std::to_string(start);
        return false;
      }
      // Points into the stream itself and has no terminator. It is valid only while the stream's
      // bytes stay in place and must be read with textSize.
      item.text = reinterpret_cast<const char*>(data_ + at_);
      item.textSize = static_cast<size_t>(len);
      at_ += item.textSize;
      return true;
    }
    case kBackKey:
    case kResetInFrame:
    case kResetBetween:
      return true;
    case kCheck:
      if (!need(4)) return false;
      for (int i = 0; i < 4; ++i) item.check |= static_cast<uint32_t>(data_[at_++]) << (8 * i);
      return true;
    default:
      // An unknown token can't be skipped, since nothing tells how many bytes belong to it.
      error_ = "an unknown token at byte " + std::to_string(start);
      return false;
  }
  // A frame's length must be one the engine can run.
  if (!(item.length >= 0.0001 && item.length <= 1.0)) {
    // The condition is written as a negation so that NaN, which an exact frame could carry, lands
    // here too.
    error_ = "a frame length out of range at byte " + std::to_string(start);
    return false;
  }
  last_ = item.length;
  return true;
}

uint64_t ContentIdentity(const std::string& folder) {
  // The game's data files; the folder's notes (*.md) and the deployment's own
  // settings (config.json: service address, advertising) do not decide a run.
  std::vector<std::filesystem::path> files;
  // With the error code given, a folder that can't be read ends the listing instead of throwing.
  // No files then leave the starting value of the hash.
  std::error_code ec;
  for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    const std::filesystem::path& p = it->path();
    if (it->is_regular_file(ec) && p.extension() == ".json") {
      std::filesystem::path rel = std::filesystem::relative(p, folder, ec);
      // The path is relative to the folder, so only the config.json at the top is left out; one in
      // a subfolder counts.
      if (rel != "config.json") files.push_back(rel);
    }
  }
  // Directory order is not specified and the hash depends on order, so equal folders need the same
  // sorting to give the same number.
  std::sort(files.begin(), files.end());
  uint64_t h = 1469598103934665603ull;  // FNV-1a, 64 bits
  auto mix = [&h](const char* bytes, size_t n) {
    for (size_t i = 0; i < n; ++i) {
      h ^= static_cast<uint8_t>(bytes[i]);
      h *= 1099511628211ull;
    }
  };
  for (const std::filesystem::path& rel : files) {
    // Forward slashes on each platform, so a file in a subfolder adds the same bytes everywhere.
    const std::string name = rel.generic_string();
    // The extra byte is the terminating zero. It parts the name from the contents, so "a" with
    // "bc" differs from "ab" with "c".
    mix(name.c_str(), name.size() + 1);
    // Binary mode keeps line ends as they are on disk; translation would make the number depend on
    // the platform.
    std::ifstream in(std::filesystem::path(folder) / rel, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    mix(bytes.data(), bytes.size());
  }
  return h;
}
