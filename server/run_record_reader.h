// What the service reads of a run record (the file `zorvane --record` writes; its
// format is in the game's src/state/run_record.md): enough to check a post
// before a verifier replays it — the content it names, the result it claims, and
// whether the run ended and fits a record. The frames and inputs are left to the
// verifier; only their framing is checked here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace scores {

struct RecordedRun {
  std::string build;      // "desktop" or "browser"
  std::uint64_t content = 0;
  float score = 0;
  std::int64_t coins = 0;
  float distance = 0;
  float seconds = 0;      // game seconds in play
  bool ended = false;
  bool verifiable = false;
  // The starting profile, key = value as text (whole numbers written out); values
  // the game would read as missing (a failed check) are left out.
  std::vector<std::pair<std::string, std::string>> profile;
};

// Records larger than this are not taken (a verifiable record is far smaller).
inline constexpr std::size_t kMaxRecordBytes = 128 * 1024;

// False with the reason for a file that is not a whole record of the known format.
bool ReadRunRecord(std::string_view file, RecordedRun& out, std::string& error);

}  // namespace scores
