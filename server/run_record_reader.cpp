// Run record reading: "ZVRR", a version byte, then a zlib body of fields in a fixed
// order (varints are LEB128, signed ones zigzag; texts a varint length and bytes;
// fixed numbers little-endian). Everything is bounded before it is trusted.
#include "run_record_reader.h"

#include <zlib.h>

#include <cstring>

#include "sha256.h"

namespace scores {
namespace {

constexpr std::size_t kMaxBody = 5 * 1024 * 1024;  // what the body may unpack to
constexpr std::size_t kMaxText = 4096;
constexpr std::uint64_t kMaxValues = 2000;
constexpr unsigned char kVersion = 1;

class Fields {
 public:
  explicit Fields(std::string_view bytes) : bytes_(bytes) {}
  bool ok() const { return ok_; }
  bool atEnd() const { return at_ == bytes_.size(); }

  std::uint64_t Varint() {
    std::uint64_t v = 0;
    for (int shift = 0; shift < 64; shift += 7) {
      if (at_ >= bytes_.size()) return Fail();
      auto b = static_cast<unsigned char>(bytes_[at_++]);
      v |= std::uint64_t(b & 0x7F) << shift;
      if (!(b & 0x80)) return v;
    }
    return Fail();
  }
  std::int64_t Signed() {
    std::uint64_t v = Varint();
    return static_cast<std::int64_t>(v >> 1) ^ -static_cast<std::int64_t>(v & 1);
  }
  std::uint64_t Fixed(int bytes) {
    if (bytes_.size() - at_ < static_cast<std::size_t>(bytes)) return Fail();
    std::uint64_t v = 0;
    for (int i = 0; i < bytes; ++i) v |= std::uint64_t(static_cast<unsigned char>(bytes_[at_ + i])) << (8 * i);
    at_ += bytes;
    return v;
  }
  float Float() {
    auto bits = static_cast<std::uint32_t>(Fixed(4));
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
  }
  unsigned char Byte() { return static_cast<unsigned char>(Fixed(1)); }
  std::string Text() {
    std::uint64_t n = Varint();
    if (n > kMaxText || n > bytes_.size() - at_) return Fail(), std::string();
    std::string s(bytes_.substr(at_, n));
    at_ += n;
    return s;
  }
  void Skip(std::uint64_t n) {
    if (n > bytes_.size() - at_) Fail();
    else at_ += n;
  }

 private:
  std::uint64_t Fail() {
    ok_ = false;
    at_ = bytes_.size();
    return 0;
  }
  std::string_view bytes_;
  std::size_t at_ = 0;
  bool ok_ = true;
};

// The body, inflated in steps and never past the bound.
bool Inflate(std::string_view packed, std::string& body) {
  z_stream z{};
  if (inflateInit(&z) != Z_OK) return false;
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
  z.avail_in = static_cast<uInt>(packed.size());
  char chunk[16384];
  int status = Z_OK;
  while (status == Z_OK) {
    z.next_out = reinterpret_cast<Bytef*>(chunk);
    z.avail_out = sizeof chunk;
    status = inflate(&z, Z_NO_FLUSH);
    if (status != Z_OK && status != Z_STREAM_END) break;
    body.append(chunk, sizeof chunk - z.avail_out);
    if (body.size() > kMaxBody) break;
    if (status == Z_OK && z.avail_in == 0 && z.avail_out != 0) break;  // the input ended early
  }
  bool whole = status == Z_STREAM_END && z.avail_in == 0 && body.size() <= kMaxBody;
  inflateEnd(&z);
  return whole;
}

}  // namespace

bool ReadRunRecord(std::string_view file, RecordedRun& out, std::string& error) {
  if (file.size() > kMaxRecordBytes) {
    error = "the record is larger than " + std::to_string(kMaxRecordBytes) + " bytes";
    return false;
  }
  if (file.size() < 5 || file.substr(0, 4) != "ZVRR") {
    error = "the record is not a run record";
    return false;
  }
  if (static_cast<unsigned char>(file[4]) != kVersion) {
    error = "the record is of an unknown format version";
    return false;
  }
  std::string body;
  if (!Inflate(file.substr(5), body)) {
    error = "the record is damaged or cut short";
    return false;
  }
  Fields f(body);
  RecordedRun r;
  r.build = f.Text();
  r.content = f.Fixed(8);
  r.roadSeed = f.Fixed(8), r.roadDraws = f.Varint();  // where the generator stood at the menu's reset
  r.runSeed = f.Fixed(8), r.runDraws = f.Varint();    // and when the run began
  f.Signed();              // the local clock
  f.Skip(4 * 8);           // the engine's clocks
  f.Signed(), f.Signed();  // frame and fixed-step counts
  std::uint64_t values = f.Varint();
  if (values > kMaxValues) {
    error = "the record's profile holds too many values";
    return false;
  }
  for (std::uint64_t i = 0; i < values && f.ok(); ++i) {
    std::string key = f.Text();
    unsigned char kind = f.Byte();
    if (kind > 3) {
      error = "the record's profile holds a value of an unknown kind";
      return false;
    }
    std::string value = kind == 1 ? std::to_string(f.Signed()) : f.Text();
    // A checked value whose check failed is one the game reads as missing.
    if (kind != 3) r.profile.emplace_back(std::move(key), std::move(value));
  }
  f.Signed(), f.Signed();  // the road's scene and segment
  f.Float(), f.Float();    // its point and the runner's height
  f.Text();                // its segment codes
  r.score = f.Float();
  r.coins = f.Signed();
  r.distance = f.Float();
  r.seconds = f.Float();
  unsigned char flags = f.Byte();
  r.ended = flags & 1;
  r.verifiable = flags & 2;
  f.Skip(f.Varint());  // the frames and inputs, for the verifier
  if (!f.ok() || !f.atEnd()) {
    error = "the record is damaged or cut short";
    return false;
  }
  out = std::move(r);
  return true;
}

std::string RunIdentity(const RecordedRun& run) {
  std::string bytes;
  auto put = [&bytes](std::uint64_t v) {
    for (int i = 0; i < 8; ++i) bytes += static_cast<char>(v >> (8 * i));
  };
  auto bits = [](float f) {
    std::uint32_t b;
    std::memcpy(&b, &f, sizeof b);
    return std::uint64_t{b};
  };
  put(run.content);
  put(run.roadSeed), put(run.roadDraws), put(run.runSeed), put(run.runDraws);
  put(bits(run.score)), put(static_cast<std::uint64_t>(run.coins)), put(bits(run.distance)), put(bits(run.seconds));
  return Sha256Hex(bytes).substr(0, 32);
}

}  // namespace scores
