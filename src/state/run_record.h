// RunRecord: what decides one run, kept so the run can be played again exactly
// (checked, watched, raced). The format is described in run_record.md beside this
// file: a short header, then a zlib-compressed body holding the content identity,
// the random generator's place at the menu and at the start, the local clock and
// the engine's clocks, the starting profile, the stream of frames and inputs in
// the order they happened (from the menu's reset before the run to the run's
// end), and the result.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The stream's tokens (each a byte, some followed by an argument).
namespace record_token {
constexpr uint8_t kFrameSame = 0x01;     // a frame as long as the previous one
constexpr uint8_t kFrameMicros = 0x02;   // + varint: a frame of whole microseconds
constexpr uint8_t kFrameExact = 0x03;    // + 8 bytes: a frame of any length (IEEE double, little-endian)
constexpr uint8_t kRunner = 0x10;        // + byte: a runner command (see RunnerCommand)
constexpr uint8_t kClickInFrame = 0x11;  // + text: a button clicked within the frame
constexpr uint8_t kClickBetween = 0x12;  // + text: a button clicked after the frame, before the next
constexpr uint8_t kBackKey = 0x13;       // the back key went down in the frame
constexpr uint8_t kStartInFrame = 0x14;  // + byte: the run began within the frame (how)
constexpr uint8_t kStartBetween = 0x15;  // + byte: the run began between frames (how)
constexpr uint8_t kResetInFrame = 0x16;  // the menu was reset within the frame (the record's beginning)
constexpr uint8_t kResetBetween = 0x17;  // the menu was reset between frames
constexpr uint8_t kCheck = 0x20;         // + 4 bytes: a digest of the run's state at the frame's start
}  // namespace record_token

// Runner commands: a direction (0 left, 1 right, 2 up, 3 down) with kQueued when
// the runner may queue it, or kBoard (the hoverboard).
namespace runner_command {
constexpr uint8_t kLeft = 0, kRight = 1, kUp = 2, kDown = 3, kBoard = 4;
constexpr uint8_t kQueued = 0x10;
}  // namespace runner_command

// How the run began: the menu's play button (with its transition) or a cut into
// play from another page.
enum class RunStartKind : uint8_t { Tap = 0, Cut = 1 };

struct RunResult {
  float score = 0;
  int coins = 0;
  float distance = 0;  // world units the road moved past the runner
  float seconds = 0;   // game seconds in play
  bool operator==(const RunResult&) const = default;
};

// A saved value as the game read it. Checked texts are kept with their check's
// outcome rather than their companion, whose cipher is the device's own: the
// replaying device writes its own companion (or none, where the check failed).
struct RecordedValue {
  enum Kind : uint8_t { Text = 0, Int = 1, Checked = 2, CheckFailed = 3 };
  std::string key;
  Kind kind = Text;
  int i = 0;
  std::string s;
};

struct RunRecord {
  static constexpr uint32_t kVersion = 1;
  // Bounds: what a reader accepts, and what the recorder keeps of one run.
  static constexpr size_t kMaxFileBytes = 1 << 20;    // compressed
  static constexpr size_t kMaxStreamBytes = 1 << 20;  // about half an hour of windowed play
  static constexpr size_t kMaxValues = 2000;
  static constexpr size_t kMaxText = 4096;
  static constexpr int kCheckEvery = 30;             // frames between two state digests
  static constexpr uint64_t kMaxDraws = 1ull << 28;  // under half a second of skipping

  std::string build;     // which program made it ("desktop", "browser")
  uint64_t content = 0;  // identity of the content files (ContentIdentity)
  // Where the random generator stood when the menu laid the road and when the
  // run began: its seed and the draws made since.
  uint64_t roadSeed = 0, roadDraws = 0;
  uint64_t runSeed = 0, runDraws = 0;
  long long clock = 0;   // local calendar second at the menu's reset
  // The engine's clocks at the menu's reset (Engine::Clock).
  double time = 0, unscaledTime = 0, fixedTime = 0, fixedLeftover = 0;
  int frames = 0, fixedSteps = 0;
  std::vector<RecordedValue> profile;  // the saved values at the start (no account secrets)
  // Where the road stood, as the game held it (the saved form rounds it).
  int trackScene = 0, trackSegment = 0;
  float trackPoint = 0, trackHeroHeight = 0;
  std::string trackCodes;
  std::vector<uint8_t> stream;         // frames and inputs, see record_token
  RunResult result;
  bool ended = false;       // the run reached its end
  bool verifiable = true;   // false: it ran past the bound and the stream stops early
};

// The file: "ZVRR", a version byte, then the zlib-compressed body.
std::vector<uint8_t> EncodeRunRecord(const RunRecord& record);
// False with a reason for anything malformed, truncated, oversized or of another version.
bool DecodeRunRecord(const uint8_t* data, size_t size, RunRecord& out, std::string& error);

// One step of a stream: a frame (with its length) or an input.
struct StreamItem {
  uint8_t token = 0;
  double length = 0;   // frames
  uint8_t arg = 0;     // runner commands, starts
  uint32_t check = 0;  // digests
  const char* text = nullptr;  // clicks: the button's path (not terminated)
  size_t textSize = 0;
};

// Walks a stream; Next is false at its end or at the first malformed token
// (then error() says so).
class StreamReader {
 public:
  StreamReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  bool Next(StreamItem& item);
  size_t offset() const { return at_; }
  void Seek(size_t offset) { at_ = offset; }
  const std::string& error() const { return error_; }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
  double last_ = 0;
  std::string error_;
};

// Appends one token to a stream (the recorder writes into reserved room).
void AppendVarint(std::vector<uint8_t>& out, uint64_t value);

// A 64-bit identity of every file under a folder: paths and bytes, in path order.
uint64_t ContentIdentity(const std::string& folder);
